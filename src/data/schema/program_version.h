#pragma once

#include <QList>
#include <QString>
#include <compare>

namespace qm::data {

// The version stamped in LICENCE.QMR_version by a completed schema upgrade: "major.minor.revision".
// Stamps written by other builds are read component by component: "2.0" is 2.0.0, "1.0.0.3" is
// after 1.0.0, and "1.1.0-beta" is a pre-release that comes before 1.1.0.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
    QList<int> further;  // components after the revision
    QString prerelease;  // "beta" of "1.1.0-beta"

    static ProgramVersion running();
    // A text that does not read as a version gives an invalid version (major -1).
    static ProgramVersion parse(const QString& text);
    bool isValid() const { return major >= 0; }
    QString text() const;
    std::strong_ordering operator<=>(const ProgramVersion& other) const;
    bool operator==(const ProgramVersion& other) const {
        return (*this <=> other) == std::strong_ordering::equal;
    }
};

}  // namespace qm::data
