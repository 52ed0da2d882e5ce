// The member query: criteria to rows, households, ages, extra columns, free conditions.

#include <QSet>

#include "core/services/macro_runner.h"
#include "member_fixture.h"
#include "members/queries/free_conditions.h"
#include "members/queries/member_query.h"
#include "ui/model/panel/panel.h"

namespace qm::test {
namespace {

using members::queries::CriteriaPanel;
using Status = members::queries::MemberQueryResult::Status;

class MemberQueryDb : public MembersDb {
protected:
    void SetUp() override {
        MembersDb::SetUp();
        if (IsSkipped())
            return;
        for (int p = 0; p < 3; ++p) {
            panels[p] = std::make_unique<ui::Panel>();
            members::queries::buildCriteriaPanel(*panels[p], CriteriaPanel(p));
            input.panels[p] = panels[p].get();
        }
        // "Tous": the status options play no part unless a test says so.
        panels[0]->setChecked(QStringLiteral("actifs"), false);
        panels[0]->setChecked(QStringLiteral("tous"), true);
        columns = members::queries::buildResultColumns(settings, {}, false);
        member("M1", {{"OD_nom", "DUPONT"},
                      {"OD_prenoms", "Jean"},
                      {"OD_genre", 1},
                      {"OD_etage", "2_B"},
                      {"OD_date_naissance", QDate(2010, 3, 15)},
                      {"OD_mutuelle_nombre", 0}});
        member("M2", {{"OD_nom", "ALBERT"},
                      {"OD_prenoms", "Zoé"},
                      {"OD_genre", 2},
                      {"OD_etage", "2B"},
                      {"OD_date_naissance", QDate(2010, 3, 16)},
                      {"OD_mutuelle_nombre", 3},
                      {"OD_enfants", 1}});
        member("M3", {{"OD_nom", "DURAND"},
                      {"OD_prenoms", "O'Neil \"Al\""},
                      {"OD_genre", 1},
                      {"OD_date_naissance", QDate(2012, 2, 29)}});
        insertRow(conn(), "CONJOINTS_situation",
                  {{"SITUATION_id", 3}, {"SITUATION_libelle", "Cadre"}});
        insertRow(conn(), "CONJOINTS_situation",
                  {{"SITUATION_id", 5}, {"SITUATION_libelle", "Sans"}});
        insertRow(conn(), "CONJOINTS",
                  {{"CONJOINT_matricule", "M1"},
                   {"CONJOINT_annee", 2024},
                   {"CONJOINT_nom", "DUPONT"},
                   {"CONJOINT_prenoms", "Anne"},
                   {"CONJOINT_genre", 2},
                   {"CONJOINT_situation", 3}});
        insertRow(conn(), "CONJOINTS",
                  {{"CONJOINT_matricule", "M2"},
                   {"CONJOINT_annee", 2023},
                   {"CONJOINT_nom", "ALBERT"},
                   {"CONJOINT_prenoms", "Old"}});
        for (auto [first, born] :
             {std::pair{"Zacharie", QDate(2014, 1, 1)}, std::pair{"Alice", QDate(2012, 1, 1)},
              std::pair{"Marc", QDate(2016, 1, 1)}})
            insertRow(conn(), "ENFANTS",
                      {{"ENFANT_matricule", "M1"},
                       {"ENFANT_annee", 2024},
                       {"ENFANT_nom", "DUPONT"},
                       {"ENFANT_prenoms", first},
                       {"ENFANT_genre", 1},
                       {"ENFANT_date_naissance", born}});
    }

    members::queries::MemberQueryResult run(members::queries::MemberQueryRequest request = {}) {
        if (request.extractionDateText.isEmpty())
            request.extractionDateText = QStringLiteral("15/03/2024");
        return members::queries::runMemberQuery(conn(), clock, columns, input, request, &macros,
                                                &messages);
    }
    // The member numbers of the members' part, in order.
    QStringList numbers(const members::queries::MemberQueryResult& r) {
        QStringList out;
        const int c = r.data.columnIndex(settings.numberCaption);
        for (int i = 0; i < r.data.rowCount(); ++i) out << r.data.displayText(i, c).trimmed();
        return out;
    }
    ui::Panel& panel(int p) { return *panels[p]; }
    void criterion(int p, const char* heading,
                   std::initializer_list<std::pair<const char*, const char*>> boxes) {
        panel(p).setChecked(QString::fromUtf8(heading), true);
        for (auto [k, v] : boxes) panel(p).setValue(QString::fromUtf8(k), QString::fromUtf8(v));
    }

    std::unique_ptr<ui::Panel> panels[3];
    members::queries::ConditionsInput input;
    members::queries::ResultColumns columns;
    core::FakeMacroRunner macros;
};

TEST_P(MemberQueryDb, HouseholdsStayTogetherInNameOrder) {
    members::queries::MemberQueryRequest request;
    request.spouses = request.children = true;
    const auto r = run(request);
    ASSERT_EQ(r.status, Status::Loaded);
    const int name = r.data.columnIndex("Nom et Prénoms");
    const int type = r.data.columnIndex("Type");
    QStringList lines;
    for (int i = 0; i < r.data.rowCount(); ++i)
        lines << r.data.displayText(i, type).trimmed() + ":" + r.data.displayText(i, name);
    // The spouse of another reference year never shows; children by name after the spouse.
    EXPECT_EQ(lines, QStringList({":ALBERT Zoé", ":DUPONT Jean", "C:DUPONT Anne", "E:DUPONT Alice",
                                  "E:DUPONT Marc", "E:DUPONT Zacharie", ":DURAND O'Neil \"Al\""}));
}

TEST_P(MemberQueryDb, CriteriaSelectTheirMembers) {
    struct Case {
        int panel;
        const char* heading;
        std::vector<std::pair<const char*, const char*>> boxes;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {0, "nom", {{"nom1", "du"}}, {"M1", "M3"}},
        {0, "nom", {{"nom1", "AL"}, {"nom2", "DURA"}}, {"M2", "M3"}},
        {0, "nom", {{"nom1", "%"}}, {}},
        {0, "etage", {{"etage1", "_"}}, {"M1"}},
        {0, "genre", {{"genre2", "Madame"}}, {"M2"}},
        {0, "genre", {{"genre1", "Mademoiselle"}}, {"M2", "M1", "M3"}},
        {0, "prenoms", {{"prenoms1", "o'neil \"al\""}}, {"M3"}},
        {0, "naissance", {{"naissance1", "16/03/2010"}, {"naissance2", "31/12/2011"}}, {"M2"}},
        {0, "naissance", {{"naissance1", "pas une date"}, {"naissance2", "15/03/2010"}}, {"M1"}},
        {0, "mutuelle_adherent", {{"mutuelle_adherent1", "0"}}, {"M1", "M3"}},
        {0, "mutuelle_adherent", {{"mutuelle_adherent1", "2"}}, {"M2"}},
        {0, "matricule", {{"matricule1", "'); DELETE FROM OD;--"}}, {}},
        {1, "situation_prof", {}, {"M1"}},
        {2, "nombre", {{"nombre1", "2"}}, {"M1"}},
        {2, "nombre", {{"nombre1", "0"}}, {"M2", "M3"}},
        {2, "nombre", {{"nombre2", "1"}}, {"M2", "M3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.heading) + " " + (c.boxes.empty() ? "" : c.boxes[0].second));
        for (int p = 0; p < 3; ++p)
            members::queries::buildCriteriaPanel(panel(p), CriteriaPanel(p));
        panel(0).setChecked("actifs", false);
        panel(0).setChecked("tous", true);
        panel(c.panel).setChecked(QString::fromUtf8(c.heading), true);
        for (auto [k, v] : c.boxes)
            panel(c.panel).setValue(QString::fromUtf8(k), QString::fromUtf8(v));
        if (std::string(c.heading) == "situation_prof") {
            panel(1).setValue("situation_prof1", "Cadre");
            panel(1).item("situation_prof1")->setTag("3");
            panel(1).setValue("situation_prof2", "Sans");
            panel(1).item("situation_prof2")->setTag("5");
        }
        messages.clear();
        const auto r = run();
        EXPECT_EQ(numbers(r), c.expected);
        EXPECT_EQ(r.status, c.expected.isEmpty() ? Status::Empty : Status::Loaded);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM OD"), 3);
}

TEST_P(MemberQueryDb, OnlyTickedCriteriaCount) {
    // A first name typed under the children's "Prénoms" while only "ouinon" is ticked.
    panel(2).setChecked("ouinon", true);
    panel(2).setValue("prenoms1", "Nobody");
    EXPECT_EQ(numbers(run()).size(), 3);
    panel(2).setChecked("nombre", true);
    EXPECT_EQ(numbers(run()), QStringList({"M2"}));
}

TEST_P(MemberQueryDb, AgesAtTheExtractionDate) {
    struct Case {
        const char* date;
        bool inYear;
        int m1, m2, m3;  // born 15/03/2010, 16/03/2010, 29/02/2012
    };
    for (const Case& c :
         {Case{"15/03/2024", false, 14, 13, 12}, Case{"15/03/2024", true, 14, 14, 12},
          Case{"28/02/2023", false, 12, 12, 10}, Case{"28/02/2023", true, 13, 13, 11}}) {
        if (QString(c.date).endsWith("2023"))
            period(2023, {2022, 9, 1}, {2023, 8, 31});
        members::queries::MemberQueryRequest request;
        request.extractionDateText = c.date;
        request.ageInYear = c.inYear;
        const auto r = run(request);
        ASSERT_EQ(r.status, Status::Loaded) << c.date;
        const int age = r.data.columnIndex("Age");
        EXPECT_EQ(r.data.value(0, age).toInt(), c.m2) << c.date << c.inYear;
        EXPECT_EQ(r.data.value(1, age).toInt(), c.m1) << c.date << c.inYear;
        EXPECT_EQ(r.data.value(2, age).toInt(), c.m3) << c.date << c.inYear;
        conn().exec("DELETE FROM REFERENCES_ir WHERE REFERENCE_annee = 2023");
    }
}

TEST_P(MemberQueryDb, RefusesBadDatesBeforeAnyQuery) {
    members::queries::MemberQueryRequest request;
    request.extractionDateText = "31/02/2024";
    EXPECT_EQ(run(request).status, Status::DateRefused);
    EXPECT_EQ(messages.lastText(), "La date est erronée !");
    request.extractionDateText = "01/01/2001";
    EXPECT_EQ(run(request).status, Status::NoReferenceYear);
    EXPECT_TRUE(messages.lastText().contains("01/01/2001"));
    request.extractionDateText = "15/03/2024";
    request.members = false;
    EXPECT_EQ(run(request).status, Status::Empty);
    EXPECT_EQ(messages.lastText(), "La requête ne peut afficher aucune information !");
}

TEST_P(MemberQueryDb, ExtraColumnTakesOnlyItsColumnFromAnIntactBlock) {
    members::ExtraListSetup setup;
    setup.columns[0] = {"Quotient", "#,##0", "calcQ", u'N'};
    setup.columns[1] = {"Casse", "", "breaks", u'A'};
    columns = members::queries::buildResultColumns(settings, setup, false);
    macros.on("Fonctions", "calcQ", [](QVariantList& args) {
        QVariantList block = args[0].toList();
        QVariantList col = block[14].toList();
        for (int i = 0; i < col.size(); ++i) col[i] = 100 + i;
        block[14] = col;
        block[0] = QVariantList{};  // other columns are not taken back
        args[0] = block;
        return core::MacroResult{true, {}, {}};
    });
    macros.on("Fonctions", "breaks", [](QVariantList& args) {
        args[0] = QVariantList{1, 2};
        return core::MacroResult{true, {}, {}};
    });
    members::queries::MemberQueryRequest request;
    request.tickedColumns = {"Quotient", "Casse"};
    auto r = run(request);
    ASSERT_EQ(r.status, Status::Loaded);
    const int q = r.data.columnIndex("Quotient");
    EXPECT_EQ(r.data.value(0, q).toInt(), 100);
    EXPECT_EQ(r.data.value(2, q).toInt(), 102);
    EXPECT_EQ(r.data.displayText(0, r.data.columnIndex("Nom et Prénoms")), "ALBERT Zoé");
    EXPECT_TRUE(r.data.isNull(0, r.data.columnIndex("Casse")));
    EXPECT_FALSE(r.hiddenKeys.contains("Quotient"));
    EXPECT_TRUE(r.hiddenKeys.contains("#3"));
    // Not ticked: the macro does not run and the column hides.
    request.tickedColumns.clear();
    const int before = macros.callCount("Fonctions", "calcQ");
    r = run(request);
    EXPECT_EQ(macros.callCount("Fonctions", "calcQ"), before);
    EXPECT_TRUE(r.hiddenKeys.contains("Quotient"));
}

TEST_P(MemberQueryDb, FreeConditionsNarrowEveryPart) {
    members::queries::FreeConditionsModel model;
    model.applyFieldChoice(1, "OD_genre");
    model.row(1).value = "+1";
    model.applyFieldChoice(2, "CONJOINT_prenoms");
    model.row(2).conjunction = "Ou";
    model.row(2).value = "Anne";
    const auto built = model.build();
    ASSERT_TRUE(built.accepted);
    members::queries::MemberQueryRequest request;
    request.freeConditions = built.conditions;
    request.spouses = true;
    const auto r = run(request);
    EXPECT_EQ(numbers(r), QStringList({"M1", "M1", "M3"}));
}

QM_ON_EVERY_ENGINE(MemberQueryDb);

TEST(FreeConditions, RowsCombineLeftToRightWithBoundValues) {
    members::queries::FreeConditionsModel m;
    EXPECT_TRUE(m.build().conditions.isEmpty());  // OK without a complete row clears them
    m.applyFieldChoice(1, "OD_genre");
    m.row(1).value = "+1";
    EXPECT_EQ(m.build().conditions.sql, "(OD_genre = ?)");
    EXPECT_TRUE(m.row(2).enabled);
    EXPECT_EQ(m.row(2).conjunction, "Et");
    m.applyFieldChoice(2, "CONJOINT_nom");
    m.row(2).comparison = "est vide";
    m.row(2).value = "ignored";
    m.applyFieldChoice(3, "OD_date_naissance");
    m.row(3).conjunction = "Ou";
    m.row(3).comparison = "est supérieur ou égal à";
    m.row(3).value = "25/12/1980";
    const auto out = m.build();
    EXPECT_EQ(out.conditions.sql,
              "((OD_genre = ? AND CONJOINT_nom IS NULL) OR OD_date_naissance >= ?)");
    EXPECT_EQ(out.conditions.binds, QVariantList({qint64(1), QDate(1980, 12, 25)}));
    // Errors name the row; nothing is built.
    m.row(3).value = "25/13/1980";
    EXPECT_FALSE(m.build().accepted);
    EXPECT_EQ(m.build().errorRow, 3);
    m.row(3).value = "25/12/1980";
    m.row(1).value = "+1); DELETE FROM OD;--";
    EXPECT_EQ(m.build().errorRow, 1);
    m.row(1).value = "Madame";  // a text value is bound as it is
    EXPECT_EQ(m.build().conditions.binds.first(), QVariant("Madame"));
}

TEST(FreeConditions, NoneRemovesTheLastRow) {
    members::queries::FreeConditionsModel m;
    for (int n = 1; n <= 3; ++n) m.applyFieldChoice(n, "OD_nom");
    EXPECT_TRUE(m.row(4).enabled);
    m.applyFieldChoice(3, "(aucun)");
    EXPECT_FALSE(m.row(4).enabled);
    EXPECT_TRUE(m.row(3).field.isEmpty());
    EXPECT_TRUE(m.row(3).enabled);
    m.applyFieldChoice(20, "OD_nom");  // the last row opens nothing
    m.clearAll();
    EXPECT_TRUE(m.row(2).enabled);
    EXPECT_TRUE(m.build().conditions.isEmpty());
    EXPECT_FALSE(m.listEntries("champ").contains("ce"));
    EXPECT_FALSE(m.listEntries("champ").contains("REVENU_famille"));
}

}  // namespace
}  // namespace qm::test
