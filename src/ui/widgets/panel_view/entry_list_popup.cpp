#include "ui/widgets/panel_view/entry_list_popup.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace qm::ui {

EntryListPopup::EntryListPopup(const QStringList& captions, int current, QWidget* parent)
    : QFrame(parent), list_(new QListWidget(this)) {
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(list_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* entry) { choose(list_->row(entry)); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* entry) { choose(list_->row(entry)); });
    setEntries(captions, current);
    setFocusProxy(list_);
}

void EntryListPopup::setEntries(const QStringList& captions, int current) {
    list_->clear();
    list_->addItems(captions);
    if (current >= 0 && current < captions.size())
        list_->setCurrentRow(current);
    // At most a dozen rows on screen; the list scrolls beyond.
    const int rowHeight = qMax(list_->sizeHintForRow(0), fontMetrics().height() + 4);
    const int rows = qBound(1, static_cast<int>(captions.size()), 12);
    resize(qMax(120, list_->sizeHintForColumn(0) + 24), rows * rowHeight + 4);
}

void EntryListPopup::choose(int row) {
    // A click both clicks and activates an entry: the first one chooses.
    if (done_ || row < 0 || row >= list_->count())
        return;
    done_ = true;
    hide();
    emit chosen(row);
    close();
}

}  // namespace qm::ui
