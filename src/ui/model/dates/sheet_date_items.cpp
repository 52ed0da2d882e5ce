#include "ui/model/dates/sheet_date_items.h"

#include <atomic>

#include "ui/model/dates/date_services.h"
#include "ui/model/panel/panel.h"

namespace qm::ui {

namespace {

std::atomic<bool> typedOnly{false};

}  // namespace

SheetDateArrow pickSheetDate(const QString& key, const QString& text, const QString& extraKeys,
                             const QDate& today) {
    SheetDateArrow arrow = editSheetDate(key, text, extraKeys, today);
    arrow.openPicker = arrow.dateItem;
    return arrow;
}

SheetDateArrow editSheetDate(const QString& key, const QString& text, const QString& extraKeys,
                             const QDate& today) {
    SheetDateArrow arrow;
    if (!isDateItemKey(key, extraKeys)) {
        arrow.value = text;
        return arrow;
    }
    arrow.dateItem = true;
    arrow.value = normaliseDateText(text, today);
    return arrow;
}

void setSheetDatesTypedOnly(bool on) {
    typedOnly = on;
}

bool sheetDatesTypedOnly() {
    return typedOnly;
}

SheetDateArrow sheetDateArrow(const QString& key, const QString& text, const QString& extraKeys,
                              const QDate& today) {
    return typedOnly ? editSheetDate(key, text, extraKeys, today)
                     : pickSheetDate(key, text, extraKeys, today);
}

bool runSheetDateArrow(Panel& panel, PanelItem* item, const QString& extraKeys,
                       const QDate& today) {
    if (!item)
        return false;
    const SheetDateArrow arrow = sheetDateArrow(item->key(), item->text(), extraKeys, today);
    if (!arrow.dateItem)
        return false;
    if (arrow.value != item->text()) {
        if (panel.userBeginEdit(item).cancel)
            return false;
        panel.userEndEdit(item, arrow.value);
    }
    return arrow.openPicker;
}

}  // namespace qm::ui
