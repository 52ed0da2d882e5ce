#include <gtest/gtest.h>

#include "core/french_format.h"
#include "core/services/macro_runner.h"
#include "member_fixture.h"
#include "members/member_columns.h"
#include "members/member_list_query.h"
#include "members/member_macros.h"

using namespace qm::members;
using namespace qm::members::MemberColumnIndex;
using qm::test::insertRow;

namespace {

class MemberList : public qm::test::MembersDb {
protected:
    void SetUp() override {
        MembersDb::SetUp();
        if (IsSkipped())
            return;
        columns = memberColumns(settings);
        member("A1", {{"OD_nom", "DUPONT"},
                      {"OD_prenoms", "Jean"},
                      {"OD_date_naissance", QDate(1980, 12, 31)}});
        member("A2", {{"OD_nom", "DU_PONT"}, {"OD_prenoms", "Marc"}});
        member("A3", {{"OD_nom", "DURAND"}, {"OD_sortie_date", QDate(2024, 1, 1)}});
        member("A4", {{"OD_nom", "O\"NEIL"}, {"OD_exterieur", true}});
        for (const char* first : {"Léa", "Tom", "Zoé"})
            insertRow(conn(), "ENFANTS",
                      {{"ENFANT_matricule", "A1"},
                       {"ENFANT_annee", 2024},
                       {"ENFANT_nom", "DUPONT"},
                       {"ENFANT_prenoms", first}});
        insertRow(conn(), "ENFANTS",
                  {{"ENFANT_matricule", "A2"},
                   {"ENFANT_annee", 2023},
                   {"ENFANT_nom", "DU_PONT"},
                   {"ENFANT_prenoms", "Old"}});
        insertRow(conn(), "REVENUS",
                  {{"REVENU_matricule", "A1"},
                   {"REVENU_annee", 2024},
                   {"REVENU_imposable", qm::test::euros(24000)}});
        insertRow(conn(), "ACTIVITES",
                  {{"ACTIVITE_matricule", "a1"},
                   {"ACTIVITE_date_debut", QDate(2024, 2, 1)},
                   {"TOTAL_ce", qm::test::euros(12.5)}});
        insertRow(conn(), "ACTIVITES",
                  {{"ACTIVITE_matricule", "A1"},
                   {"ACTIVITE_date_debut", QDate(2023, 2, 1)},
                   {"TOTAL_ce", qm::test::euros(99)}});
        request.periodStart = QDate(2024, 1, 1);
        request.statuses = {"actifs"};
        request.searchColumn = "Nom";
        request.activitiesFrom = QDate(2024, 1, 1);
        request.activitiesTo = QDate(2024, 12, 31);
    }
    MemberListResult run(qm::core::MacroRunner* macros = nullptr) {
        return queryMemberList(conn(), clock, settings, columns, request, macros, &messages);
    }
    QStringList names(const MemberListResult& r) {
        QStringList out;
        for (int row = 0; row < r.load.data.rowCount(); ++row) out << r.load.data.textAt(row, Name);
        out.sort();
        return out;
    }
    QList<MemberColumn> columns;
    MemberListRequest request;
};
QM_ON_EVERY_ENGINE(MemberList);

TEST_P(MemberList, StatesSearchAndHostileText) {
    EXPECT_EQ(names(run()), (QStringList{"DUPONT", "DU_PONT"}));
    request.statuses = {"sortis"};
    EXPECT_EQ(names(run()), QStringList{"DURAND"});
    request.statuses = {};  // "tous"
    EXPECT_EQ(run().load.records(), 4);

    const struct {
        const char* text;
        QStringList found;
    } searches[] = {
        {"du", {"DUPONT", "DURAND", "DU_PONT"}},
        {"DU_", {"DU_PONT"}},  // "_" is a plain character, not any one
        {"%", {}},             // nor "%" any text
        {"O\"", {"O\"NEIL"}},
        {"x' OR '1'='1", {}},
        {"'; DELETE FROM OD; --", {}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.text);
        request.searchText = QString::fromUtf8(s.text);
        const MemberListResult r = run();
        EXPECT_TRUE(r.load.ok);
        EXPECT_EQ(names(r), s.found);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM OD"), 4);

    // A column that is not shown finds nothing; the search by number reads the number column.
    request.searchColumn = "Commune";
    request.searchText = "P";
    EXPECT_EQ(run().load.records(), 0);
    request.searchColumn = settings.numberCaption;
    request.searchText = "a2";
    EXPECT_EQ(names(run()), QStringList{"DU_PONT"});

    // The search required by the settings: nothing until a text is typed.
    settings.searchRequired = true;
    request.searchText = "";
    EXPECT_EQ(run().load.records(), 0);
}

TEST_P(MemberList, JoinsAgeAndParticipationAtThePeriodStart) {
    request.shown = {Child, Age, Participation, 48, Spouse};
    MemberListResult r = run();
    ASSERT_TRUE(r.load.ok);
    EXPECT_EQ(r.referenceYear, "2024");
    const auto& data = r.load.data;
    // Three rows for the three children of 2024; the child of 2023 is not the member's now.
    int a1 = 0, a2 = 0;
    for (int row = 0; row < data.rowCount(); ++row) {
        const QString m = data.textAt(row, Number);
        if (m == "A1") {
            ++a1;
            EXPECT_EQ(data.integerAt(row, Age), 44);  // 2024 - 1980, not the completed 43
            EXPECT_EQ(data.moneyAt(row, Participation), qm::core::Money::fromCents(1250));
            EXPECT_EQ(data.moneyAt(row, 48), qm::core::Money::fromUnits(24000));
            EXPECT_TRUE(data.isNull(row, Spouse));
        } else {
            ++a2;
            EXPECT_TRUE(data.isNull(row, Child));
            EXPECT_TRUE(data.isNull(row, Age));
            EXPECT_EQ(data.moneyAt(row, Participation), qm::core::Money());
        }
    }
    EXPECT_EQ(a1, 3);
    EXPECT_EQ(a2, 1);

    // Without a reference year the list still loads, the family columns empty.
    request.periodStart = QDate(2020, 1, 1);
    request.statuses = {};
    r = run();
    EXPECT_TRUE(r.load.ok);
    EXPECT_EQ(r.referenceYear, "");
    EXPECT_EQ(r.load.records(), 4);
    EXPECT_EQ(messages.count(), 0);

    // A period start that is no date runs nothing.
    request.periodStart = QDate();
    EXPECT_FALSE(run().ran);
}

TEST_P(MemberList, FilterBySelection) {
    request.statuses = {};
    request.shown = {30, Age};
    request.filter.active = true;
    request.filter.column = 30;  // "Code postal", empty for everyone: keeps the Null ones
    EXPECT_EQ(run().load.records(), 4);
    request.filter.value = "75001";
    EXPECT_EQ(run().load.records(), 0);
    request.filter.column = Age;
    request.filter.value = 44;
    EXPECT_EQ(names(run()), QStringList{"DUPONT"});
}

TEST_P(MemberList, MacroColumns) {
    qm::core::FakeMacroRunner macros;
    // An extra column filled by its procedure over the rows, by reference.
    macros.on("Fonctions", "Colonne1", [](QVariantList& args) {
        QVariantList records = args[0].toList();
        const int column = args[1].toInt(), numberColumn = args[2].toInt();
        for (QVariant& r : records) {
            QVariantList record = r.toList();
            record[column] = "X" + record[numberColumn].toString();
            r = record;
        }
        args[0] = records;
        return qm::core::MacroResult{true, {}, {}};
    });
    macros.on("Fonctions", "coef", [](QVariantList& args) {
        if (args[0].toString() == "A2")
            return qm::core::MacroResult{false, {}, "erreur"};
        return qm::core::MacroResult{true, 0.25, {}};
    });
    columns[Extra1].caption = "Catégorie CE";
    request.extraMacros[0] = "Colonne1";
    request.shown = {Subsidy};
    settings.coef1 = true;
    settings.coef1Macro = "coef";
    MemberListResult r = run(&macros);
    fillMacroListColumns(r.load.data, &macros, settings, request.periodStart, true, false);
    const auto& data = r.load.data;
    ASSERT_EQ(data.rowCount(), 2);
    for (int row = 0; row < data.rowCount(); ++row) {
        const QString m = data.textAt(row, Number);
        EXPECT_EQ(data.textAt(row, Extra1), "X" + m);
        EXPECT_EQ(data.realAt(row, Subsidy), m == "A1" ? 0.25 : 0.0);
    }
    const QDate d(2024, 1, 1);
    EXPECT_EQ(macros.calls().back().args, (QVariantList{"A2", "01/01/2024"}));

    // The member's own values: the failing quotient and the specific line's module and name.
    macros.fails("Fonctions", "qf", "division");
    macros.returns("Perso", "Ligne", "Reste 3 sorties");
    settings.familyQuotient = true;
    settings.familyQuotientMacro = "qf";
    settings.specific = true;
    settings.specificMacro = "Perso Ligne";
    EntitlementValues v = entitlementValues(&macros, settings, "A1", d);
    EXPECT_TRUE(v.showCoef1);
    EXPECT_EQ(v.quotient, "Erreur dans la formule");
    EXPECT_EQ(v.specific, "Reste 3 sorties");
    settings.specificMacro = "Perso  Ligne";  // two blanks: no procedure
    v = entitlementValues(&macros, settings, "", d);
    EXPECT_FALSE(v.showSpecific);
    EXPECT_FALSE(v.showQuotient);
    EXPECT_EQ(v.coef1, qm::core::formatPercent(0.0));  // a new member: 0 without a call

    // The income button: progress 3, 37, 70 for three members, the empty number skipped.
    QList<int> steps;
    EXPECT_EQ(
        runIncomeMacro(&macros, "taux", {"A1", "", "A2"}, d, "2024", [&](int p) { steps << p; }),
        2);
    EXPECT_EQ(steps, (QList<int>{3, 37, 70}));
    EXPECT_EQ(runIncomeMacro(&macros, "taux", {"A1"}, d, ""), 0);
}

}  // namespace
