#include "ui/widgets/panel_view/sheet_style.h"

#include "ui/model/frame/sheet_base.h"

namespace qm::ui {

namespace {

bool isBarToggle(int type) {
    return type == ItemType::ToggleButton || type == ItemType::OptionToggle;
}

}  // namespace

void styleSheetItems(Panel& panel) {
    panel.setBorderStyle(0);
    for (PanelItem* item : panel.items()) {
        if (isBarToggle(item->itemType()) && item->isChecked())
            item->setDrawColour(kBlack);
        else
            item->setDrawColour(kWhite);
    }
}

void applySheetStyle(Panel& panel, Panel* second, Panel* third) {
    for (Panel* p : {&panel, second, third}) {
        if (!p)
            continue;
        for (PanelItem* item : p->items()) {
            const int type = item->itemType();
            if (type == ItemType::Heading || type == ItemType::ClickableHeading ||
                (type >= 500 && type <= 699))
                item->setHighlightColour(kYellow);
        }
    }
}

void highlightGroupHeader(PanelItem& item, bool inverted) {
    if (!isBarToggle(item.itemType()))
        return;
    item.setDrawColour(item.isChecked() != inverted ? kWhite : kBlack);
}

void onGroupHeaderClick(SheetBase& form, PanelItem& item, const QString& refreshKey) {
    highlightGroupHeader(item, true);
    if (item.itemType() == ItemType::OptionToggle &&
        item.key().compare(refreshKey, Qt::CaseInsensitive) == 0)
        form.onMenuAction(QStringLiteral("ID_Actualiser"));
}

void focusSheetItem(Panel& panel, const QString& key) {
    if (!panel.isVisible())
        return;
    panel.setFocus();
    if (key.isEmpty())
        return;
    if (PanelItem* item = panel.item(key); item && item->position() > 0)
        item->setSelected(true);
}

QString showSheetTab(SheetBase& form, Panel& panel, const QString& key, const QDateTime& now) {
    form.setMode(SheetMode);
    if (auto* activity = qobject_cast<ActivitySheetBase*>(&form);
        activity && activity->pageCount() > 0)
        activity->setPage(1);
    focusSheetItem(panel, key);
    return now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace qm::ui
