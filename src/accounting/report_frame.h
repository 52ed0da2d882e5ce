#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::accounting {

// The texts of the frame every accounting report carries on each page, beside the logo: the
// block at the top right and the organisation's identity at the bottom.

// The right-hand block of page `page`: the print date and time, "Page p / n" on a numbered page
// (n: the pages less the trailing contents pages; none when `numbered` is false), an empty
// line, the period, the range and the selection (reports::periodLine, rangeLine), one per line.
QString reportHeaderBlock(const QDateTime& printedAt, int page, int pageCount, int trailingPages,
                          bool numbered, const QString& period, const QString& range,
                          const QString& selection);

// A row of a report's table of contents, from a heading tag "H1|number|text 1|text 2": the two
// texts and the page, with the link back to the heading ("TOC|page|top|bottom").
struct TocRow {
    QString first;   // right-aligned
    QString second;  // followed by its dot leader
    int page = 0;
    QString link;
};
TocRow BuildReportToc(const QString& headingTag, int page, double boxTop, double boxBottom);

}  // namespace qm::accounting
