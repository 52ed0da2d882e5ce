#include "data/schema/program_version.h"

#include <QStringList>

namespace qm::data {

ProgramVersion ProgramVersion::running() {
    return {1, 0, 0};
}

ProgramVersion ProgramVersion::parse(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {-1, -1, -1};
    ProgramVersion v;
    bool ok1 = false, ok2 = false, ok3 = false;
    v.major = parts[0].toInt(&ok1);
    v.minor = parts[1].toInt(&ok2);
    v.revision = parts[2].toInt(&ok3);
    if (!(ok1 && ok2 && ok3))
        return {-1, -1, -1};
    return v;
}

QString ProgramVersion::text() const {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

}  // namespace qm::data
