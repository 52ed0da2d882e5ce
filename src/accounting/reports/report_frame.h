#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "data/connection.h"
#include "output/report_builder.h"

namespace qm::accounting::reports {

// What every page of a report carries besides its content: the period, range and entry-type
// lines under the page number, the organisation's identity at the foot, its logo.
struct ReportFrameInfo {
    QString period;
    QString range;
    QString types;
    QString footer;    // the organisation's identity line(s)
    QString logoPath;  // the portrait logo, when the file exists
    QDateTime printedAt;
};

// Told of every row read; answers false to stop the run (the window's "stop" while it runs).
using RowObserver = std::function<bool(qint64 rowsRead)>;

// The report was stopped by its observer.
struct ReportStopped {};

// A query read forward once, row by row, without holding the whole result: the server hands
// its rows over one at a time (nothing else may run on the connection meanwhile).
data::Query streamQuery(data::Connection& conn, const QString& sql, const QVariantList& binds);

// The page of the accounting reports: A4 portrait, the top margin high enough for the title and
// the frame, the columns given.
output::ReportLayoutSpec reportLayout(const QString& name, std::vector<output::TableColumn> columns,
                                      const ReportFrameInfo& frame);

// The column heading row of a report table, shaded, 600 twips high.
output::TableRow columnHeadingRow(const QStringList& captions, const QColor& shading);
// A row of cells; a cell with `amount` alignment is right-aligned.
output::TableRow textRow(const QStringList& cells, const std::vector<bool>& amountColumns = {});
// A total-style row: the label spanning `span` columns, then the remaining cells, right-aligned.
output::TableRow totalRow(const QString& label, int span, const QStringList& amounts,
                          bool bold = true, const QColor& color = {});
output::TableRow emptyRow();
// The page heading of the ledgers that list movements line by line (date, third column, piece,
// label, debit, credit, running balance), followed by an empty row.
std::vector<output::TableRow> movementHeadingRows(const QString& thirdColumn);

}  // namespace qm::accounting::reports
