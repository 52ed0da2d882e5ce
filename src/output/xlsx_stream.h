#pragma once

#include <QString>
#include <QVariantList>
#include <memory>

namespace qm::output {

// A workbook written row after row in constant memory (each row goes to disk as it is
// written): the export of a ledger of any size. Values: text, Money (amount), numbers, dates;
// an invalid or null value leaves its cell empty. Written to a temporary file beside the target
// and renamed over it when complete.
class StreamedWorkbook {
public:
    StreamedWorkbook(const QString& path, const QString& sheetName);
    ~StreamedWorkbook();
    bool isOpen() const;
    void addRow(const QVariantList& values);
    qint64 rowCount() const { return rows_; }
    // Completes the file; false with the reason in `error`.
    bool close(QString* error = nullptr);

private:
    struct State;
    std::unique_ptr<State> s_;
    qint64 rows_ = 0;
};

}  // namespace qm::output
