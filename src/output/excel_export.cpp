#include "output/excel_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "core/money.h"
#include "core/services/message_service.h"
#include "output/xlsxwriter_api.h"

namespace qm::output {

namespace {

constexpr int kMaxCellText = 32767;  // Excel's limit

const QString kExportTitle = QStringLiteral("Quilmera - Exportation Microsoft Excel");

// Excel measures columns in characters of its default font (7 pixels at 96 dpi, plus padding).
double excelWidth(double twips) {
    const double pixels = twips / 15.0;
    return std::max(1.0, (pixels - 5) / 7.0);
}

lxw_datetime toExcel(const QDateTime& dt) {
    lxw_datetime d{};
    d.year = dt.date().year();
    d.month = dt.date().month();
    d.day = dt.date().day();
    d.hour = dt.time().hour();
    d.min = dt.time().minute();
    d.sec = dt.time().second();
    return d;
}

struct Formats {
    explicit Formats(lxw_workbook* wb) {
        const XlsxWriterApi& lxw = XlsxWriterApi::get();
        auto make = [wb, &lxw](bool bold, const char* number) {
            lxw_format* f = lxw.addFormat(wb);
            if (bold)
                lxw.setBold(f);
            if (number)
                lxw.setNumFormat(f, number);
            return f;
        };
        for (int b = 0; b < 2; ++b) {
            text[b] = make(b, nullptr);
            money[b] = make(b, "#,##0.00\\ \"€\"");
            number[b] = make(b, "General");
            date[b] = make(b, "dd/mm/yyyy");
            dateTime[b] = make(b, "dd/mm/yyyy hh:mm");
        }
        caption = make(true, nullptr);
        lxw.setBgColor(caption, 0xE1E1E1);
        lxw.setPattern(caption, LXW_PATTERN_SOLID);
        lxw.setAlign(caption, LXW_ALIGN_CENTER);
    }
    lxw_format* text[2];
    lxw_format* money[2];
    lxw_format* number[2];
    lxw_format* date[2];
    lxw_format* dateTime[2];
    lxw_format* caption;
};

lxw_error writeCell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const PrintableCell& cell,
                    const Formats& formats, int bold) {
    const XlsxWriterApi& lxw = XlsxWriterApi::get();
    const QVariant& v = cell.value;
    if (v.isValid() && !v.isNull()) {
        if (v.metaType() == QMetaType::fromType<core::Money>())
            return lxw.writeNumber(ws, row, col, v.value<core::Money>().toDouble(),
                                   formats.money[bold]);
        switch (v.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Float:
                return lxw.writeNumber(ws, row, col, v.toDouble(), formats.number[bold]);
            case QMetaType::Bool:
                return lxw.writeBoolean(ws, row, col, v.toBool(), formats.text[bold]);
            case QMetaType::QDate: {
                lxw_datetime d = toExcel(v.toDate().startOfDay());
                return lxw.writeDatetime(ws, row, col, &d, formats.date[bold]);
            }
            case QMetaType::QDateTime: {
                lxw_datetime d = toExcel(v.toDateTime());
                return lxw.writeDatetime(ws, row, col, &d, formats.dateTime[bold]);
            }
            default:
                break;
        }
    }
    if (cell.text.isEmpty())
        return LXW_NO_ERROR;
    const QByteArray utf8 = cell.text.left(kMaxCellText).toUtf8();
    return lxw.writeString(ws, row, col, utf8.constData(), formats.text[bold]);
}

}  // namespace

bool writeGridWorkbook(const PrintableGrid& grid, const QString& path, bool withoutTotals,
                       QString* error) {
    const XlsxWriterApi& lxw = XlsxWriterApi::get();
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = lxw.workbookNew(file.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("Le classeur ne peut pas être créé.");
        return false;
    }
    lxw_worksheet* ws = lxw.addWorksheet(wb, "Liste");
    Formats formats(wb);

    std::vector<size_t> visible;
    for (size_t c = 0; c < grid.columns.size(); ++c)
        if (!grid.columns[c].hidden)
            visible.push_back(c);

    for (size_t i = 0; i < visible.size(); ++i) {
        const PrintableColumn& column = grid.columns[visible[i]];
        lxw.setColumn(ws, lxw_col_t(i), lxw_col_t(i), excelWidth(column.width), nullptr);
        const QByteArray caption = column.caption.toUtf8();
        lxw.writeString(ws, 0, lxw_col_t(i), caption.constData(), formats.caption);
    }
    lxw.freezePanes(ws, 1, 0);

    size_t rowCount = grid.rows.size();
    if (withoutTotals && rowCount > 1 && grid.rows.back().kind == PrintableRow::Kind::Total)
        --rowCount;
    lxw_error failure = LXW_NO_ERROR;
    for (size_t r = 0; r < rowCount && failure == LXW_NO_ERROR; ++r) {
        const PrintableRow& row = grid.rows[r];
        const int bold = row.kind == PrintableRow::Kind::Data ? 0 : 1;
        for (size_t i = 0; i < visible.size() && failure == LXW_NO_ERROR; ++i) {
            if (visible[i] >= row.cells.size())
                continue;
            failure =
                writeCell(ws, lxw_row_t(r + 1), lxw_col_t(i), row.cells[visible[i]], formats, bold);
        }
    }
    const lxw_error closed = lxw.workbookClose(wb);
    if (failure == LXW_NO_ERROR)
        failure = closed;
    if (failure != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw.strerror(failure));
        return false;
    }
    return true;
}

ExcelExportResult exportGridToExcel(const PrintableGrid& grid, const QString& path,
                                    bool withoutTotals, core::MessageService& messages,
                                    ExcelExportCaller caller) {
    ExcelExportResult result;
    result.path = path;
    if (path.isEmpty() || grid.rows.empty())
        return result;

    bool ok = false;
    {
        // Written beside the target, then renamed over it in one step: an existing file is
        // replaced only by a complete workbook, never lost to a failed copy.
        const QFileInfo target(path);
        QTemporaryFile temp(target.dir().filePath(QStringLiteral(".qm-export-XXXXXX.xlsx")));
        if (temp.open()) {
            temp.close();
            ok = writeGridWorkbook(grid, temp.fileName(), withoutTotals) &&
                 std::rename(QFile::encodeName(temp.fileName()).constData(),
                             QFile::encodeName(path).constData()) == 0;
            if (ok)
                temp.setAutoRemove(false);
        }
    }
    if (!ok) {
        messages.timedMsgBox(
            QStringLiteral("Impossiblité de créer le Fichier :\n\n") + path, core::MsgKind::Ok,
            core::MsgAnswer::Ok,
            caller == ExcelExportCaller::ActivitySheet ? QStringLiteral("Quilmera") : kExportTitle,
            30);
        return result;
    }
    result.written = true;
    const core::MsgAnswer answer =
        messages.timedMsgBox(QStringLiteral("Un Fichier a été créé :\n") + path +
                                 QStringLiteral("\n\nVoulez-vous ouvrir ce fichier ?"),
                             core::MsgKind::YesNo, core::MsgAnswer::No, kExportTitle, 30);
    result.openRequested = answer == core::MsgAnswer::Yes;
    return result;
}

}  // namespace qm::output
