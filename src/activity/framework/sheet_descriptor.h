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
};

// One column of the activity's list, between the member columns and the totals.
struct ListColumnSpec {
    QString caption;
    QString expression;  // a catalogue column, qualified where joins need it
    QChar type = u'A';   // 'A' text, 'D' date, 'N' number
};

// A field of the merge data file: its name on the first line and the expression it reads.
struct MergeField {
    QString name;
    QString expression;  // a catalogue column of the list's joins
};

// A row of the registration data on a statement: a caption and what it prints.
struct StatementRow {
    enum class Kind {
        Text,         // the expression's value as text
        Date,         // a date column, "dd/MM/yyyy"
        CouncilRate,  // the council's rate from the macro "isCoefCE", when the switch is on
    };
    QString caption;
    QString expression;  // a catalogue column of the statement's joins; none for the rate
    Kind kind = Kind::Text;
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
};

// Who the participants of a registration are.
enum class ParticipantSource {
    Household,   // the member, the spouse and the children of the reference year
    MemberOnly,  // the member alone, always ticked
    OnePerson,   // one person of the household: ticking a row unticks the others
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
    ProductSource product;
    bool hasFormula = false;
    ProductSource formula;
    ParticipantSource participants = ParticipantSource::Household;
    int participantRows = 12;  // household rows the sheet shows
    bool ticketCounts = true;  // each participant row takes a ticket count
    OptionGroup options;
    QList<SheetField> fields;
    bool cancellationGroup = true;
    StatePolicy statePolicy = StatePolicy::FromItem;
    // ACTIVITES columns of its own the activity keeps in Registration::extra, loaded with it.
    QStringList extraColumns;
    QList<ListColumnSpec> listColumns;
    QList<MergeField> mergeFields;
    StatementSpec statement;
    // Joins of the list, the statement and the merge after ACTIVITES, OD, product and formula.
    QString extraJoins;

    QString seasonTable() const { return seasonCode.isEmpty() ? code : seasonCode; }
    QString till() const { return tillCode.isEmpty() ? code : tillCode; }
};

}  // namespace qm::activity::framework
