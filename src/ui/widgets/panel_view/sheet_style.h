#pragma once

#include <QDateTime>
#include <QString>

#include "ui/model/panel/panel.h"

namespace qm::ui {

class SheetBase;

// Colours the shared routines give items, as 0xRRGGBB.
inline constexpr qint64 kWhite = 0xFFFFFF;
inline constexpr qint64 kBlack = 0x000000;
inline constexpr qint64 kYellow = 0xFFFF00;

// The panel part of the standard bar look: no border; every item drawn in white but a ticked
// toggle of the bar (101, 102), drawn in black on its pressed background.
void styleSheetItems(Panel& panel);

// Headings (108, 1100) and the check boxes and option buttons of a sheet (500 to 699) take the
// yellow highlight; other items keep theirs.
void applySheetStyle(Panel& panel, Panel* second = nullptr, Panel* third = nullptr);

// A toggle of a bar (101, 102) drawn white when ticked and black when not, or the reverse when
// inverted; other kinds are left alone.
void highlightGroupHeader(PanelItem& item, bool inverted);

// The click of a list-band toggle of a settings form: redrawn inverted, and the option toggle of
// the refresh key ("En cours") refreshes the list through the form's "ID_Actualiser".
void onGroupHeaderClick(SheetBase& form, PanelItem& item, const QString& refreshKey);

// Gives a shown panel the keyboard focus and, when it has an item of that key, makes it the
// current item. A hidden panel, an empty or unknown key: nothing more.
void focusSheetItem(Panel& panel, const QString& key);

// Brings a form's sheet tab forward (on an activity sheet, its first record page) and focuses the
// item of that key in the panel given (the page's panel). Answers the start of the edit, the
// moment given as the form keeps it ("dd/MM/yyyy HH:mm:ss").
QString showSheetTab(SheetBase& form, Panel& panel, const QString& key, const QDateTime& now);

}  // namespace qm::ui
