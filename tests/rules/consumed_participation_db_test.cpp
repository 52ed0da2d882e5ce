#include "rules/consumed_participation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/dialect.h"
#include "db_rows.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::core::Money;
using qm::test::euros;
using qm::test::insertRow;
using qm::test::nullValue;
using qm::test::Row;

namespace {

TEST(BuildInListCondition, OneComparisonPerCodeAsWritten) {
    auto d = qm::data::Dialect::create(qm::data::Engine::SQLite);
    const struct {
        const char* list;
        const char* column;
        const char* sql;
        QVariantList binds;
    } cases[] = {
        {"REMBT", "ACTIVITE_analytique", "(ACTIVITE_analytique = ?)", {"REMBT"}},
        {"A,,B",
         "ACTIVITE_analytique",
         "(ACTIVITE_analytique = ? OR ACTIVITE_analytique = ?)",
         {"A", "B"}},
        {"A, B",
         "ACTIVITES.ACTIVITE_analytique",
         "(ACTIVITES.ACTIVITE_analytique = ? OR ACTIVITES.ACTIVITE_analytique = ?)",
         {"A", " B"}},
        {",X,Y",
         "ACTIVITE_analytique",
         "(ACTIVITE_analytique = ? OR ACTIVITE_analytique = ?)",
         {"X", "Y"}},
        // Activity codes are kept without case.
        {"REMBT,Facturation",
         "ACTIVITE_table",
         "(lower(ACTIVITE_table) = lower(?) OR lower(ACTIVITE_table) = lower(?))",
         {"REMBT", "Facturation"}},
        {",", "ACTIVITE_table", "", {}},
    };
    for (const auto& c : cases) {
        const SqlFragment f = BuildInListCondition(*d, c.list, c.column);
        EXPECT_EQ(f.sql, c.sql) << c.list;
        EXPECT_EQ(f.binds, c.binds) << c.list;
    }
    EXPECT_THROW(BuildInListCondition(*d, "A", "ACTIVITE_inconnue"), std::invalid_argument);
}

class Consumed : public qm::test::EngineTest {
protected:
    qint64 registration(Row extra) {
        Row row{{"ACTIVITE_table", "REMBT"},
                {"ACTIVITE_matricule", "M1"},
                {"ACTIVITE_annee", 2024},
                {"ACCORD_etat", 1},
                {"ACTIVITE_date_debut", QDate(2024, 3, 1)}};
        for (const auto& [column, value] : extra) {
            auto it = std::find_if(row.begin(), row.end(),
                                   [&](const auto& p) { return p.first == column; });
            if (it != row.end())
                it->second = value;
            else
                row.append({column, value});
        }
        return insertRow(conn(), "ACTIVITES", row);
    }
    void participant(qint64 registration, const QString& nom, const QString& prenoms,
                     const QString& type, bool selected, Row extra = {}) {
        Row row{{"PARTICIPANT_id", registration},
                {"PARTICIPANT_nom", nom},
                {"PARTICIPANT_prenoms", prenoms},
                {"PARTICIPANT_type", type},
                {"PARTICIPANT_selection", selected}};
        row += extra;
        insertRow(conn(), "ACTIVITES_participants", row);
    }
    ConsumedFilter filter() const { return {"M1", "2024", "0", "", "", "", ""}; }

    qm::data::Connection& conn() { return db.conn(); }
    qm::test::TestDatabase db;
};
QM_ON_EVERY_ENGINE(Consumed);

TEST_P(Consumed, ParticipationFollowsTheCommonFilter) {
    registration({{"TOTAL_ce", euros(10)}, {"ACTIVITE_analytique", "A1"}});
    const qint64 second = registration({{"TOTAL_ce", euros(20)},
                                        {"ACTIVITE_analytique", "A2"},
                                        {"ACTIVITE_date_debut", QDate(2024, 6, 1)}});
    registration({{"TOTAL_ce", euros(40)},
                  {"ACTIVITE_table", "Facturation"},
                  {"ACTIVITE_analytique", "A3"}});
    registration({{"TOTAL_ce", nullValue()}});
    registration({{"TOTAL_ce", euros(1000)}, {"ACCORD_etat", 0}});
    registration({{"TOTAL_ce", euros(1000)}, {"ACTIVITE_annee", 2023}});
    registration({{"TOTAL_ce", euros(1000)}, {"ACTIVITE_matricule", "M2"}});

    auto f = [&](auto change) {
        ConsumedFilter x = filter();
        change(x);
        return x;
    };
    const struct {
        ConsumedFilter filter;
        bool dateLimit;
        double expected;
    } cases[] = {
        {filter(), false, 70},
        {f([](ConsumedFilter& x) { x.activityCodes = "rembt"; }), false, 30},
        {f([](ConsumedFilter& x) { x.activityCodes = "REMBT,Facturation"; }), false, 70},
        {f([&](ConsumedFilter& x) { x.excludedKey = QString::number(second); }), false, 50},
        {f([](ConsumedFilter& x) { x.date = "15/04/2024"; }), true, 50},
        {f([](ConsumedFilter& x) { x.date = "15/04/2024"; }), false, 70},
        {f([](ConsumedFilter& x) { x.date = "pas une date"; }), true, 70},
        // One analytic code and further codes: the three of them.
        {f([](ConsumedFilter& x) {
             x.analyticCodes = "A1";
             x.furtherAnalytic = "A3,ZZ";
         }),
         false, 50},
        // Further codes alone.
        {f([](ConsumedFilter& x) { x.furtherAnalytic = "A2"; }), false, 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsumedParticipation(conn(), c.filter, c.dateLimit),
                  Money::fromDouble(c.expected))
            << c.filter.activityCodes.toStdString() << "|" << c.filter.analyticCodes.toStdString()
            << "|" << c.filter.date.toStdString();
}

TEST_P(Consumed, ByPersonCountsEachRegistrationOnce) {
    // Two participants, neither ticked: the whole share, once.
    const qint64 unticked = registration({{"TOTAL_ce", euros(100)}});
    participant(unticked, "Martin", "Léa", "E", false);
    participant(unticked, "Martin", "Paul", "O", false);
    // No participant rows at all: the whole share.
    registration({{"TOTAL_ce", euros(7)}});
    // Ticked participants: each person's own share.
    const qint64 ticked = registration({{"TOTAL_ce", euros(90)}, {"ACTIVITE_participation", 0.5}});
    participant(ticked, "Martin", "Léa", "E", true, {{"PARTICIPANT_participation", euros(40)}});
    participant(
        ticked, "Martin", "Tom", "E", true,
        {{"PARTICIPANT_montant", euros(80.01)}, {"PARTICIPANT_participation", nullValue()}});
    participant(ticked, "Martin", "Paul", "O", true, {{"PARTICIPANT_participation", euros(10)}});
    participant(ticked, "Martin", "Zoé", "E", false);  // not ticked: not hers
    // No council money: nothing.
    const qint64 zero = registration({{"TOTAL_ce", euros(0)}});
    participant(zero, "Martin", "Léa", "E", true, {{"PARTICIPANT_participation", euros(5)}});

    const struct {
        Person person;
        double expected;
    } cases[] = {
        {{"", "", ""}, 197},              // household: every share once
        {{"Martin", "Léa", "E"}, 147},    // 100 + 7 + 40
        {{"Martin", "Tom", ""}, 147.01},  // 80.01 × 0.5 to the cent, 40.005 → 40.01
        {{"Martin", "Paul", "A"}, 117},   // type "A" reads "O"
        {{"Martin", "", "E"}, 187.01},    // any first names: Léa and Tom
        {{"Dupont", "", ""}, 107},        // someone else: only the unattributed shares
        {{"martin", "Léa", "E"}, 107},    // names compare exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsumedParticipationByPerson(conn(), filter(), c.person, false),
                  Money::fromDouble(c.expected))
            << c.person.name.toStdString() << " " << c.person.firstNames.toStdString();
}

TEST_P(Consumed, CountByPersonRoundsAndKnowsNoDateLimit) {
    const qint64 a = registration({{"ADULTE_nombre1", 2.5}});
    participant(a, "Martin", "Léa", "E", false);
    const qint64 b =
        registration({{"ADULTE_nombre1", 1}, {"ACTIVITE_date_debut", QDate(2024, 9, 1)}});
    participant(b, "Martin", "Léa", "E", true);
    participant(b, "Martin", "Tom", "E", true);
    const qint64 c =
        registration({{"ADULTE_nombre1", 3}, {"ACTIVITE_date_debut", QDate(2024, 9, 1)}});
    registration({{"ADULTE_nombre1", nullValue()}});

    ConsumedFilter f = filter();
    f.date = "01/05/2024";
    // Léa: 2.5 rounds to 2 (half to even), then 3: no date limit with a person.
    f.excludedKey = QString::number(c);
    EXPECT_EQ(ConsumedCountByPerson(conn(), f, {"Martin", "Léa", "E"}), 3);
    // Household with a key: the date limit applies, 2.5 → 2.
    EXPECT_EQ(ConsumedCountByPerson(conn(), f, {}), 2);
    // Household without a key: no date limit, 2 + 1 + 3.
    f.excludedKey = "0";
    EXPECT_EQ(ConsumedCountByPerson(conn(), f, {}), 6);
}

TEST_P(Consumed, CouncilMoneyPerSecondAnalyticCode) {
    const qint64 acd = insertRow(conn(), "ACD",
                                 {{"ACD_date_debut", QDate(2024, 1, 1)},
                                  {"ACD_libelle", "Sortie"},
                                  {"ACD_analytique2", "BUD1"}});
    const qint64 cinema = insertRow(conn(), "CINEMAS", {{"CINEMA_analytique2", "BUD1"}});
    const qint64 otherBudget = insertRow(conn(), "LS", {{"LS_analytique2", "BUD2"}});
    registration({{"ACTIVITE_table", "ACD"}, {"ACTIVITE_id", acd}, {"TOTAL_ce", euros(10)}});
    const qint64 own = registration(
        {{"ACTIVITE_table", "Cinéma"}, {"ACTIVITE_id", cinema}, {"TOTAL_ce", euros(20)}});
    registration({{"ACTIVITE_table", "Cinéma"},
                  {"ACTIVITE_id", cinema},
                  {"TOTAL_ce", euros(5)},
                  {"ACTIVITE_matricule", "M2"}});
    registration({{"ACTIVITE_table", "LS"}, {"ACTIVITE_id", otherBudget}, {"TOTAL_ce", euros(99)}});
    // Same product key, but an activity without a second analytic code.
    registration({{"ACTIVITE_table", "Voyages"}, {"ACTIVITE_id", acd}, {"TOTAL_ce", euros(99)}});
    // A product row that no longer exists.
    registration({{"ACTIVITE_table", "ACD"}, {"ACTIVITE_id", 999}, {"TOTAL_ce", euros(99)}});
    registration({{"ACTIVITE_table", "ACD"},
                  {"ACTIVITE_id", acd},
                  {"TOTAL_ce", euros(99)},
                  {"ACCORD_etat", 2}});

    EXPECT_EQ(ceTotalByAnalytic(conn(), "", "2024", "BUD1", "0"), Money::fromUnits(35));
    EXPECT_EQ(ceTotalByAnalytic(conn(), "M1", "2024", "BUD1", "0"), Money::fromUnits(30));
    EXPECT_EQ(ceTotalByAnalytic(conn(), "M1", "2024", "BUD1", QString::number(own)),
              Money::fromUnits(10));
    EXPECT_EQ(ceTotalByAnalytic(conn(), "M1", "", "BUD1", "0"), Money());
    EXPECT_EQ(ceTotalByAnalytic(conn(), "M1", "2024", "", "0"), Money());
}

}  // namespace
