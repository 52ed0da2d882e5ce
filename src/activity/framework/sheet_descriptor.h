#pragma once

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qm::activity::framework {

// A product table a registration points to: the establishment (ACTIVITE_id), and on sheets with a
// second choice the formula (a show, a tariff) it points to in another column.
struct ProductSource {
    QString table;         // BILLETTERIES
    QString column;        // the registration's column holding the row's Enr: ACTIVITE_id
    QString labelColumn;   // what the registration shows of the row
    QString parentColumn;  // a formula's column pointing to the product (SPECTACLES.BILLETTERIE_id)
    QStringList columns;   // the product columns the sheet reads (label included)
    QString startColumn;   // the product's start date, which picks the season; empty: the
                           // registration date does
    QString analyticColumn;   // second analytic code, for the analytic budget cap
    QString macroColumn;      // the product macro that replaces the council's share
    QString requiredMessage;  // the check's message when none is chosen
    QString caption;          // the sheet item's caption ("Centre culturel :")
    QString yearColumn;       // the reference year of the household it offers (LS_ir); empty
                              // or 0: the year of the registration date
    // A new registration date empties the choice (and the formula chosen under it): it is made
    // again among the products valid at that date.
    bool clearedByNewDate = false;
};

// What a list column shows beyond a plain expression.
enum class ListValue {
    Expression,         // `expression`
    RegistrationMonth,  // the month of the registration date
    MemberName,         // the member's name: always shown, never offered in the chooser
    MemberReference,    // ACTIVITE_matricule under the renamed member-reference caption
    Participants,       // the registration's participants, first names first, in line order
    One,                // 1 on every row: the count the grouped list totals
};

// How the grid shows a list column.
enum class ListFormat { Text, Date, Month, Count, Amount };

// One column of the activity's list: between the member columns and the totals, or, for a list
// of its own columns (SheetDescriptor::ownListColumns), the whole list before the totals.
struct ListColumnSpec {
    ListColumnSpec() = default;
    ListColumnSpec(QString caption, QString expression, QChar type = u'A',
                   QString group = QString::fromUtf8("ColonnesActivité"),
                   bool separatorAfter = false)
        : caption(std::move(caption)),
          expression(std::move(expression)),
          type(type),
          group(std::move(group)),
          separatorAfter(separatorAfter) {}

    QString caption;
    QString expression;  // a catalogue column, qualified where joins need it
    QChar type = u'A';   // 'A' text, 'D' date, 'N' number
    // The chooser's sub-menu of the column (ColonnesActivité, ColonnesParamétrage,
    // ColonnesCompta, ColonnesCoût); lists of their own columns offer them all in one menu.
    QString group = QString::fromUtf8("ColonnesActivité");
    bool separatorAfter = false;
    ListValue value = ListValue::Expression;
    ListFormat format = ListFormat::Text;
    // Read from the detail rows of the list's toggle: `expression` while it is ticked, this
    // otherwise (one row per registration).
    QString withoutDetail;
};

// A column of a list of its own columns (SheetDescriptor::ownListColumns).
inline ListColumnSpec ownListColumn(const char* caption, const char* expression, QChar type = u'A',
                                    ListFormat format = ListFormat::Text,
                                    ListValue value = ListValue::Expression,
                                    const char* withoutDetail = "") {
    ListColumnSpec c;
    c.caption = QString::fromUtf8(caption);
    c.expression = QString::fromUtf8(expression);
    c.type = type;
    c.format = format;
    c.value = value;
    c.withoutDetail = QString::fromUtf8(withoutDetail);
    return c;
}

// A tick of the list's main bar that lists the registration's detail rows, one list row each,
// and hides the registration's sums, which the rows would repeat.
struct ListDetailToggle {
    QString key;  // empty: none
    QString caption;
    QString tooltip;
    QString join;         // appended to the list's joins while ticked
    QStringList columns;  // the chooser entries ticked and unticked with it
};

// A field of the merge data file: its name on the first line and the expression it reads.
struct MergeField {
    enum class Source {
        Column,       // the expression, a catalogue column of the list's joins
        Participant,  // a participant's first names, a space and name: one line per participant
    };
    QString name;
    QString expression;
    Source source = Source::Column;
};

// A row of the registration data on a statement: a caption and what it prints.
struct StatementRow {
    enum class Kind {
        Text,           // the expression's value as text
        Date,           // a date column, "dd/MM/yyyy"
        CouncilRate,    // the council's rate from the macro "isCoefCE", when the switch is on
        Beneficiaries,  // the ticked participants' first names and names, comma-separated
    };
    QString caption;
    QString expression;  // a catalogue column of the statement's joins; none for the rate
    Kind kind = Kind::Text;
};

// The progress shown while the statement k of n is read: (k - 1) x 100 / n plus the statement's
// share 100 / n divided by the step's number, after each part; 0 shows nothing there. The end of
// each statement, found or not, shows k x 100 / n.
struct StatementProgress {
    int query = 10;  // before the registration is read
    int title = 9;
    int headline = 8;
    int rows = 7;  // the member's reference and the registration data
    int address = 6;
    int recap = 5;
    int participants = 4;
    int details = 0;
    int costs = 2;
};

// What a registration's statement prints beyond the shared blocks (member, address,
// participants, costs, payments).
struct StatementSpec {
    QString headlineDate;   // the date opening the line under the title (a show's date)
    QString headlineLabel;  // what follows it (the show's label)
    QList<StatementRow> rows;
    QString rateSwitch;  // OPTIONS column that prints the council's rate row
    QString recapCodes;  // the codes the member's recap sums, comma-separated
    QString recapTitle;  // the recap's heading
    // A season headline instead of the dated one: the label, " Saison ", the years of
    // headlineDate and of seasonEnd ("2024/2025"), and `subtitle` on a line of its own.
    QString seasonEnd;
    QString subtitle;
    // The header's state of a cancelled registration.
    QString cancelledState = QStringLiteral("Annulation");
    // The detail lines under a heading of their own ("Spectacles"), numbered where they open
    // with a date, with their unit price; the costs then list their amounts that are not 0.
    // Empty: the lines with their counts and amounts under "Coût activité".
    QString detailsHeading;
    // Where the headline, the title and the section headings stand on the page.
    Qt::Alignment titleAlignment = Qt::AlignHCenter;
    int topMargin = 1440;  // twips
    StatementProgress progress;
};

// How the recap beside the sheet reads where activities differ.
struct RecapSpec {
    enum class Costs {
        Lines,     // each tariff line's label, then its count, unit price and amount
        Numbered,  // under `costsCaption`, "01 - <label> = <amount>" a line, when there are any
        Price,     // "<costsCaption> = <total>" and the share, only when the total is not 0
    };
    bool countsThisOne = false;  // the counts add 1: the registration on screen
    bool needsSeason = false;    // the rows after the season's only once a season covers it
    Costs costs = Costs::Lines;
    QString costsCaption;
    // The family's cost between brackets, then what the family owes (nothing once refused or
    // cancelled), both a level up.
    bool amountDue = false;
};

// Who the participants of a registration are.
enum class ParticipantSource {
    Household,   // the member, the spouse and the children of the reference year
    MemberOnly,  // the member alone, always ticked
    OnePerson,   // one person of the household: ticking a row unticks the others
};

// How the payments page reads. Payments: the family pays (deposit, payments 1 to 9, refunds 1 to
// 3). Refunds: the council refunds the member (refunds "RB" to "RB9", their cancellations on the
// payment keys, no deposit); the balance and the till read from the council's side, a line's
// quick fill is dated at the registration and a refund's piece number is proposed.
enum class PaymentStyle { Payments, Refunds };

// A read-only value of the product (or formula) row on the registration page: a row under the
// member, or folded under " Plus d'informations..." beside the product.
struct ProductInfo {
    enum class Format { Text, Date, Currency, Percent };
    QString key;  // the item's key
    QString caption;
    QString column;  // a column of the product row (of the formula row when `formula`)
    Format format = Format::Text;
    bool formula = false;
    bool folded = true;
    int level = 0;  // under the fold: its depth below the heading (0 is right under it)
    // Shown only while it has a value. A row without a column gathers the rows under it and
    // shows while one of them has a value.
    bool hideEmpty = false;
    // A price of 0 is a price: it shows as "0,00 €" (a ceiling of 0, no ceiling, shows nothing).
    bool showZero = false;
};

// A figure of the seats shown under the product (and formula): the rules give its value by key
// (SheetRules::seats).
struct SeatRow {
    QString key;
    QString caption;
};

// A value the registration page carries and never shows: a column of the product row, or else
// what the registration knows under that key (its year, season, ceilings, the member and the
// product it was loaded with).
struct CarriedValue {
    QString key;
    int level = 1;
    QString productColumn;
};

// The state of a new registration: from the state item, or accepted at once.
enum class StatePolicy { FromItem, ForcedAccepted };

// The group of rows the rules offer to tick beside the product (SheetRules::optionRows), on the
// sheet as "<key><n>" under the caption; none when the key is empty.
struct OptionGroup {
    QString key;  // BILLETTERIE_ligne
    QString caption;
};

// A value of the activity's own on the sheet, under the participants, kept in
// Registration::extra under its column (which extraColumns lists).
struct SheetField {
    enum class Kind {
        Text,      // as typed
        Amount,    // typed as an amount or a short sum ("100+20"), kept to the cent
        Recorded,  // typed, or taken from the values the activity's registrations already hold
    };
    QString column;
    QString caption;
    Kind kind = Kind::Text;
};

// What the shared sheet needs to know of an activity beyond its registry entry: all data. A
// difference between activities that is no field here is a hook of SheetRules.
struct SheetDescriptor {
    QString code;          // ACTIVITE_table
    QString seasonCode;    // SAISON_table of its seasons; the code when empty
    QString caption;       // the form caption, also the VBA row and the merge list's name
    QString tillCode;      // CAISSE_table of its till lines; the code when empty
    QString countCaption;  // what the recap's counts count ("Nombre de tickets déjà achetés")
    RecapSpec recap;
    // Asked before an edit with changes is dropped.
    QString saveQuestion =
        QString::fromUtf8("Voulez-vous enregistrer les modifications apportées ?");
    ProductSource product;
    bool hasFormula = false;
    ProductSource formula;
    ParticipantSource participants = ParticipantSource::Household;
    int participantRows = 12;  // household rows the sheet shows
    bool ticketCounts = true;  // each participant row takes a ticket count
    // The caption of each participant row's subscriber box (AD_adherent), which the rules tick
    // (Participant::subscriber); empty: the rows have none.
    QString subscriberCaption;
    QList<SeatRow> seatRows;
    // At the top of the registration page, in order.
    QList<CarriedValue> carriedValues;
    OptionGroup options;
    QList<SheetField> fields;
    bool cancellationGroup = true;
    StatePolicy statePolicy = StatePolicy::FromItem;
    PaymentStyle paymentStyle = PaymentStyle::Payments;
    QList<ProductInfo> productInfo;
    // ACTIVITES columns of its own the activity keeps in Registration::extra, loaded with it. A
    // ProductInfo key listed here is the product's value the registration keeps (the rate it
    // was priced at): copied from the product each time it is loaded.
    QStringList extraColumns;
    QList<ListColumnSpec> listColumns;
    // The list is listColumns alone, then the totals, with one flat column chooser; otherwise
    // the shared member and registration columns surround them, in grouped sub-menus.
    bool ownListColumns = false;
    ListDetailToggle listDetail;
    // The list column whose tick offers the participants list of the selected registration's
    // formula (a show); empty: the activity has none.
    QString participantsListColumn;
    QList<MergeField> mergeFields;
    StatementSpec statement;
    // Joins of the list, the statement and the merge after ACTIVITES, OD, product and formula.
    QString extraJoins;

    QString seasonTable() const { return seasonCode.isEmpty() ? code : seasonCode; }
    QString till() const { return tillCode.isEmpty() ? code : tillCode; }
};

}  // namespace qm::activity::framework
