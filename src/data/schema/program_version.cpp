#include "data/schema/program_version.h"

#include <QRegularExpression>
#include <QStringList>

namespace qm::data {

namespace {

QList<int> components(const ProgramVersion& v) {
    QList<int> all{v.major, v.minor, v.revision};
    all += v.further;
    // Trailing zeros say nothing: 1.0.0.0 is 1.0.0.
    while (all.size() > 3 && all.last() == 0) all.removeLast();
    return all;
}

}  // namespace

ProgramVersion ProgramVersion::running() {
    return {1, 0, 0, {}, {}};
}

ProgramVersion ProgramVersion::parse(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,9}(?:\\.\\d{1,9})*)(?:[-+~]([0-9A-Za-z.\\-]+))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {-1, -1, -1, {}, {}};
    ProgramVersion v;
    const QStringList parts = m.captured(1).split(QLatin1Char('.'));
    QList<int> numbers;
    for (const QString& p : parts) numbers << p.toInt();
    v.major = numbers.value(0);
    v.minor = numbers.value(1);
    v.revision = numbers.value(2);
    v.further = numbers.mid(3);
    // Build metadata after "+" does not make another version.
    const QString sign = text.trimmed().mid(m.capturedEnd(1), 1);
    if (sign != QLatin1String("+"))
        v.prerelease = m.captured(2);
    return v;
}

QString ProgramVersion::text() const {
    QString t = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
    for (int n : further) t += QLatin1Char('.') + QString::number(n);
    if (!prerelease.isEmpty())
        t += QLatin1Char('-') + prerelease;
    return t;
}

std::strong_ordering ProgramVersion::operator<=>(const ProgramVersion& other) const {
    const QList<int> a = components(*this);
    const QList<int> b = components(other);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const auto c = a.value(i) <=> b.value(i);
        if (c != 0)
            return c;
    }
    // A pre-release comes before the release of the same numbers.
    if (prerelease.isEmpty() != other.prerelease.isEmpty())
        return prerelease.isEmpty() ? std::strong_ordering::greater : std::strong_ordering::less;
    const int c = QString::compare(prerelease, other.prerelease);
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

}  // namespace qm::data
