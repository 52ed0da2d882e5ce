#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/money.h"
#include "output/document.h"

namespace qm::accounting::reports::test {

// The pages of a PDF as pdftotext reads them, laid out (narrow spaces read as spaces).
QStringList pdfPages(const QString& path);
// The amounts written on a line ("1 234,56"), in order.
std::vector<core::Money> amountsOf(const QString& line);
// Rows of the first sheet of a workbook: strings (shared or inline) and numbers as written.
std::vector<QStringList> workbookRows(const QString& path);
// A document written to `path` as PDF; its pages as read back.
QStringList printedPages(const std::shared_ptr<const output::Document>& document,
                         const QString& path);

}  // namespace qm::accounting::reports::test
