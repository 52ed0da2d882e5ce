// The statistics by commission: one statement over the lines of the ticked commissions, and the
// chart drawn from the grouped list.

#include "members/statistics/statistics_query.h"
#include "core/services/scripted_message_service.h"
#include "members/statistics/commission_checks.h"
#include "members/statistics/statistics_chart.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/db_rows.h"
#include "support/test_database.h"
#include "ui/model/list/grouped_list.h"

namespace qm::test {
namespace {

using members::statistics::StatisticsRequest;

class StatisticsDb : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        db_ = std::make_unique<TestDatabase>();
        insertRow(conn(), "OD",
                  {{"OD_matricule", "M1"},
                   {"OD_nom", "DUPONT"},
                   {"OD_prenoms", "Jean"},
                   {"OD_agence", "Nord"}});
        insertRow(conn(), "OD",
                  {{"OD_matricule", "M2"},
                   {"OD_nom", "MARTIN"},
                   {"OD_prenoms", "Léa"},
                   {"OD_agence", "Sud"}});
    }
    data::Connection& conn() { return db_->conn(); }
    void line(qint64 id, QVariant rank, const char* label, const char* module,
              const char* codes = "") {
        insertRow(conn(), "COMMISSIONS",
                  {{"COMMISSION_id", id},
                   {"COMMISSION_rang", rank},
                   {"COMMISSION_libelle", label},
                   {"COMMISSION_activite", module},
                   {"COMMISSION_analytique", codes}});
    }
    qint64 registration(const char* code, qint64 product, const char* member, Row more) {
        Row row{{"ACTIVITE_table", code},
                {"ACTIVITE_id", product},
                {"ACTIVITE_matricule", member},
                {"TOTAL_ce", QVariant::fromValue(core::Money::fromUnits(10))},
                {"TOTAL_famille", QVariant::fromValue(core::Money::fromUnits(5))},
                {"TOTAL_total", QVariant::fromValue(core::Money::fromUnits(15))}};
        row << more;
        return insertRow(conn(), "ACTIVITES", row);
    }
    members::statistics::StatisticsResult run(QList<qint64> commissions, QString agency = {}) {
        StatisticsRequest r;
        r.fromText = "01/01/2024";
        r.toText = "31/12/2024";
        r.commissions = commissions;
        r.agency = agency;
        return members::statistics::queryStatistics(conn(), r, &messages);
    }
    // "Commission|Activité|Organisme|Libellé|Date|Adhérent|Adultes|Enfants|Invités" per row.
    QStringList rows(const members::statistics::StatisticsResult& r) {
        QStringList out;
        for (int i = 0; i < r.data.rowCount(); ++i) {
            QStringList cells;
            for (int c : {0, 1, 2, 3, 4, 5, 8, 9, 10}) cells << r.data.displayText(i, c);
            out << cells.join("|");
        }
        out.sort();
        return out;
    }

    std::unique_ptr<TestDatabase> db_;
    core::ScriptedMessageService messages;
};

TEST_P(StatisticsDb, EveryListedActivityRunsInOneStatement) {
    int rank = 0;
    line(1, 0, "Toutes", "");
    for (const rules::ActivityDescriptor& a : rules::activities())
        if (a.statistics.listed)
            line(1, ++rank, "", a.statistics.names.first().toUtf8().constData(), "A1,B2");
    const auto r = run({1});
    EXPECT_EQ(r.status, members::statistics::StatisticsResult::Status::Loaded);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(rank, 28);
}

TEST_P(StatisticsDb, RowsPerActivity) {
    const qint64 show = insertRow(conn(), "BILLETTERIES", {});
    const qint64 play =
        insertRow(conn(), "SPECTACLES",
                  {{"BILLETTERIE_libelle", "Cyrano"}, {"BILLETTERIE_genre", "Théâtre"}});
    registration("Billetterie", show, "M1",
                 {{"ADULTE_formule1", play},
                  {"ACTIVITE_inscription", QDate(2024, 3, 1)},
                  {"ACTIVITE_date_debut", QDate(2025, 2, 1)},
                  {"NOMBRE_adultes", 2}});
    registration("Billetterie", show, "M1",  // registered before the period
                 {{"ADULTE_formule1", play},
                  {"ACTIVITE_inscription", QDate(2023, 12, 1)},
                  {"ACTIVITE_date_debut", QDate(2024, 2, 1)}});
    const qint64 body =
        insertRow(conn(), "ORGANISMES", Row{{QStringLiteral("ORGANISME_libelle"), "Club"}});
    const qint64 outing = insertRow(conn(), "ACD",
                                    {{"ACD_libelle", "Sortie"},
                                     {"ACD_date_debut", QDate(2024, 6, 1)},
                                     {"ACD_organisme", body}});
    registration("ACD", outing, "M2",
                 {{"ACTIVITE_date_debut", QDate(2023, 1, 1)},
                  {"NOMBRE_invites", 1},
                  {"NOMBRE_accompagnateurs", 2}});
    const qint64 licence = insertRow(conn(), "LS", {});
    const qint64 ls =
        registration("LS", licence, "M1",
                     {{"ACTIVITE_date_debut", QDate(2024, 9, 1)}, {"ADULTE_carte1", "Judo"}});
    for (const char* first : {"Paul", "Rose"})
        insertRow(conn(), "ACTIVITES_participants",
                  {{"PARTICIPANT_id", ls},
                   {"PARTICIPANT_nom", "DUPONT"},
                   {"PARTICIPANT_prenoms", first}});
    const qint64 car =
        insertRow(conn(), "VEHICULES", Row{{QStringLiteral("VEHICULE_type"), "Utilitaire"}});
    registration("Véhicules", car, "M2",
                 {{"ACTIVITE_date_debut", QDate(2024, 5, 3)},
                  {"ACTIVITE_inscription", QDate(2024, 5, 3)},
                  {"ACTIVITE_date_fin", QDate(2024, 5, 5)}});
    registration("Véhicules", car, "M2", {{"ACTIVITE_date_debut", QDate(2024, 5, 9)}});
    insertRow(conn(), "VF_formules",
              {{"FORMULE_id", 7}, {"FORMULE_annee", 2024}, {"FORMULE_libelle", "Mer"}});
    insertRow(conn(), "VF_formules",
              {{"FORMULE_id", 8}, {"FORMULE_annee", 2023}, {"FORMULE_libelle", "Ancienne"}});
    registration("VF", 0, "M1",
                 {{"ACTIVITE_date_debut", QDate(2024, 7, 1)},
                  {"ACTIVITE_formule", 7},
                  {"ACTIVITE_organisme", body}});
    registration("VF", 0, "M1",
                 {{"ACTIVITE_date_debut", QDate(2024, 7, 2)}, {"ACTIVITE_formule", 8}});
    registration("VF", 0, "M1", {{"ACTIVITE_date_debut", QDate(2024, 7, 3)}});
    const qint64 lab = insertRow(conn(), "PHOTOS", {});
    registration("Labo Photos", lab, "M9",
                 {{"ACTIVITE_date_debut", QDate(2024, 4, 4)}, {"ADULTE_carte1", "Tirages"}});

    line(1, 0, "Culture", "");
    line(1, 1, "Spectacles", "Billetterie");
    line(1, 2, "", "Loisirs de courte durée");
    line(2, 0, "", "");  // a head row without label: the commission keeps its own name
    line(2, 1, "Sport", "Licences sportives");
    line(2, 2, "Autos", "Locations de véhicules");
    line(2, 3, "Vacances", "Vacances famille");
    line(2, 4, "Photo", "Labos photos");
    const auto r = run({1, 2});
    ASSERT_EQ(r.status, members::statistics::StatisticsResult::Status::Loaded);
    EXPECT_EQ(rows(r), QStringList({
                           "Commission 2|Autos|Utilitaire|1 Jour(s)|09/05/2024|MARTIN Léa|1|0|0",
                           "Commission 2|Autos|Utilitaire|3 Jour(s)|03/05/2024|MARTIN Léa|1|0|0",
                           "Commission 2|Photo||Tirages|04/04/2024||1|0|0",
                           "Commission 2|Sport|Judo|DUPONT Paul|01/09/2024|DUPONT Jean|||0",
                           "Commission 2|Sport|Judo|DUPONT Rose|01/09/2024|DUPONT Jean|||0",
                           "Commission 2|Vacances|Club|Mer|01/07/2024|DUPONT Jean|||",
                           "Culture|Loisirs de courte durée|Club|Sortie|01/06/2024|MARTIN Léa|||3",
                           "Culture|Spectacles|Théâtre|Cyrano|01/02/2025|DUPONT Jean|2||0",
                       }));
    EXPECT_EQ(r.data.displayText(0, 11), "5,00");
    EXPECT_EQ(r.data.displayText(0, 12), "10,00");
    EXPECT_EQ(r.data.displayText(0, 13), "15,00");
    // A member filter drops the registrations whose member is unknown or elsewhere.
    EXPECT_EQ(run({2}, "Sud").data.rowCount(), 2);
}

TEST_P(StatisticsDb, AnalyticCodesAndHostileValuesAreBound) {
    const qint64 a = insertRow(conn(), "LS", Row{{QStringLiteral("LS_analytique"), "A1"}});
    const qint64 b = insertRow(conn(), "LS", Row{{QStringLiteral("LS_analytique"), " B2"}});
    const qint64 c = insertRow(conn(), "LS", Row{{QStringLiteral("LS_analytique"), "C3"}});
    for (qint64 p : {a, b, c})
        registration("LS", p, "M1", {{"ACTIVITE_date_debut", QDate(2024, 2, 2)}});
    line(1, 0, "C", "");
    line(1, 1, "L", "Licences sportives", "A1,, B2");
    EXPECT_EQ(run({1}).data.rowCount(), 2);
    line(2, 0, "X');DELETE FROM OD;--", "");
    line(2, 1, "L", "Licences sportives", "%,_,'");
    EXPECT_EQ(run({2}, "'); DELETE FROM OD;--").data.rowCount(), 0);
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM OD").toInt(), 2);
}

TEST_P(StatisticsDb, BadPeriodIsRefusedBeforeAnyQuery) {
    StatisticsRequest r;
    r.fromText = "";
    r.toText = "31/12/2024";
    EXPECT_EQ(members::statistics::queryStatistics(conn(), r, &messages).status,
              members::statistics::StatisticsResult::Status::DateRefused);
    EXPECT_EQ(messages.lastText(), "La date est erronée !");
    EXPECT_EQ(messages.requests().back().title, "Contrôle de la saisie");
}

TEST_P(StatisticsDb, CommissionRowsAreChecked) {
    line(3, 1, "Sport", "Licences sportives");
    auto check = [&](members::statistics::CommissionRow row) {
        return members::statistics::checkCommissionRow(conn(), row);
    };
    EXPECT_FALSE(check({0, "abc", "1", "L", "", ""}).error.isEmpty());
    EXPECT_FALSE(check({0, "3", "1,5", "L", "", ""}).error.isEmpty());
    EXPECT_EQ(check({0, "3", "1", "L", "", ""}).error,
              "La commission 3 a déjà une ligne de rang 1.");
    EXPECT_TRUE(check({1, "3", "1", "L", "", ""}).error.isEmpty());  // the row itself
    EXPECT_FALSE(check({0, "3", "2", "L", "", QString(256, 'A')}).error.isEmpty());
    const auto ok = check({0, " 12 ", "", "L", "Bricolage", ""});
    EXPECT_TRUE(ok.error.isEmpty());
    EXPECT_TRUE(ok.notice.contains("Bricolage"));
    EXPECT_TRUE(check({0, "4", "1", "L", "CESU", ""}).notice.isEmpty());
}

QM_ON_EVERY_ENGINE(StatisticsDb);

// A grouped list of the statistics columns with one participation per commission.
ui::GroupedList chartList(const QList<std::pair<const char*, double>>& groups) {
    ui::ListData d(members::statistics::statisticsColumns("Réf. Adhérent", "Agence"));
    for (auto [name, amount] : groups) {
        const int r = d.appendRow();
        d.setText(r, 0, name);
        d.setMoney(r, 12, core::Money::fromDouble(amount));
        d.setMoney(r, 13, core::Money::fromDouble(amount * 2));
        d.setInteger(r, 8, 2);
    }
    ui::GroupedList list;
    list.setData(d);
    list.addLevel("Commission");
    list.regroup();
    return list;
}

TEST(StatisticsChart, SharesOfTheParticipation) {
    using members::statistics::ChartMode;
    struct Case {
        QList<std::pair<const char*, double>> groups;
        QList<qint64> shares;
    };
    const QList<Case> cases = {
        {{{"A", 10}, {"B", 10}, {"C", 10}}, {3334, 3333, 3333}},
        {{{"A", 2}, {"B", 1}}, {6667, 3333}},
        {{{"A", 0.40}, {"B", 0.60}}, {0, 10000}},
        {{{"A", 0}, {"B", 0}}, {0, 0}},
    };
    for (const Case& c : cases) {
        const auto chart = members::statistics::buildChartData(
            chartList(c.groups), ChartMode::Costs, "01/01/2024", "31/12/2024");
        ASSERT_TRUE(chart.drawn);
        QList<qint64> shares;
        for (const auto& cat : chart.categories) shares << cat.shareHundredths;
        EXPECT_EQ(shares, c.shares);
    }
    const auto chart = members::statistics::buildChartData(
        chartList({{"", 10}, {"B", 30}}), ChartMode::CostsWithReal, "01/01/2024", "31/12/2024");
    EXPECT_EQ(chart.categories[0].label, "Sans (25,00%)");
    EXPECT_EQ(chart.categories[1].values, QList<qint64>({30, 60}));
    EXPECT_EQ(chart.title, "Période du 01/01/2024 au 31/12/2024");
    EXPECT_EQ(chart.horizontalTitle, "Commission");
    ASSERT_EQ(chart.seriesLabels.size(), 2);
    EXPECT_TRUE(chart.seriesLabels[0].startsWith("Coûts des Participations 40,00"));
    // Participants: the figures are summed from the rows whatever the list shows.
    const auto people = members::statistics::buildChartData(
        chartList({{"A", 1}, {"A", 1}, {"B", 1}}), ChartMode::Participants, "a", "b");
    EXPECT_EQ(people.categories[0].values, QList<qint64>({4, 0, 0}));
    EXPECT_EQ(people.seriesLabels[0], "Adultes (6)");
    EXPECT_FALSE(
        members::statistics::buildChartData(ui::GroupedList(), ChartMode::Costs, "", "").drawn);
}

}  // namespace
}  // namespace qm::test
