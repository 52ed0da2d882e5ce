#include "accounting/report_frame.h"

#include <QLocale>

namespace qm::accounting {

QString reportHeaderBlock(const QDateTime& printedAt, int page, int pageCount, int trailingPages,
                          bool numbered, const QString& period, const QString& range,
                          const QString& selection) {
    const QLocale fr(QLocale::French, QLocale::France);
    const int numberedPages = pageCount - trailingPages;
    QStringList lines;
    lines << fr.toString(printedAt.date(), QStringLiteral("ddd dd MM yyyy")) +
                 QStringLiteral(" à ") + printedAt.time().toString(QStringLiteral("hh:mm:ss"));
    lines << (numbered && page <= numberedPages
                  ? QStringLiteral("Page %1 / %2").arg(page).arg(numberedPages)
                  : QString());
    lines << QString() << period << range << selection;
    return lines.join(u'\n');
}

TocRow BuildReportToc(const QString& headingTag, int page, double boxTop, double boxBottom) {
    const QStringList fields = headingTag.split(u'|');
    TocRow row;
    row.first = fields.value(2);
    row.second = fields.value(3);
    row.page = page;
    row.link = QStringLiteral("TOC|%1|%2|%3").arg(page).arg(boxTop).arg(boxBottom);
    return row;
}

}  // namespace qm::accounting
