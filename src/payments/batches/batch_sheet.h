#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "ui/model/loader/grid_loader.h"
#include "ui/model/loader/list_filters.h"

namespace qm::core {
class Clock;
}
namespace qm::data {
class Dialect;
}

namespace qm::payments {

// The two batch sheets: the transfers of the council's share to the members ("Virements") and
// the direct debits of the family's share ("Prélèvements").
enum class BatchSheetKind { Transfers, DirectDebits };

// What differs between the two sheets.
struct BatchSheetDef {
    BatchSheetKind kind;
    QString formName;       // frmVirements2, frmPrélèvements2
    QString caption;        // also the key of the per-user column choices
    int navigatorId;        // 103, 102
    QString batchItem;      // the side-bar item that runs the batch
    QString batchCaption;   // its caption
    QString stateItem;      // the state option of the sheet's batches
    QString stateCaption;   // its caption
    QString detailCaption;  // the detail preview item
    QString amountCaption;  // the caption of the last column
    int sortColumn;         // the sort column at opening
};
const BatchSheetDef& batchSheetDef(BatchSheetKind kind);

// The value of COMMANDE_etat that the sheet's batch postings write: 1 for transfers, 7 for
// direct debits.
int batchStateValue(BatchSheetKind kind);

// A module item of the third side-bar strip: the activity code it lets into the list.
struct BatchModule {
    QString code;
    QString caption;
    bool ticked = false;  // as the form opens
    bool shown = true;    // once the sheet has loaded
    bool read = true;     // the list reads it
};
// The module items; `loaded`: after the first query, when the direct-debit sheet lets "Ventes"
// in and leaves "CESU" out.
QList<BatchModule> batchModules(BatchSheetKind kind, bool loaded);

// A column of the list with the chooser item it belongs to.
struct BatchColumn {
    ui::ColumnEntry entry;
    QString group;  // the chooser group's key; empty: always selected, no chooser item
    bool separatorAfter = false;
    bool offered = true;  // false: the chooser item exists but cannot be ticked
};

// The renamed member-field captions ("OD_matricule2" …); a missing one takes its default.
using BatchCaptions = QHash<QString, QString>;

// The 72 columns of the sheet's list, in table order; the amount of the batch last.
QList<BatchColumn> batchColumns(const data::Dialect& dialect, BatchSheetKind kind,
                                const BatchCaptions& captions = {});

// The chooser groups under " Colonnes ", in menu order, with their captions; the member groups
// belong to the sub-menu " Adhérents" (ColonnesOD).
struct BatchColumnGroup {
    QString key;
    QString caption;
    bool member;
};
const QList<BatchColumnGroup>& batchColumnGroups();

// The side-bar state the list query reads.
struct BatchSheetFilters {
    QDate periodStart;  // on ACTIVITE_inscription, both ends included; invalid: no bound
    QDate periodEnd;
    ui::RegistrationPeriod registrations = ui::RegistrationPeriod::All;
    QDate reference;          // the registration-date filter's day
    bool batchState = false;  // only the registrations of the sheet's batches
    QDate batchDate;          // and of that batch date when valid
    QStringList modules;      // the ticked module codes the list reads
    QDate collectionDate;     // direct debits: the instalments due by then; invalid: today
};

// The list query of a sheet: the columns whose caption is in `unticked` are selected as Null
// (the member's name, "Nombre" and the four amounts never are); only registrations of the ticked
// modules whose share is not settled, not in progress, with the member's bank data (direct
// debits: an authorised debit too). Every value is bound; the cell filter compares the column's
// own expression (the amount of the direct-debit sheet compares the loaded records).
ui::GridLoadRequest buildBatchSheetQuery(const data::Dialect& dialect, BatchSheetKind kind,
                                         const QList<BatchColumn>& columns,
                                         const QSet<QString>& unticked,
                                         const BatchSheetFilters& filters, const core::Clock& clock,
                                         const ui::SelectionFilter& cellFilter = {});

// The title line of the transfer dialog opened for `count` transfers: "Un Virement à effectuer",
// "3 Virements à effectuer"; of the direct-debit dialog: "Une opération traitée", "3 opérations
// traitées".
QString transferRowsCaption(int count);
QString debitRowsCaption(int count);

}  // namespace qm::payments
