#pragma once

#include <QString>
#include <compare>

namespace qm::data {

// The version stamped in LICENCE.QMR_version by a completed schema upgrade: "major.minor.revision".
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;

    static ProgramVersion running();
    // Invalid texts give nullopt-like {-1,-1,-1}.
    static ProgramVersion parse(const QString& text);
    bool isValid() const { return major >= 0; }
    QString text() const;
    auto operator<=>(const ProgramVersion&) const = default;
};

}  // namespace qm::data
