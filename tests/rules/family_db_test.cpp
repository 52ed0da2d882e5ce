#include "rules/family.h"

#include <gtest/gtest.h>

#include "core/services/clock.h"
#include "core/services/macro_runner.h"
#include "db_rows.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::test::insertRow;
using qm::test::Row;

namespace {

class Family : public qm::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        // 2024 runs from 1 September 2023; its income-tax period covers 2024.
        period(2024, {2023, 9, 1}, {2024, 8, 31}, {2024, 1, 1}, {2024, 12, 31});
        period(2025, {2024, 9, 1}, {}, {}, {});
        insertRow(conn(), "OD", {{"OD_matricule", "M1"}});
        income("M1", 2024, "T2", true);
        income("M1", 2025, "T3", false);
    }
    void period(int year, QDate from, QDate to, QDate irFrom, QDate irTo) {
        auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
        insertRow(conn(), "REFERENCES_ir",
                  {{"REFERENCE_annee", year},
                   {"REFERENCE_date_debut", date(from)},
                   {"REFERENCE_date_fin", date(to)},
                   {"REFERENCE_IR_date_debut", date(irFrom)},
                   {"REFERENCE_IR_date_fin", date(irTo)}});
    }
    void income(const QString& member, int year, const QString& bracket, bool adult) {
        insertRow(conn(), "REVENUS",
                  {{"REVENU_matricule", member},
                   {"REVENU_annee", year},
                   {"REVENU_tranche", bracket},
                   {"REVENU_ad_non_a_charge", adult}});
    }
    qm::data::Connection& conn() { return db.conn(); }
    qm::test::TestDatabase db;
    qm::core::FixedClock clock{QDate(2024, 10, 15)};
};
QM_ON_EVERY_ENGINE(Family);

TEST_P(Family, ReferenceYearsAndIncomeBracketsByDate) {
    const struct {
        const char* date;
        const char* year;
        const char* startYear;
        const char* byStart;
        const char* bracket;
    } cases[] = {
        {"31/08/2024", "2024", "2023", "2024", "T2"},  // last day of the period
        {"01/09/2024", "2025", "2024", "2024", "T3"},  // second period still covers it
        {"15/01/2030", "2025", "2024", "2025", "T3"},  // open-ended period
        {"01/05/2023", "", "", "", ""},                // before every period
        {"", "2025", "2024", "2024", "T3"},            // no date: today, 15 October 2024
        {"n'importe", "2025", "2024", "2024", "T3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(referenceYearOf(conn(), clock, c.date), c.year) << c.date;
        EXPECT_EQ(referenceYearForDate(conn(), clock, c.date, true), c.startYear) << c.date;
        EXPECT_EQ(referenceYearByStart(conn(), clock, c.date), c.byStart) << c.date;
        EXPECT_EQ(incomeBracket(conn(), clock, "M1", c.date), c.bracket) << c.date;
    }
    EXPECT_EQ(incomeBracket(conn(), clock, "", "01/01/2024"), "");
    EXPECT_EQ(incomeBracket(conn(), clock, "M9", "01/01/2024"), "");
    EXPECT_TRUE(incomeAdultNotDependant(conn(), "M1", "2024"));
    EXPECT_FALSE(incomeAdultNotDependant(conn(), "M1", "2025"));
    EXPECT_FALSE(incomeAdultNotDependant(conn(), "M1", ""));
}

TEST_P(Family, ChildrenAgesAndLabels) {
    insertRow(conn(), "ENFANTS_situation",
              {{"SITUATION_id", 3}, {"SITUATION_libelle", "Étudiant"}});
    insertRow(conn(), "ENFANTS_a_charge", {{"A_CHARGE_id", 1}, {"A_CHARGE_libelle", "À charge"}});
    const qint64 child =
        insertRow(conn(), "ENFANTS", {{"ENFANT_date_naissance", QDate(2015, 3, 15)}});
    const qint64 unborn = insertRow(conn(), "ENFANTS", {{"ENFANT_situation", 3}});
    const QString c = QString::number(child);
    EXPECT_EQ(childAgeAt(conn(), c, "14/03/2024"), 8);
    EXPECT_EQ(childAgeAt(conn(), c, "15/03/2024"), 9);
    EXPECT_EQ(childAgeAt(conn(), c, ""), -1);
    EXPECT_EQ(childAgeAt(conn(), c, "bientôt"), 0);
    EXPECT_EQ(childAgeAt(conn(), QString::number(unborn), "15/03/2024"), -1);

    EXPECT_EQ(childSituationLabel(conn(), "3"), "Étudiant");
    EXPECT_EQ(childSituationLabel(conn(), "4"), "");
    EXPECT_EQ(childSituationLabel(conn(), ""), "");
    EXPECT_EQ(dependantLabel(conn(), "1"), "À charge");

    EXPECT_EQ(maritalStatusLabel("Madame", "S"), "Séparée");
    EXPECT_EQ(maritalStatusLabel("Mademoiselle", "M"), "");
    EXPECT_EQ(maritalStatusLabel("Monsieur", "P"), "Pacs");
    EXPECT_EQ(maritalStatusLabel("Monsieur", "m"), "");
    EXPECT_EQ(maritalStatusLabel("Docteur", "C"), "");
}

TEST_P(Family, LeavingSomeoneOutOfTheParticipants) {
    insertRow(conn(), "CONJOINTS_situation", {{"SITUATION_id", 1}, {"SITUATION_affichage", true}});
    insertRow(conn(), "CONJOINTS_situation",
              {{"SITUATION_id", 2}, {"SITUATION_delai_carence_vba", "Carence"}});
    insertRow(conn(), "CONJOINTS_situation",
              {{"SITUATION_id", 3}, {"SITUATION_delai_carence_vba", "Absente"}});
    insertRow(conn(), "ENFANTS_a_charge", {{"A_CHARGE_id", 1}, {"A_CHARGE_affichage", true}});
    insertRow(conn(), "ENFANTS_situation",
              {{"SITUATION_id", 5}, {"SITUATION_delai_carence_vba", "Carence"}});
    const QString hidden =
        QString::number(insertRow(conn(), "CONJOINTS", {{"CONJOINT_situation", 1}}));
    const QString waiting =
        QString::number(insertRow(conn(), "CONJOINTS", {{"CONJOINT_situation", 2}}));
    const QString noMacro =
        QString::number(insertRow(conn(), "CONJOINTS", {{"CONJOINT_situation", 3}}));
    const QString unknown =
        QString::number(insertRow(conn(), "CONJOINTS", {{"CONJOINT_situation", 9}}));
    const QString notDependant = QString::number(
        insertRow(conn(), "ENFANTS", {{"ENFANT_a_charge", 1}, {"ENFANT_situation", 5}}));
    const QString child = QString::number(insertRow(conn(), "ENFANTS", {{"ENFANT_situation", 5}}));

    qm::core::FakeMacroRunner macros;
    macros.on("Formules", "Carence", [](QVariantList& args) {
        // Left out while the waiting period runs: the spouse, not the child.
        return qm::core::MacroResult{true, args.value(0).toString() == "CONJOINTS" ? -1 : 0, {}};
    });
    EXPECT_TRUE(isFamilyMemberLeftOut(conn(), &macros, "CONJOINTS", hidden, "01/01/2024"));
    EXPECT_TRUE(isFamilyMemberLeftOut(conn(), &macros, "CONJOINTS", waiting, "01/01/2024"));
    EXPECT_FALSE(isFamilyMemberLeftOut(conn(), &macros, "CONJOINTS", noMacro, "01/01/2024"));
    EXPECT_FALSE(isFamilyMemberLeftOut(conn(), &macros, "CONJOINTS", unknown, "01/01/2024"));
    EXPECT_TRUE(isFamilyMemberLeftOut(conn(), &macros, "ENFANTS", notDependant, "01/01/2024"));
    EXPECT_FALSE(isFamilyMemberLeftOut(conn(), &macros, "ENFANTS", child, "01/01/2024"));
    EXPECT_FALSE(isFamilyMemberLeftOut(conn(), &macros, "conjoints", hidden, "01/01/2024"));
    EXPECT_FALSE(isFamilyMemberLeftOut(conn(), nullptr, "CONJOINTS", waiting, "01/01/2024"));
    // The macro ran for the waiting spouse and the child, with (table, key, date).
    ASSERT_EQ(macros.callCount("Formules", "Carence"), 2);
    EXPECT_EQ(macros.calls()[0].args, (QVariantList{"CONJOINTS", waiting, "01/01/2024"}));
    EXPECT_EQ(macros.callCount("Formules", "Absente"), 1);
}

TEST(MacroFlag, ReadsWhatAMacroAnswers) {
    const struct {
        QVariant value;
        std::optional<bool> flag;
    } cases[] = {
        {QVariant(), false},
        {QVariant(0), false},
        {QVariant(-1), true},
        {QVariant(2.5), true},
        {QVariant(true), true},
        {QVariant(""), false},
        {QVariant("Vrai"), true},
        {QVariant("faux"), false},
        {QVariant("0"), false},
        {QVariant("12"), true},
        {QVariant("oui?"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(macroFlag(c.value), c.flag) << c.value.toString();
}

}  // namespace
