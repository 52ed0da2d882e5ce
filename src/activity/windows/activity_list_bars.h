#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <memory>

#include "activity/activity_commands.h"
#include "activity/framework/list_query.h"
#include "output/document.h"
#include "output/printable_grid.h"
#include "ui/model/loader/list_filters.h"

namespace qm::ui {
class GroupedList;
class Panel;
}  // namespace qm::ui

namespace qm::activity {

struct ActivityContext;

using ListBars = std::array<ui::Panel*, 6>;

// What the bars of an activity list start from.
struct ActivityListBarsSetup {
    QDate periodStart;   // date_debut; invalid: empty
    QDate periodEnd;     // date_fin
    QDate today;         // the registration-date filter's day
    bool recap = false;  // "Récapitulatif annuel", from FACTURE_recapitulatif
    ui::RegistrationPeriod registrations = ui::RegistrationPeriod::All;  // INSCRIPTIONS_aperçu
    QString savedListPath;  // where the merge leaves its data when word_liste is ticked
};

// The settings each load starts from: the period of the settings row, else the accounting
// year in use (its end moved on by its overlap months); the recap tick; the registration-date
// filter.
ActivityListBarsSetup readListBarsSetup(ActivityContext& ctx, const QString& dataFolder,
                                        const QString& listName);

// Fills the five bars of an activity list (panels 0 to 4, empty): the main bar with the period,
// the column chooser (empty: the window fills it), the instant report, the statement, the
// participants list, the activity's detail toggle, the bar toggles and the line heights; the
// registrations bar; the merge, export and year bars, which start hidden (tag "X").
void buildActivityListBars(const ListBars& bars, const framework::SheetDescriptor& sheet,
                           const ActivityListBarsSetup& setup);

// The filters the bars hold, for the list query. A reference date that is no date is put back
// to today first. The cell filter's text becomes the typed value of its column.
framework::RegistrationListFilters readListFilters(const ListBars& bars,
                                                   const ui::ActivityListState& state,
                                                   const QList<framework::ListColumnDef>& columns,
                                                   const QDate& today);

// The grid's columns as the chooser and the detail toggle want them: unticked offered columns
// hidden, and, while the detail rows are listed, the registration's sums too.
void showListColumns(ui::GroupedList& list, const ui::Panel& main,
                     const framework::SheetDescriptor& sheet, bool detail);

// Whether the main bar's " Participants" shows: while the column that offers it is ticked.
bool participantsOffered(const ui::Panel& main, const framework::SheetDescriptor& sheet);

// The instant report's title parts from the bars.
output::RegistrationListFilters listReportFilters(const ListBars& bars,
                                                  const ui::ActivityListState& state,
                                                  const QString& caption);

// The participants list of a formula as a document: the title (product, date, label) heading
// every page with the column header, the groups with their headings and subtotals.
output::Document participantsListDocument(const framework::ParticipantsList& list);

}  // namespace qm::activity
