#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

#include "activity/framework/sheet_descriptor.h"
#include "ui/model/loader/grid_loader.h"
#include "ui/model/loader/list_filters.h"

namespace qm::data {
class Connection;
class Dialect;
}  // namespace qm::data
namespace qm::ui {
class Panel;
}

namespace qm::activity::framework {

// The filters of an activity's list bars.
struct RegistrationListFilters {
    QDate periodStart;  // on ACTIVITE_date_debut; an invalid date is no bound
    QDate periodEnd;
    ui::RegistrationPeriod registrations = ui::RegistrationPeriod::All;
    QDate reference;  // the registration-date filter's day
    enum class State { All, InProgress, Accepted, Refused };
    State state = State::All;
    bool unpaid = false;  // "Non soldées"
    enum class InvoiceYear { All, Previous, Current, Next };
    InvoiceYear invoiceYear = InvoiceYear::All;  // ACCORD_date against the period
    bool detail = false;       // the detail rows of the activity's list toggle are listed
    ui::SelectionFilter cell;  // the filter by selection, on the column table's index
};

// The renamed member-field captions ("OD_matricule2" …); a missing one takes its default.
using MemberCaptions = QHash<QString, QString>;
// The captions the organisation gave the member fields, from OPTIONS.
MemberCaptions readMemberCaptions(data::Connection& conn);

// A column of the list's table with its place in the column chooser.
struct ListColumnDef {
    ui::ColumnEntry entry;
    QString group;  // the chooser's sub-menu; empty: always shown, no chooser entry
    bool separatorAfter = false;
};

// The list's column table in grid order: for an activity of grouped lists, the shared columns
// (piece, dates, member, state, counts) around the activity's own; for a list of its own
// columns, those alone; then the four totals. `detail`: the detail toggle is ticked.
QList<ListColumnDef> registrationListColumns(const data::Dialect& dialect,
                                             const SheetDescriptor& sheet,
                                             const MemberCaptions& captions = {},
                                             bool detail = false);

// A sub-menu of the " Colonnes " menu: its key, caption and the key of the menu it hangs from
// (empty: " Colonnes " itself).
struct ChooserGroup {
    QString key;
    QString caption;
    QString parent;
};
// The sub-menus of an activity's chooser in menu order; none for a list of its own columns,
// whose entries hang from " Colonnes " directly.
QList<ChooserGroup> listChooserGroups(const SheetDescriptor& sheet);

// Fills the " Colonnes " menu item of `bar`: "Ne pas actualiser", a separator, the sub-menus,
// then one tick per offered column in table order (its key the caption, its text the caption
// with line feeds as spaces), ticked when the user's stored choice reads as a number other
// than 0, and the separators the table asks for.
void buildColumnChooser(ui::Panel& bar, const QList<ListColumnDef>& columns,
                        const QList<ChooserGroup>& groups,
                        const std::function<QString(const QString& caption)>& storedChoice);

// The captions of the offered columns whose chooser tick is off (or missing): selected as Null.
QSet<QString> uncheckedColumns(const ui::Panel& bar, const QList<ListColumnDef>& columns);

// ACTIVITES joined to its product, its formula, its member (OD) and the activity's extra joins:
// what the list, the statement and the merge read from.
QString registrationJoins(const SheetDescriptor& sheet);

// The list of an activity's registrations as a grid request: the shared columns (piece, dates,
// member), the activity's columns, the participant columns, the shared registration columns and
// the totals with the balance, every value bound. A column whose caption is in `hidden` is
// selected as Null (the member's name and the totals never are).
ui::GridLoadRequest buildRegistrationList(const data::Dialect& dialect,
                                          const SheetDescriptor& sheet,
                                          const RegistrationListFilters& filters,
                                          const QSet<QString>& hidden = {},
                                          const MemberCaptions& captions = {});

// One line of the participants list of a formula (a show).
struct ParticipantsListLine {
    int number = 0;            // within its group, from 1
    bool blankBefore = false;  // a group's first line, or another member's
    QDate registered;          // ACTIVITE_inscription
    QString name;              // short title, name and first names
    QString member;            // ACTIVITE_matricule
};
struct ParticipantsListGroup {
    QString heading;  // empty for the first group; "En attente", "Désistement"
    QList<ParticipantsListLine> lines;
    QString subtotal;  // "2 Participants", "1 En attente", "3 Désistements"
};
struct ParticipantsList {
    bool found = false;  // the formula has at least one registration
    QString product;     // the first row's establishment
    QDate date;          // the first row's formula date
    QString label;       // the first row's formula label
    QList<ParticipantsListGroup> groups;
    // "Etablissement\n01/02/2027 - Spectacle": the document's title.
    QString title() const;
};

// The participants of every registration of the activity that points to formula `formulaKey`,
// grouped: kept registrations first, then waiting ones ("En attente") and cancelled ones
// ("Désistement") as the cancellation date and the state order them; refused registrations are
// left out. A registration without participant rows gives one line without a name.
ParticipantsList buildParticipantsList(data::Connection& conn, const SheetDescriptor& sheet,
                                       qint64 formulaKey);

}  // namespace qm::activity::framework
