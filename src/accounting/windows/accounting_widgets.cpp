#include "accounting/windows/accounting_widgets.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

#include "core/services/message_service.h"
#include "output/document_render.h"
#include "output/list_printing.h"
#include "ui/model/commands/command_band.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::accounting {

WindowBar::WindowBar(const QString& caption, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SmartUI1"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(142, 190, 245));
    setPalette(p);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("ID_Unload"));
    close_->setText(QStringLiteral("Fermer"));
    close_->setToolTip(QStringLiteral("Fermer (Ctrl+F4)"));
    close_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    close_->setAutoRaise(true);
    connect(close_, &QToolButton::clicked, this,
            [this] { emit clicked(QStringLiteral("ID_Unload")); });
    layout->addWidget(close_);
    auto* title = new QLabel(caption, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addStretch(1);
}

QToolButton* WindowBar::addButton(const QString& key, const QString& caption,
                                  const QString& tooltip) {
    auto* button = new QToolButton(this);
    button->setObjectName(key);
    button->setText(caption);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [this, key] { emit clicked(key); });
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    layout->insertWidget(layout->count() - 1, button);
    return button;
}

QWidget* CodeListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const CodeList list = lists_ ? lists_(index) : CodeList{};
    if (list.refuse)
        return nullptr;
    if (list.entries.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->setEditable(list.typed);
    for (const auto& [code, label] : list.entries)
        combo->addItem(label.isEmpty() ? code : code + QStringLiteral("  ") + label, code);
    return combo;
}

void CodeListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString code = index.data(Qt::EditRole).toString();
        const int at = combo->findData(code);
        if (at >= 0)
            combo->setCurrentIndex(at);
        else if (combo->isEditable())
            combo->setEditText(code);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CodeListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        QString code = combo->currentData().toString();
        if (combo->isEditable()) {
            // A typed code, or the entry whose text was typed.
            const QString typed = combo->currentText().trimmed();
            const int at = combo->findText(typed);
            code = at >= 0 ? combo->itemData(at).toString() : typed;
        }
        model->setData(index, code, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void setCellLocked(QTableWidgetItem* item, bool locked) {
    if (!item)
        return;
    item->setFlags(locked ? item->flags() & ~Qt::ItemIsEditable
                          : item->flags() | Qt::ItemIsEditable);
    QFont f = item->font();
    f.setItalic(locked);
    item->setFont(f);
}

bool isCellLocked(const QTableWidgetItem* item) {
    return item && !(item->flags() & Qt::ItemIsEditable);
}

ui::PrintableList printableTable(const QTableWidget& table, const QList<int>& rightAligned) {
    ui::PrintableList list;
    for (int c = 0; c < table.columnCount(); ++c) {
        if (table.isColumnHidden(c))
            continue;
        const QTableWidgetItem* h = table.horizontalHeaderItem(c);
        list.columns.append({h ? h->text() : QString(), rightAligned.contains(c), false});
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        if (table.isRowHidden(r))
            continue;
        ui::PrintableListRow row;
        const QTableWidgetItem* first = table.item(r, 0);
        if (first && first->font().bold())
            row.kind = ui::DisplayRow::Kind::Total;
        for (int c = 0; c < table.columnCount(); ++c) {
            if (table.isColumnHidden(c))
                continue;
            const QTableWidgetItem* item = table.item(r, c);
            row.cells.append({item ? item->text() : QString(), {}});
        }
        list.rows.append(row);
    }
    return list;
}

bool previewTable(ui::PreviewView& preview, const QTableWidget& table,
                  const QList<int>& rightAligned, const QString& caption, const QString& title,
                  ui::CommandBand* band) {
    if (table.rowCount() == 0)
        return false;
    output::ListPrintSettings settings;
    settings.title = title;
    if (band)
        settings.orientation = band->state(QStringLiteral("orPortrait")).checked
                                   ? QPageLayout::Portrait
                                   : QPageLayout::Landscape;
    std::unique_ptr<output::Document> document = output::printList(
        printableTable(table, rightAligned), caption, output::FrameSettings{}, settings);
    if (!document)
        return false;
    preview.setDocument(std::move(*document));
    return true;
}

void savePreviewAsPdf(ui::PreviewView& preview, core::MessageService* messages,
                      const QString& caption, QWidget* parent) {
    if (!preview.documentLayout())
        return;
    const QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Enregistrer au format PDF"), caption + QStringLiteral(".pdf"),
        QStringLiteral("Fichiers PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!output::writePdf(*preview.documentLayout(), path, &error) && messages)
        messages->timedMsgBox(QStringLiteral("Le fichier PDF ne peut être écrit :\n\n") + error,
                              core::MsgKind::Ok, core::MsgAnswer::Ok, caption, 30);
}

bool runPreviewCommand(const QString& command, ui::PreviewView& preview,
                       core::MessageService* messages, const QString& caption, QWidget* parent) {
    if (command == QLatin1String("ID_Imprimer")) {
        QString error;
        if (!preview.print(&error) && !error.isEmpty() && messages)
            messages->timedMsgBox(error, core::MsgKind::Ok, core::MsgAnswer::Ok, caption, 30);
        return true;
    }
    if (command == QLatin1String("ID_Pdf")) {
        savePreviewAsPdf(preview, messages, caption, parent);
        return true;
    }
    return false;
}

}  // namespace qm::accounting
