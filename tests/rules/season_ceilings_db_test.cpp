#include "rules/season_ceilings.h"

#include <gtest/gtest.h>

#include "db_rows.h"
#include "rules/text_helpers.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::core::Money;
using qm::test::euros;
using qm::test::insertRow;
using qm::test::Row;

namespace {

const QStringList kItems = {
    "ACTIVITE_matricule",
    "ACTIVITE_annee",
    "ACTIVITE_saison",
    "SAISON_nombre_saison",
    "SAISON_nombre_annee",
    "SAISON_participation_saison",
    "SAISON_participation_annee",
    "ACTIVITE_nombre_saison",
    "ACTIVITE_nombre_annee",
    "ACTIVITE_participation_saison",
    "ACTIVITE_participation_annee",
};

class SeasonCeilings : public qm::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        for (const QString& key : kItems) panel.add(key);
        panel.item("ACTIVITE_matricule")->setText("M1");
        // Two seasons of 2024, the second open-ended; ceilings differ per class.
        season("Voyages", QDate(2024, 1, 1), QDate(2024, 6, 30), "1");
        season("Voyages", QDate(2024, 7, 1), QDate(), "2");
    }

    void season(const QString& code, const QDate& from, const QDate& to, const QString& label) {
        insertRow(conn(), "SAISONS",
                  {{"SAISON_table", code},
                   {"SAISON_date_debut", from},
                   {"SAISON_date_fin", to.isValid() ? QVariant(to) : QVariant()},
                   {"SAISON_annee", 2024},
                   {"SAISON_saison", label},
                   {"SAISON_nombre_saison", 3},
                   {"SAISON_nombre_annee", 5},
                   {"SAISON_participation_saison", euros(100)},
                   {"SAISON_participation_annee", euros(300)},
                   {"SAISON_nombre_saisonE", 1},
                   {"SAISON_nombre_anneeE", 2},
                   {"SAISON_participation_saisonE", euros(40.5)},
                   {"SAISON_participation_anneeE", euros(80)}});
    }

    // An accepted registration of member M1 for 2024, season 1, unless the row says otherwise.
    qint64 registration(const QString& code, Row extra = {}) {
        Row row{{"ACTIVITE_table", code},
                {"ACTIVITE_matricule", "M1"},
                {"ACTIVITE_annee", 2024},
                {"ACTIVITE_saison", "1"},
                {"ACCORD_etat", 1}};
        for (const auto& [column, value] : extra) {
            bool replaced = false;
            for (auto& existing : row)
                if (existing.first == column) {
                    existing.second = value;
                    replaced = true;
                }
            if (!replaced)
                row.append({column, value});
        }
        return insertRow(conn(), "ACTIVITES", row);
    }

    bool load(const QString& form, const QString& code, const QString& key = "0",
              const std::optional<QString>& participantTable = std::nullopt,
              const QString& participant = {}, const QString& ceilingClass = {},
              const SqlFragment& extra = {}) {
        return loadSeasonCeilings(conn(), panel, form, "15/03/2024", code, key, participantTable,
                                  participant, ceilingClass, extra);
    }

    QString text(const QString& key) { return panel.text(key); }
    Money amount(const QString& key) { return parseAmountMoney(text(key)); }

    qm::data::Connection& conn() { return db.conn(); }
    qm::test::TestDatabase db;
    MemoryPanel panel;
};
QM_ON_EVERY_ENGINE(SeasonCeilings);

TEST_P(SeasonCeilings, FindsTheSeasonWithoutCaseAndCountsAcceptedRegistrations) {
    registration("Voyages", {{"TOTAL_ce", euros(30)}});
    registration("VOYAGES", {{"TOTAL_ce", euros(20)}});
    registration("Voyages", {{"TOTAL_ce", euros(7)}, {"ACTIVITE_saison", "2"}});  // year only
    registration("Voyages", {{"TOTAL_ce", euros(1000)}, {"ACCORD_etat", 0}});
    registration("Voyages", {{"TOTAL_ce", euros(1000)}, {"ACCORD_etat", 2}});
    registration("Voyages", {{"TOTAL_ce", euros(1000)}, {"ACTIVITE_annee", 2023}});
    registration("Voyages", {{"TOTAL_ce", euros(1000)}, {"ACTIVITE_matricule", "M2"}});
    registration("Cinéma", {{"TOTAL_ce", euros(1000)}});
    const qint64 priced = registration("Voyages", {{"TOTAL_ce", euros(1000)}});

    ASSERT_TRUE(load("frmVoyage", "VOYAGES", QString::number(priced)));
    EXPECT_EQ(text("ACTIVITE_annee"), "2024");
    EXPECT_EQ(text("ACTIVITE_saison"), "1");
    EXPECT_EQ(text("SAISON_nombre_saison"), "3");
    EXPECT_EQ(text("SAISON_nombre_annee"), "5");
    EXPECT_EQ(text("SAISON_participation_saison"), "100");
    EXPECT_EQ(text("SAISON_participation_annee"), "300");
    EXPECT_EQ(text("ACTIVITE_nombre_saison"), "2");
    EXPECT_EQ(text("ACTIVITE_nombre_annee"), "3");
    EXPECT_EQ(amount("ACTIVITE_participation_saison"), Money::fromUnits(50));
    EXPECT_EQ(amount("ACTIVITE_participation_annee"), Money::fromUnits(57));
    EXPECT_TRUE(panel.redraw());
}

TEST_P(SeasonCeilings, CeilingClassChoosesTheSetExactly) {
    ASSERT_TRUE(load("frmFacturation", "Voyages", "0", std::nullopt, {}, "Enfant"));
    EXPECT_EQ(text("SAISON_nombre_saison"), "1");
    EXPECT_EQ(text("SAISON_nombre_annee"), "2");
    EXPECT_EQ(text("SAISON_participation_saison"), "40,5");
    EXPECT_EQ(text("SAISON_participation_annee"), "80");
    ASSERT_TRUE(load("frmFacturation", "Voyages", "0", std::nullopt, {}, "enfant"));
    EXPECT_EQ(text("SAISON_nombre_saison"), "3");
}

TEST_P(SeasonCeilings, FalseWithoutDateMemberOrYear) {
    // A date that is no date changes nothing.
    MemoryPanel fresh;
    for (const QString& key : kItems) fresh.add(key);
    fresh.item("ACTIVITE_matricule")->setText("M1");
    auto writes = [&fresh] {
        return static_cast<qm::data::MemoryFieldSource*>(fresh.item("ACTIVITE_annee"))->writes();
    };
    const int writesBefore = writes();
    EXPECT_FALSE(loadSeasonCeilings(conn(), fresh, "frmVoyage", "31/02/2024", "Voyages", "0"));
    EXPECT_EQ(writes(), writesBefore);
    // No season of that activity: the year stays empty, so the count does not run.
    EXPECT_FALSE(loadSeasonCeilings(conn(), fresh, "frmCinéma", "15/03/2024", "Cinéma", "0"));
    EXPECT_EQ(fresh.text("ACTIVITE_nombre_annee"), "");
    // No member.
    fresh.item("ACTIVITE_matricule")->setText("");
    EXPECT_FALSE(loadSeasonCeilings(conn(), fresh, "frmVoyage", "15/03/2024", "Voyages", "0"));
    EXPECT_EQ(fresh.text("ACTIVITE_annee"), "2024");  // the season step ran
    EXPECT_TRUE(fresh.redraw());
}

TEST_P(SeasonCeilings, MissingMemberItemIsTheCallersFault) {
    MemoryPanel bare;
    bare.add("ACTIVITE_annee");
    EXPECT_THROW(loadSeasonCeilings(conn(), bare, "frmVoyage", "15/03/2024", "Voyages", "0"),
                 MissingPanelItem);
    EXPECT_TRUE(bare.redraw());
}

// Unit counts per calling sheet; each registration's council money counts once.
TEST_P(SeasonCeilings, UnitsAndMoneyPerSheetRule) {
    struct Case {
        const char* form;
        QList<Row> rows;
        int units;
        double money;
    };
    const QList<Case> cases = {
        // Adult tickets of both kinds: 2 + 3 units, the share of 10 once.
        {"frmCinéma",
         {{{"ADULTE_nombre1", 2},
           {"ADULTE_ticket1", euros(5)},
           {"ADULTE_nombre2", 3},
           {"ADULTE_ticket2", euros(4)},
           {"TOTAL_ce", euros(10)}},
          {{"ENFANT_nombre2", 1}, {"ENFANT_ticket2", euros(3)}, {"TOTAL_ce", euros(6)}},
          {{"ADULTE_nombre1", 9}, {"TOTAL_ce", euros(100)}}},  // no ticket kind sold
         6,
         16},
        // Child tickets and council money on one registration: money once.
        {"frmBilletterie2",
         {{{"ADULTE_nombre1", 2},
           {"ENFANT_nombre1", 1},
           {"ENFANT_ticket1", euros(5)},
           {"TOTAL_ce", euros(12)}},
          {{"ADULTE_nombre1", 4}, {"TOTAL_ce", euros(0)}}},
         3,
         12},
        // A Null second quantity no longer wipes the first ones out.
        {"frmANCV", {{{"ADULTE_nombre1", 4}, {"TOTAL_ce", euros(8)}}}, 4, 8},
        {"frmPiscine",
         {{{"ADULTE_nombre1", 2}, {"TOTAL_ce", euros(1)}},
          {{"ENFANT_nombre1", 3}, {"ADULTE_nombre1", 1}, {"TOTAL_ce", euros(2)}}},
         6,
         3},
        {"frmCentreAéré", {{{"ENFANT_nombre1", 5}}, {{"ADULTE_nombre1", 7}}}, 5, 0},
        {"frmBAFA", {{{"ADULTE_nombre1", 5}}, {{"TOTAL_ce", euros(3)}}}, 2, 3},
    };
    insertRow(conn(), "SAISONS",
              {{"SAISON_table", "X"},
               {"SAISON_date_debut", QDate(2024, 1, 1)},
               {"SAISON_annee", 2024},
               {"SAISON_saison", "1"}});
    for (const Case& c : cases) {
        conn().exec("DELETE FROM ACTIVITES");
        for (Row row : c.rows) {
            row << QPair<QString, QVariant>("ACTIVITE_table", "X")
                << QPair<QString, QVariant>("ACTIVITE_matricule", "M1")
                << QPair<QString, QVariant>("ACTIVITE_annee", 2024)
                << QPair<QString, QVariant>("ACTIVITE_saison", "1")
                << QPair<QString, QVariant>("ACCORD_etat", 1);
            insertRow(conn(), "ACTIVITES", row);
        }
        MemoryPanel p;
        for (const QString& key : kItems) p.add(key);
        p.item("ACTIVITE_matricule")->setText("M1");
        ASSERT_TRUE(loadSeasonCeilings(conn(), p, c.form, "01/02/2024", "X", "0")) << c.form;
        EXPECT_EQ(p.text("ACTIVITE_nombre_saison"), QString::number(c.units)) << c.form;
        EXPECT_EQ(parseAmountMoney(p.text("ACTIVITE_participation_annee")),
                  Money::fromDouble(c.money))
            << c.form;
    }
}

TEST_P(SeasonCeilings, ParticipantFilterAndRefundClasses) {
    auto refund = [&](const char* table, const char* who) {
        registration("REMBT", {{"ACTIVITE_participantTable", table},
                               {"ACTIVITE_participant", who},
                               {"TOTAL_ce", euros(10)}});
    };
    season("REMBT", QDate(2024, 1, 1), QDate(2024, 12, 31), "1");
    refund("ENFANTS", "Léa Martin");
    refund("ENFANTS", "Léa Martin");
    refund("CONJOINTS", "Paul Martin");
    refund("OD", "Léa Martin");
    refund("ENFANTS", "Tom Martin");

    const struct {
        const char* ceilingClass;
        const char* participant;
        const char* units;
    } cases[] = {
        {"Enfant", "Léa Martin", "2"},
        {"Adulte", "Paul Martin", "1"},
        {"Adulte", "Léa Martin", "1"},  // her refunds as a child do not count
        {"", "Léa Martin", "5"},        // no class: every refund of the member
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(load("frmRemboursement", "REMBT", "0", QString("ignored"), c.participant,
                         c.ceilingClass));
        EXPECT_EQ(text("ACTIVITE_nombre_annee"), c.units) << c.ceilingClass << c.participant;
    }

    // Other sheets filter on the participant's table and text when they name one.
    ASSERT_TRUE(load("frmSJ", "REMBT", "0", QString("ENFANTS"), "Léa Martin"));
    EXPECT_EQ(text("ACTIVITE_nombre_annee"), "2");
    ASSERT_TRUE(load("frmSJ", "REMBT", "0"));
    EXPECT_EQ(text("ACTIVITE_nombre_annee"), "5");
}

TEST_P(SeasonCeilings, ExtraConditionOfTheTicketSheetReadsTheTicketProduct) {
    season("Billetterie2", QDate(2024, 1, 1), QDate(2024, 12, 31), "1");
    const qint64 kept =
        insertRow(conn(), "BILLETTERIES_tickets", {{"BILLETTERIE_etablissement", "Guichet A"}});
    const qint64 other =
        insertRow(conn(), "BILLETTERIES_tickets", {{"BILLETTERIE_etablissement", "Guichet B"}});
    registration("Billetterie2",
                 {{"ACTIVITE_id", kept}, {"ADULTE_nombre1", 2}, {"TOTAL_ce", euros(4)}});
    registration("Billetterie2",
                 {{"ACTIVITE_id", other}, {"ADULTE_nombre1", 5}, {"TOTAL_ce", euros(9)}});
    ASSERT_TRUE(load("frmBilletterie2", "Billetterie2", "0", std::nullopt, {}, {},
                     {"BILLETTERIES_tickets.BILLETTERIE_etablissement = ?", {"Guichet A"}}));
    EXPECT_EQ(text("ACTIVITE_nombre_annee"), "2");
    EXPECT_EQ(amount("ACTIVITE_participation_annee"), Money::fromUnits(4));
}

}  // namespace
