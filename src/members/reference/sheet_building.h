#pragma once

#include <QString>

#include "members/reference/lookup_table_form.h"

namespace qm::members {

// Small builders shared by the look-up windows' sheets and lists.

// A text or number entry whose caption ends with a tab, which lines the entry fields up.
ui::PanelItem* addEntry(ui::Panel& sheet, int type, const char* key, const char* caption,
                        int level = 0);
// A tick or any item whose caption is shown as written.
ui::PanelItem* addTick(ui::Panel& sheet, int type, const char* key, const char* caption,
                       int level = 0);

// List columns: a code listed as text ("Code", right-aligned), a text, a whole number (centred),
// a tick (centred) and a date (centred, "dd MMM yyyy", in calendar order).
LookupColumn codeColumn(const QString& column);
LookupColumn textColumn(const QString& caption, const QString& column);
LookupColumn numberColumn(const QString& caption, const QString& column);
LookupColumn tickColumn(const QString& caption, const QString& column);
LookupColumn dateColumn(const QString& caption, const QString& column);

}  // namespace qm::members
