#pragma once

#include <QDate>
#include <QString>

namespace qm::ui {

class Panel;
class PanelItem;

// What the arrow of a record panel's date item does. The text typed into the item is completed as
// a date first (six digits "150324" read 15/03/2024; a text that is no date is emptied); then the
// day picker opens, unless the user keeps date items typed (their preference "Calendrier2").
struct SheetDateArrow {
    bool dateItem = false;  // false: the arrow does nothing
    QString value;          // the item's text once completed
    bool openPicker = false;
};

// The completion and the day picker. An item that is not a date item (see isDateItemKey, with
// the caller's extra keys) is left alone.
SheetDateArrow pickSheetDate(const QString& key, const QString& text, const QString& extraKeys,
                             const QDate& today);
// The completion alone.
SheetDateArrow editSheetDate(const QString& key, const QString& text, const QString& extraKeys,
                             const QDate& today);

// The program's choice between the two, from the logged-in user's preference "Calendrier2": read
// at start and set again when the options are saved, so that the arrows follow it at once.
void setSheetDatesTypedOnly(bool on);
bool sheetDatesTypedOnly();
// pickSheetDate, or editSheetDate when the user keeps date items typed.
SheetDateArrow sheetDateArrow(const QString& key, const QString& text, const QString& extraKeys,
                              const QDate& today);

// The arrow on a panel: a completed text that differs is written as the user's edit of the item
// (the edit-start handlers may refuse it, and then nothing opens). True when the day picker is to
// open on the item.
bool runSheetDateArrow(Panel& panel, PanelItem* item, const QString& extraKeys, const QDate& today);

}  // namespace qm::ui
