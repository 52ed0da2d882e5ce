#include "activity/windows/activity_list_toolbar.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

#include "ui/model/dates/sheet_date_items.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"
#include "ui/widgets/date_pickers.h"

namespace qm::activity {

namespace {

bool isField(int type) {
    return type == ui::ItemType::TextDropDown || type == ui::ItemType::TextWithButton ||
           type == ui::ItemType::Text;
}

}  // namespace

ActivityListToolBar::ActivityListToolBar(ui::Panel* panel, std::function<QDate()> today,
                                         QWidget* parent)
    : ui::BandToolBar(panel, parent), panel_(panel), today_(std::move(today)) {
    // The band's actions are laid out anew when items come and go: the fields follow.
    connect(bandActions(), &ui::BandActions::rebuilt, this, &ActivityListToolBar::placeFields);
    placeFields();
}

void ActivityListToolBar::placeFields() {
    // The band took its widgets down with its actions.
    fields_.clear();
    arrows_.clear();
    for (QAction* action : bandActions()->topActions()) {
        ui::PanelItem* item = bandActions()->itemOf(action);
        if (!item || !isField(item->itemType()) || item->key().isEmpty())
            continue;
        const QString key = item->key();
        auto* holder = new QWidget;
        holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(2, 0, 2, 0);
        row->setSpacing(2);
        if (!item->caption().trimmed().isEmpty()) {
            auto* label = new QToolButton;
            label->setAutoRaise(true);
            label->setText(item->caption());
            label->setEnabled(false);
            row->addWidget(label);
        }
        auto* edit = new QLineEdit(item->text());
        edit->setObjectName(key);
        edit->setToolTip(item->tooltip());
        // A date takes its ten characters, a file name a longer field.
        edit->setFixedWidth(item->itemType() == ui::ItemType::TextWithButton ? 280 : 90);
        edit->setEnabled(item->isEnabled());
        row->addWidget(edit);
        fields_.insert(key.toLower(), edit);
        // What is typed becomes the item's value once committed (Enter or leaving the field).
        connect(edit, &QLineEdit::editingFinished, this, [this, key, edit] {
            if (ui::PanelItem* i = panel_->item(key); i && i->text() != edit->text())
                panel_->setValue(key, edit->text(), ui::Origin::User);
        });
        if (item->itemType() == ui::ItemType::TextDropDown) {
            auto* arrow = new QToolButton;
            arrow->setObjectName(key + QStringLiteral("_calendrier"));
            arrow->setText(QStringLiteral("▾"));
            arrow->setAutoRaise(true);
            arrow->setEnabled(item->isEnabled());
            row->addWidget(arrow);
            arrows_.insert(key.toLower(), arrow);
            connect(arrow, &QToolButton::clicked, this, [this, key] { dropDate(key); });
        }
        if (item->itemType() == ui::ItemType::TextWithButton) {
            auto* button = new QToolButton;
            button->setObjectName(key + QStringLiteral("_bouton"));
            button->setText(QString::fromUtf8("…"));
            row->addWidget(button);
            connect(button, &QToolButton::clicked, this, [this, key] {
                if (ui::PanelItem* i = panel_->item(key))
                    panel_->userPressButton(i);
            });
        }
        const QPointer<QAction> shown(insertWidget(action, holder));
        shown->setVisible(item->isVisible());
        action->setVisible(false);
        const QPointer<QAction> plain(action);
        connect(
            panel_, &ui::Panel::propertyChanged, holder,
            [holder, shown, edit, key, plain](ui::PanelItem* changed, ui::ItemProperty property) {
                if (changed->key() != key)
                    return;
                // The band shows the item's own action again: the field stands for it, shown
                // and hidden with the item (the reference date with its filter).
                if (plain)
                    plain->setVisible(false);
                if (shown)
                    shown->setVisible(changed->isVisible());
                if (property == ui::ItemProperty::Value && edit->text() != changed->text())
                    edit->setText(changed->text());
                for (QWidget* w : holder->findChildren<QWidget*>())
                    if (w->objectName() == key || w->objectName().startsWith(key + u'_'))
                        w->setEnabled(changed->isEnabled());
            });
    }
}

void ActivityListToolBar::dropDate(const QString& key) {
    ui::PanelItem* item = panel_->item(key);
    QLineEdit* edit = field(key);
    if (!item || !edit || !item->isEnabled())
        return;
    if (picker_)
        picker_->close();
    // What is typed and not yet committed is completed as a date first (a text that is no date
    // is emptied), and becomes the item's value as typing it would.
    const QDate today = today_ ? today_() : QDate::currentDate();
    const ui::SheetDateArrow arrow = ui::sheetDateArrow(key, edit->text(), {}, today);
    if (!arrow.dateItem)
        return;
    if (arrow.value != item->text())
        panel_->setValue(key, arrow.value, ui::Origin::User);
    if (edit->text() != panel_->text(key))
        edit->setText(panel_->text(key));
    if (!arrow.openPicker)
        return;

    auto* picker = new ui::DatePicker(this);
    picker->setWindowFlags(Qt::Popup);
    picker->setItemValue(panel_->text(key));
    connect(picker, &ui::CalendarPicker::valueWritten, this, [this, key](const QVariant& value) {
        const QString day = value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (panel_->item(key) && panel_->text(key) != day)
            panel_->setValue(key, day, ui::Origin::User);
    });
    connect(picker, &QDialog::finished, picker, &QObject::deleteLater);
    picker_ = picker;

    // Dropped down under the field, its right edge on the arrow's, and kept on the screen.
    picker->resize(picker->sizeHint());
    const QSize size = picker->size();
    QWidget* under = dateArrow(key) ? static_cast<QWidget*>(dateArrow(key)) : edit;
    QPoint at = under->mapToGlobal(QPoint(under->width() - size.width(), under->height() + 1));
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + size.height() > room.bottom())
            at.setY(edit->mapToGlobal(QPoint(0, 0)).y() - size.height() - 1);
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - size.width())));
        at.setY(qMax(room.top(), at.y()));
    }
    picker->move(at);
    picker->show();
    // The arrows move through the days at once.
    picker->calendar()->setFocus(Qt::PopupFocusReason);
}

}  // namespace qm::activity
