#pragma once

#include <QString>

namespace qm::ui {

// What the grouped list does for the window that hosts it, chosen by the host's form name.
struct ListHostTraits {
    // The host's side bar decides which columns show (and which form's side bar: the second
    // lists of the sales and concierge windows read their main form's bar 3).
    bool sideBarRules = false;
    QString sideBarForm;
    int sideBarIndex = 1;
    // The host is told the sort column after each regrouping, through `sortMember` of
    // `sortForm`.
    bool sortCallback = false;
    QString sortForm;
    QString sortMember;
    // The row key and the count column stay visible (histories, stock, statistics, queries).
    bool showsKeyAndCount = false;
    // No totals line (the robot editor).
    bool noCountLine = false;
    // A right click shows the host's pop-up menu "POPUP".
    bool popupMenu = false;
};

// Any name not in the table gets neither side-bar rules nor the sort callback.
ListHostTraits listHostTraits(const QString& formName);

}  // namespace qm::ui
