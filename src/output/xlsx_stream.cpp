#include "output/xlsx_stream.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "core/money.h"
#include "output/xlsxwriter_api.h"

namespace qm::output {

struct StreamedWorkbook::State {
    QString path;
    QString tempPath;
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    lxw_format* money = nullptr;
    lxw_format* date = nullptr;
    lxw_error failure = LXW_NO_ERROR;
};

StreamedWorkbook::StreamedWorkbook(const QString& path, const QString& sheetName)
    : s_(std::make_unique<State>()) {
    const XlsxWriterApi& lxw = XlsxWriterApi::get();
    s_->path = path;
    {
        QTemporaryFile temp(
            QFileInfo(path).dir().filePath(QStringLiteral(".qm-export-XXXXXX.xlsx")));
        if (!temp.open())
            return;
        temp.setAutoRemove(false);
        s_->tempPath = temp.fileName();
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    const QByteArray file = QFile::encodeName(s_->tempPath);
    s_->wb = lxw.workbookNewOpt(file.constData(), &options);
    if (!s_->wb)
        return;
    const QByteArray sheet = sheetName.toUtf8();
    s_->ws = lxw.addWorksheet(s_->wb, sheet.constData());
    s_->money = lxw.addFormat(s_->wb);
    lxw.setNumFormat(s_->money, "#,##0.00");
    s_->date = lxw.addFormat(s_->wb);
    lxw.setNumFormat(s_->date, "dd/mm/yyyy");
}

StreamedWorkbook::~StreamedWorkbook() {
    if (s_->wb)
        close();
    if (!s_->tempPath.isEmpty())
        QFile::remove(s_->tempPath);
}

bool StreamedWorkbook::isOpen() const {
    return s_->wb && s_->ws;
}

void StreamedWorkbook::addRow(const QVariantList& values) {
    if (!isOpen() || s_->failure != LXW_NO_ERROR)
        return;
    const XlsxWriterApi& lxw = XlsxWriterApi::get();
    const lxw_row_t row = lxw_row_t(rows_);
    for (int c = 0; c < values.size() && s_->failure == LXW_NO_ERROR; ++c) {
        const QVariant& v = values[c];
        if (!v.isValid() || v.isNull())
            continue;
        const lxw_col_t col = lxw_col_t(c);
        if (v.metaType() == QMetaType::fromType<core::Money>()) {
            s_->failure =
                lxw.writeNumber(s_->ws, row, col, v.value<core::Money>().toDouble(), s_->money);
        } else if (v.metaType().id() == QMetaType::QDate) {
            const QDate d = v.toDate();
            lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
            s_->failure = lxw.writeDatetime(s_->ws, row, col, &dt, s_->date);
        } else if (v.metaType().id() == QMetaType::Int ||
                   v.metaType().id() == QMetaType::LongLong ||
                   v.metaType().id() == QMetaType::Double) {
            s_->failure = lxw.writeNumber(s_->ws, row, col, v.toDouble(), nullptr);
        } else {
            const QString text = v.toString();
            if (text.isEmpty())
                continue;
            const QByteArray utf8 = text.left(32767).toUtf8();
            s_->failure = lxw.writeString(s_->ws, row, col, utf8.constData(), nullptr);
        }
    }
    ++rows_;
}

bool StreamedWorkbook::close(QString* error) {
    const XlsxWriterApi& lxw = XlsxWriterApi::get();
    if (!s_->wb) {
        if (error)
            *error = QStringLiteral("Le classeur ne peut pas être créé.");
        return false;
    }
    const lxw_error closed = lxw.workbookClose(s_->wb);
    s_->wb = nullptr;
    if (s_->failure == LXW_NO_ERROR)
        s_->failure = closed;
    if (s_->failure != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw.strerror(s_->failure));
        return false;
    }
    if (std::rename(QFile::encodeName(s_->tempPath).constData(),
                    QFile::encodeName(s_->path).constData()) != 0) {
        if (error)
            *error = QStringLiteral("Impossiblité de créer le Fichier :\n\n") + s_->path;
        return false;
    }
    s_->tempPath.clear();
    return true;
}

}  // namespace qm::output
