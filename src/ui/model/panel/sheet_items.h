#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/check_failure.h"
#include "ui/model/panel/panel.h"

namespace qm::ui {

// Small routines every sheet runs on its record panels and their items.

// "Déplier" or "Replier" from a band: opens or folds every group of the panel; other keys do
// nothing.
void toggleSheetExpand(Panel& panel, const PanelItem& bandItem);

// Empties the keyed items of a panel, or only those whose key begins with the prefix: ticks are
// unticked with a tag of false, other items lose their value and tag (a drop-down list its
// entries too); groups stay; every changed mark is reset. With collapse, the opened items below
// the top level are folded, keyed or not. Drawing is suspended meanwhile, and stays so with
// keepSuspended for a caller that goes on filling.
void clearSheetItems(Panel& panel, const QString& prefix = {}, bool keepSuspended = false,
                     bool collapse = false);

// Whether a payment line "REGLEMENT_ligne" n, walked from 1 while it exists, has that caption
// (the line's due date).
bool paymentLineExists(const Panel& panel, const QString& caption);

// The edit-start handler of text items: the whole text selected, or in view mode
// ("ID_Visualiser") the caret at its end and the edit refused. Other kinds are left alone.
void selectItemText(const QString& command, const PanelItem& item, EditStart& edit);
// The other edit-start handler: refuses the edit in view mode, whatever the kind; length -1.
void flagViewMode(const QString& command, EditStart& edit);

// The bounds of the current accounting year: its start and its end moved by the overlap months.
struct AccountingYearBounds {
    QDate start;
    QDate extendedEnd;
};

// Checks the changed, shown date items of a panel (keys holding "_date") against the accounting
// year; the first that fails, with its message, or nothing. A payment line left empty (amount
// reading 0 before the date, no piece two items after it) is not checked: the changed marks of its
// date and of the three items after it are reset.
std::optional<core::CheckFailure> checkDateItems(Panel& panel, const AccountingYearBounds& year);

// The item's caption becomes text + suffix; nothing when the panel has no such item.
void setItemCaption(Panel& panel, const QString& key, const QString& text,
                    const QString& suffix = {});

}  // namespace qm::ui
