#pragma once

#include <QString>

#include "output/printable_grid.h"

namespace qm::core {
class MessageService;
}

namespace qm::output {

// The grid as an .xlsx workbook at `path`: captions on the first row, then every row of the
// grid, group and total rows in bold; amounts, numbers and dates typed. `withoutTotals` leaves
// out the grand total (the last row when it is a total and not the only row). False with the
// library's reason in `error`.
bool writeGridWorkbook(const PrintableGrid& grid, const QString& path, bool withoutTotals,
                       QString* error = nullptr);

// Who exports: an activity sheet from its side bar ("xls" item) or any other grid.
enum class ExcelExportCaller { ActivitySheet, AnyGrid };

struct ExcelExportResult {
    bool written = false;
    bool openRequested = false;  // the user answered "Oui": the shell opens `path`
    QString path;
};

// Writes the workbook to a temporary file, then to `path`, and asks whether to open it. Nothing
// happens for an empty path or a grid without rows; a failure says "Impossiblité de créer le
// Fichier :" with the path.
ExcelExportResult exportGridToExcel(const PrintableGrid& grid, const QString& path,
                                    bool withoutTotals, core::MessageService& messages,
                                    ExcelExportCaller caller = ExcelExportCaller::AnyGrid);

}  // namespace qm::output
