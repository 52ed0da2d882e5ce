#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qm::rules {

// How an activity measures what remains to be paid on a registration.
enum class BalanceSide {
    None,     // no balance (media library, health insurance)
    Council,  // the council pays the member: payments less TOTAL_ce
    Family,   // TOTAL_famille less the payments
};

// What the season ceilings count for a member: registrations, or the units sold on them.
enum class SeasonCount {
    Registrations,          // one per accepted registration of the participant
    FirstTwoQuantities,     // ADULTE_nombre1 + ADULTE_nombre2, every participant
    CouncilOrChildTickets,  // adult tickets the council paid, child tickets sold
    SoldTicketKinds,        // the four ticket quantities, each where its kind was sold
    ChildQuantity,          // ENFANT_nombre1, per participant
    AdultAndChildQuantity,  // ADULTE_nombre1 + ENFANT_nombre1, every participant
    RefundsByClass,         // registrations; a ceiling class picks the participant's refunds
};

// What completing a pick does on the asking sheet.
enum class PickKind {
    Number,          // the member number into ACTIVITE_matricule
    NumberFlag,      // and the member's flag
    NumberNameFlag,  // and "Prénoms Nom" as the caption of ACTIVITE_od
    Participants,    // the household as participants; the sheet comes back only when found
    MediaBorrower,   // participants, then the member's unreturned media
    MediaReference,  // a media reference for a loan or a return
};

// The arguments of the participants panel that a pick sets; the others stay false, 0 or empty.
struct PickParticipantOptions {
    bool withoutParticipants = false;  // bSansParticipants
    bool childrenOnly = false;         // bEnfantsSeuls
    // Settings of the settings row giving the age bounds and the exclusions.
    QString minAgeSetting;
    QString maxAgeSetting;
    QString withoutMemberSetting;
    QString withoutSpouseSetting;
    QString withoutChildrenSetting;
    // Items of the asking sheet giving the age bounds (whole numbers, 0 when empty) and the year.
    QString minAgeItem;
    QString maxAgeItem;
    QString yearItem;
};

// A pick the sheet leaves pending on the members list (or the media catalogue).
struct MemberPick {
    QString label;  // what the sheet writes into the list's pending pick
    PickKind kind = PickKind::Number;
    QString dateItem;  // empty: the participants are loaded without a date
    PickParticipantOptions options;
};

// One registration sheet of the activity and how its list behaves.
struct ActivitySheet {
    QString form;  // frmBilletterie
    int navigatorId = 0;
    QList<MemberPick> picks;
    // The list tells the sheet its sort column after each regrouping (onfaColSort).
    bool sortCallback = true;
    // A right click on the list shows the sheet's pop-up menu.
    bool popupMenu = false;
    // The window's caption where it is not the activity's ("Abonnements").
    QString caption;
};

// The three sheets a seasons window may have.
enum class SeasonSheetLayout {
    Usual,     // ceilings on counts and participation per family, adult and child
    Trips,     // one count and one participation ceiling per period
    Holidays,  // days and weeks granted, then the trips' two ceilings
};

// One seasons-and-ceilings window of the activity; it writes SAISONS rows of the activity's code.
struct SeasonsWindow {
    QString form;         // frmBilletterieSaisons
    int navigatorId = 0;  // 0: opened by no navigator entry
    SeasonSheetLayout layout = SeasonSheetLayout::Usual;
    // Dates are left as typed when an item is left.
    bool datesAsTyped = false;
    // Holidays: the caption of the participation ceilings.
    QString participationCaption;
};

// An entry under an activity's item in the explorer.
struct MenuEntry {
    QString text;
    int id = 0;
    int picture = 10;
    bool expanded = false;
    QList<MenuEntry> children;
};

// What the options sheet keeps for an activity module, below its switch.
enum class OptionKind {
    Check,         // a tick
    Text,          // a line of text
    Date,          // a date typed or picked
    Memo,          // several lines ("Corps du courriel :")
    List,          // a drop-down list
    Fold,          // a tick that only folds its sub-items, kept nowhere
    OptionButton,  // a choice
    ProgramPath,   // a path whose button picks a program
    ExtraColumns,  // "Ajout d'autres colonnes dans la liste": key is the stem
    AgeLimit,      // " Age limite": key and secondKey are the bounds' settings
};

enum class OptionPlace {
    Settings,  // the settings row LICENCE
    Captions,  // the options row OPTIONS
};

// Levels count from a switch at level 1.
struct ModuleOption {
    int level = 2;
    OptionKind kind = OptionKind::Check;
    QString key;
    QString caption;
    OptionPlace place = OptionPlace::Settings;
    QString tooltip;
    QString description;
    QString defaultValue;
    QString secondKey;      // AgeLimit: the upper bound
    QString secondTooltip;  // AgeLimit: the upper bound's tooltip
    bool hidden = false;    // kept, never shown
};

// The heading a module's entry stands under on one of the shell's pages that list the modules
// (the registration sheets, the settings, the seasons).
enum class ModuleGroup {
    None,       // not on the page
    Top,        // above the headings
    Invoicing,  // "Modules de Facturations"
    Refunds,    // "Modules de Remboursements"
    Events,     // the events' heading
};

// Where a module's entries stand on those pages. Under a heading the entries come in the module
// list's order, those of a higher rank after the others.
struct ModulePages {
    ModuleGroup sheets = ModuleGroup::None;
    ModuleGroup settings = ModuleGroup::None;
    ModuleGroup seasons = ModuleGroup::None;
    int rank = 0;
    int seasonsEntryId = 0;  // what its seasons entry opens; 0: its first seasons window
};

// The activity's module: the user's switch that offers it and its explorer items.
struct ActivityModule {
    QString name;           // also the name of the user's "Activités" switch
    int settingsId = 0;     // under "Modules" of "Paramétrage"; 0: none
    QString optionCaption;  // on the options sheet; " " and the name when empty
    QList<ModuleOption> options;
    QList<MenuEntry> gestionChildren;
    bool gestionExpanded = false;
    QList<MenuEntry> settingsChildren;
    int settingsPicture = 10;
    // Offered under "Modules" only while the multi-event ticketing is on.
    bool needsTicketingGroups = false;
    // The options sheet keeps its switch hidden, under the ordering programs.
    bool hiddenSwitch = false;
    ModulePages pages;
};

// A piece of the description line of a history row.
struct RecapPiece {
    enum Kind {
        Column,  // an SQL expression over the registration and its joins
        Date,    // an expression shown "dd/MM/yy"
        Text,    // a constant text
        Count,   // whole count of the expression; several columns are summed, Null as 0
        Names,   // the participant's first names and name
    };
    Kind kind = Column;
    QStringList sql;
};

// What one activity contributes to the members' history: every text is an SQL expression over
// ACTIVITES, OD and the tables joined. Empty expressions take the history's defaults (Null dates
// and points, no commission or analytic code, no allocation).
struct HistoryRecap {
    QString dateStart;
    QString dateEnd;
    QString letter = QStringLiteral("F");  // "F", "R", "X" or ""
    QString joins;
    QList<RecapPiece> description;
    QString commission;
    QString analytic;
    QString points;
    QString allocation;
    QString paymentCode;  // the code whose balance rule applies, when not its own
};

// A text of a statistics row, composed after the fetch from the row's values.
struct StatisticsText {
    enum Kind {
        Column,       // the value of `a`
        Fixed,        // `text`
        Pair,         // `a`, a space and `b` (a Null part empty)
        ColumnMonth,  // `a`, a space and the row's date as "yyyy-MM"
        FixedMonth,   // `text`, a space and the row's date as "yyyy-MM"
        Days,         // days from `a` to `b` plus 1 (1 without `b`) and " Jour(s)"
    };
    Kind kind = Fixed;
    QString a;  // SQL expressions over ACTIVITES and the joined tables
    QString b;
    QString text;
};

// A headcount of a statistics row: one column as it is, several summed with Null as 0, or a
// constant when there is no column.
struct StatisticsCount {
    QStringList columns;
    int constant = 0;
};

// How the statistics by commission list the registrations of the activity.
struct StatisticsLine {
    bool listed = false;
    QStringList names;     // the module names of commission lines that name it
    QString presentTable;  // the line adds nothing while this table is missing
    QString joins;         // after ACTIVITES; the member table is joined by the query
    QString periodColumn = QStringLiteral("ACTIVITES.ACTIVITE_date_debut");
    QString dateColumn = QStringLiteral("ACTIVITES.ACTIVITE_date_debut");
    StatisticsText organisme;
    StatisticsText libelle;
    StatisticsCount adults, children, guests;
    QString analyticColumn;  // empty: the line's codes are never applied
    // A column that must hold the year of ACTIVITE_date_debut for the row to count.
    QString yearColumn;
};

// How the payment allocation lists the activity's registrations still to be settled: one SELECT
// per activity over ACTIVITES and `joins`, every text an SQL expression.
struct AllocationCandidates {
    bool listed = false;
    QString group;  // the label of the grid's "Activité" column, also what posting receives
    QString joins;  // after ACTIVITES (the product, the show)
    QList<RecapPiece> label;
    QString dateStart;
    QString dateEnd;  // empty: no end date
    // Body account, its label, (reserved), product or charge account, its label, analytic code.
    QStringList accounts;
    // The council pays the member: the balance is measured on TOTAL_ce.
    bool council = false;
    // A factor of TOTAL_famille in the balance condition only (empty: 1).
    QString familyFactor;
    QString condition;           // the activity's own condition; empty: none
    bool cashBasisOnly = false;  // listed only with cash-basis accounting
    // The table the SELECT reads besides ACTIVITES; the activity adds nothing while it is missing.
    QString presentTable;
};

// What the transfer run of an activity's list writes in the books and on the registration.
struct TransferPosting {
    QString linePrefix;       // in front of every entry line's label: "Virement ", "Rbst "
    QString tillLabel;        // the till line's activity: "Virement", "Rembt"
    int tillSign = -1;        // the till line carries the amount paid times this
    QString amountColumn;     // the ACTIVITES column that receives the amount paid; empty: none
    bool paymentLine = true;  // each registration paid gets a refund payment line ("RB")
};

// How the transfer run of an activity's list pays the selected registrations: one transaction
// and one posting per registration. Every text but the formats is an SQL expression over
// ACTIVITES and the product table (catalogue columns only); an empty one reads as Null.
struct ActivityTransfer {
    QString productTable;  // joined on ACTIVITE_id = Enr; empty: the activity has no such run
    QString amount;        // the amount paid
    QString unpaid;        // the condition of a registration that no earlier run paid
    // The remittance text: `remittance`, " - " and `remittanceDetail`, either alone; the batch
    // label when both are empty.
    QString remittance;
    QString remittanceDetail;
    // The registration's entry line: the charge account, the outside body's supplier account,
    // the analytic code; its label is `entryLabel` with the first names, the name and
    // `entryDetail`.
    QString account, accountLabel, bodyAccount, bodyLabel, analytic;
    QString entryLabel;
    QString entryDetail;
    QString bankLabel;  // the bank line's label, the batch label as %1
    TransferPosting posting;

    bool offered() const { return !productTable.isEmpty(); }
};

// What the accounting shows of a registration: its account, the account's label and its
// wording, columns of `table` (joined on ACTIVITE_id = Enr) or of ACTIVITES when `table` is
// empty. An empty column: the activity shows none.
struct AccountingColumns {
    QString table;
    QString account;
    QString label;
    QString wording;
};

// The activity's item in the module strip of a batch sheet; listed when it has a caption.
struct BatchModuleItem {
    QString caption;
    bool ticked = false;            // as the form opens
    bool tickedOnceLoaded = false;  // ticked once the sheet has loaded
    bool hiddenOnceLoaded = false;  // hidden once the sheet has loaded
    bool read = true;               // the list reads it

    bool listed() const { return !caption.isEmpty(); }
};

// How the transfer statement details the activity's registrations.
enum class TransferStatement {
    None,
    Products,  // refund products, whose ceilings count what was settled by analytic code
    Schemes,   // multi-activity schemes, one ceiling per scheme
};

// What the transfer and direct-debit batch sheets make of the activity.
struct ActivityBatches {
    BatchModuleItem transfers;
    BatchModuleItem directDebits;
    TransferStatement statement = TransferStatement::None;
};

// The tick of an outside body's sheet saying the body offers the activity: its ORGANISMES
// column and caption; an empty key: no tick.
struct BodyFlag {
    QString key;
    QString caption;
};

// Everything that differs by activity code and is data: the registrations carry the code in
// ACTIVITE_table, the seasons in SAISON_table.
// A column of the activity's registrations, or of their detail rows, that holds the key of a
// product row of another table than its own product's: that row is not deleted while in use.
struct ProductReference {
    QString productTable;    // SPECTACLES
    QString column;          // ADULTE_formule1, DETAIL_enr
    bool detailRow = false;  // a column of ACTIVITES_details rather than of ACTIVITES
};

struct ActivityDescriptor {
    QString code;
    QStringList aliases;  // other codes read as this one
    QString caption;      // the label of histories and seasons windows
    QStringList productTables;
    QList<ProductReference> productReferences;
    BalanceSide balance = BalanceSide::Family;
    SeasonCount seasonCount = SeasonCount::Registrations;
    // The council's share counts toward the ceilings by commission code (the product's
    // analytic code 2, the history's commission column).
    bool commissionCeiling = false;
    QList<ActivitySheet> sheets;
    QList<SeasonsWindow> seasons;
    bool hasModule = false;
    ActivityModule module;
    HistoryRecap history;
    StatisticsLine statistics;
    AllocationCandidates allocation;
    ActivityTransfer transfer;
    AccountingColumns accounting;
    ActivityBatches batches;
    BodyFlag bodyFlag;

    // The first sheet's navigator id, which its module's item opens; 0 without a sheet.
    int navigatorId() const;
    // The first seasons window's id; 0 without one.
    int seasonsNavigatorId() const;
    const ActivitySheet* sheet(const QString& form) const;
};

}  // namespace qm::rules
