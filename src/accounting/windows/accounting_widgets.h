#pragma once

#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

#include "ui/model/list/list_printable.h"

class QLabel;
class QTableWidget;
namespace qm::core {
class MessageService;
}
namespace qm::ui {
class CommandBand;
class PreviewView;
}  // namespace qm::ui
class QTableWidgetItem;
class QToolButton;

namespace qm::accounting {

// The bar across the top of an accounting window: its close button (Ctrl+F4), its bold caption,
// and the window's own buttons after them.
class WindowBar : public QWidget {
    Q_OBJECT

public:
    explicit WindowBar(const QString& caption, QWidget* parent = nullptr);
    // A button of the bar, found by its key (its object name).
    QToolButton* addButton(const QString& key, const QString& caption, const QString& tooltip = {});
    QToolButton* closeButton() const { return close_; }

signals:
    void clicked(const QString& key);

private:
    QToolButton* close_;
};

// The pairs "code, label" a cell offers; the cell takes the code. `typed`: a code that is not in
// the list is accepted too.
struct CodeList {
    QList<std::pair<QString, QString>> entries;
    bool typed = false;
    bool refuse = false;  // no editor at all
};

// Drop-down lists in the cells of an entry grid; a cell without a list is edited as text.
class CodeListDelegate : public QStyledItemDelegate {
public:
    using Lists = std::function<CodeList(const QModelIndex& index)>;
    CodeListDelegate(Lists lists, QObject* parent) : QStyledItemDelegate(parent), lists_(lists) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    Lists lists_;
};

// A cell shown in italics cannot be edited.
void setCellLocked(QTableWidgetItem* item, bool locked);
bool isCellLocked(const QTableWidgetItem* item);

// A table of an accounting window as the list printing takes it: its headings and its rows as
// shown; rows whose first cell is bold print as totals.
ui::PrintableList printableTable(const QTableWidget& table, const QList<int>& rightAligned);

// The table laid out in the preview, `title` heading every page, in the band's orientation.
// False when the table has no row (nothing is previewed).
bool previewTable(ui::PreviewView& preview, const QTableWidget& table,
                  const QList<int>& rightAligned, const QString& caption, const QString& title,
                  ui::CommandBand* band);
// The previewed document as a PDF file the user names.
void savePreviewAsPdf(ui::PreviewView& preview, core::MessageService* messages,
                      const QString& caption, QWidget* parent);
// "ID_Imprimer" prints the previewed document, "ID_Pdf" saves it; false for other commands.
bool runPreviewCommand(const QString& command, ui::PreviewView& preview,
                       core::MessageService* messages, const QString& caption, QWidget* parent);

}  // namespace qm::accounting
