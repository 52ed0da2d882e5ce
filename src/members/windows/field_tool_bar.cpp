#include "members/windows/field_tool_bar.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QWidgetAction>

#include "ui/model/panel/panel.h"
#include "ui/widgets/panel_view/band_view.h"

namespace qm::members {

FieldToolBar::FieldToolBar(ui::Panel* panel, QWidget* parent)
    : QToolBar(parent), panel_(panel), actions_(new ui::BandActions(panel, this)) {
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    setMovable(false);
    connect(actions_, &ui::BandActions::rebuilt, this, &FieldToolBar::addBandActions);
    addBandActions();
}

void FieldToolBar::setItemWidget(const QString& key, QWidget* widget) {
    widgets_.insert(key.toLower(), widget);
    addBandActions();
}

void FieldToolBar::addBandActions() {
    // The fields outlive the rebuild: they are taken back before the bar is emptied.
    for (QWidget* w : std::as_const(widgets_)) w->setParent(this);
    clear();
    for (QAction* action : actions_->topActions()) {
        const ui::PanelItem* item = actions_->itemOf(action);
        if (QWidget* w = item ? widgets_.value(item->key().toLower()) : nullptr) {
            QAction* holder = addWidget(w);
            holder->setVisible(item->isVisible());
            w->show();
            continue;
        }
        addAction(action);
        if (!item || !action->menu())
            continue;
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setPopupMode(item->itemType() == ui::ItemType::SplitButton
                                     ? QToolButton::MenuButtonPopup
                                     : QToolButton::InstantPopup);
    }
}

ItemField::ItemField(ui::Panel& panel, const QString& key, bool live, QWidget* parent)
    : QLineEdit(parent), panel_(panel), key_(key), live_(live) {
    setObjectName(key);
    if (ui::PanelItem* i = item()) {
        setText(i->text());
        setToolTip(i->tooltip());
    }
    connect(&panel_, &ui::Panel::propertyChanged, this,
            [this](ui::PanelItem* changed, ui::ItemProperty property) {
                if (changed == item() && property == ui::ItemProperty::Value &&
                    text() != changed->text())
                    setText(changed->text());
            });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        ui::PanelItem* i = item();
        if (!i)
            return;
        if (live_)
            i->setValue(text, ui::Origin::User);
        emit panel_.textTyped(i, text);
    });
}

ui::PanelItem* ItemField::item() const {
    return panel_.item(key_);
}

void ItemField::commit() {
    ui::PanelItem* i = item();
    if (!i)
        return;
    i->setValue(text(), ui::Origin::User);
    emit panel_.valueCommitted(i);
    emit committed();
}

void ItemField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        emit enterPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ItemField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (ui::PanelItem* i = item(); i && i->text() != text())
        commit();
}

}  // namespace qm::members
