#include "rules/member_history.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <algorithm>

#include "core/services/recording_status_service.h"
#include "db_rows.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::core::Money;
using qm::test::euros;
using qm::test::insertRow;
using qm::test::Row;

namespace {

const QStringList kHistoryColumns = {
    "ACTIVITE_matricule",
    "OD_nom",
    "OD_prenoms",
    "PIECE",
    "activite",
    "date_debut",
    "date_fin",
    "libelle",
    "commission",
    "analytique",
    "points",
    "fr",
    "ALLOCATION_n_1",
    "REGLEMENT_total",
    "REGLEMENT_reste",
    "TOTAL_famille",
    "TOTAL_ce",
    "TOTAL_total",
    "TOTAL_reste",
    "allocation",
    "Enr",
};

struct HistoryRow {
    QMap<QString, QVariant> values;
    QVariant value(const QString& column) const { return values.value(column.toLower()); }
    QString text(const QString& column) const { return value(column).toString(); }
};

class MemberHistory : public qm::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        insertRow(conn(), "OD",
                  {{"OD_matricule", "M1"}, {"OD_nom", "Dupont"}, {"OD_prenoms", "Jean"}});
    }
    qint64 registration(const QString& code, Row extra = {}) {
        Row row{{"ACTIVITE_table", code},
                {"ACTIVITE_matricule", "M1"},
                {"ACCORD_etat", 1},
                {"ACTIVITE_inscription", QDate(2024, 3, 5)},
                {"ACTIVITE_date_debut", QDate(2024, 4, 1)},
                {"ACTIVITE_date_fin", QDate(2024, 4, 8)},
                {"TOTAL_famille", euros(100)},
                {"TOTAL_ce", euros(40)}};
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
    QList<HistoryRow> run(const SqlFragment& filter = {}) {
        const SqlFragment query = memberHistoryQuery(conn(), filter, {}, &status);
        QList<HistoryRow> rows;
        if (query.isEmpty())
            return rows;
        qm::data::Query q = conn().query(query.sql, query.binds);
        EXPECT_EQ(q.columnCount(), kHistoryColumns.size());
        for (int i = 0; i < q.columnCount() && i < kHistoryColumns.size(); ++i)
            EXPECT_EQ(q.record().fieldName(i).toLower(), kHistoryColumns[i].toLower());
        while (q.next()) {
            HistoryRow r;
            for (int i = 0; i < q.columnCount(); ++i)
                r.values[q.record().fieldName(i).toLower()] = q.value(i);
            rows << r;
        }
        return rows;
    }
    QList<HistoryRow> rowsOf(const QList<HistoryRow>& rows, qint64 enr) {
        QList<HistoryRow> out;
        for (const HistoryRow& r : rows)
            if (r.value("Enr").toLongLong() == enr)
                out << r;
        return out;
    }

    qm::data::Connection& conn() { return db.conn(); }
    qm::test::TestDatabase db;
    qm::core::RecordingStatusService status;
};
QM_ON_EVERY_ENGINE(MemberHistory);

TEST_P(MemberHistory, EmptyWithoutKnownCodes) {
    EXPECT_TRUE(memberHistoryQuery(conn(), {}).isEmpty());
    registration("Inconnu");
    registration("Cinema");  // without its accent: not the cinema
    EXPECT_TRUE(memberHistoryQuery(conn(), {}, {}, &status).isEmpty());
    EXPECT_EQ(status.progressValues(), (std::vector<int>{50, 100}));
}

// One registration of every activity the history knows: each part of the union is sound SQL
// and labels its rows.
TEST_P(MemberHistory, EveryActivityHasItsLabelAndLetter) {
    const struct {
        const char* code;
        const char* label;
        const char* fr;
    } activities[] = {
        {"Médiathèque", "Médiathèque", "F"},
        {"Abonnement", "Abonnement", "F"},
        {"ANCV", "ANCV", "F"},
        {"BAFA", "BAFA", "X"},
        {"Billetterie", "Billetterie", "F"},
        {"Billetterie2", "Billetterie avec tickets", "F"},
        {"BA", "Bons d'achat", ""},
        {"Bricolage", "Bricolage", "F"},
        {"CAERE", "Centre aéré", "R"},
        {"CD", "CESU", "F"},
        {"CESU", "CESU", "F"},
        {"Cinéma", "Cinéma", "F"},
        {"CONCI", "Conciergerie", "F"},
        {"Culture", "Activités Culturelles", "F"},
        {"Facturation", "Facturation", "F"},
        {"Labo Photos", "Labos photos", "F"},
        {"LS", "Licences sportives", "R"},
        {"Véhicules", "Locations de véhicules", "F"},
        {"Locations", "Locations immobilières", "F"},
        {"ACD", "Loisirs de courte durée", "F"},
        {"Prêt", "Prêt au personnel", "F"},
        {"Piscine", "Piscine", "F"},
        {"REMBT", "Remboursement", "R"},
        {"MA", "Multi-activités", "R"},
        {"SE", "Séjours enfant", "F"},
        {"SF", "Séjours famille", "F"},
        {"SF2", "Rembt Séjours famille", "R"},
        {"SJ", "Séjours jeunes", "R"},
        {"Restaurant", "Tickets repas", "F"},
        {"TO", "Tourisme", "F"},
        {"VF", "Vacances famille", "F"},
        {"VF2", "Rembt VF", "R"},
        {"VE", "Vacances jeunes", "F"},
        {"VOYAGES", "Voyages", "F"},  // codes are recognised without case
        {"VENTES", "Ventes d'articles", "F"},
    };
    QMap<qint64, const char*> expectedLabel, expectedLetter;
    for (const auto& a : activities) {
        const qint64 enr = registration(a.code);
        expectedLabel[enr] = a.label;
        expectedLetter[enr] = a.fr;
    }
    // The health insurance needs its contract and tariff line to show.
    const qint64 contract = insertRow(conn(), "MUTUELLES", {{"MUTUELLE_etablissement", "Mut"}});
    insertRow(conn(), "MUTUELLES_tarif",
              {{"MUTUELLE_id", contract}, {"MUTUELLE_tarif", 2}, {"MUTUELLE_libelle", "Famille"}});
    const qint64 insured =
        registration("MUTUELLE", {{"ACTIVITE_id", contract}, {"ADULTE_formule1", 2}});
    expectedLabel[insured] = "Mutuelles";
    expectedLetter[insured] = "F";
    registration("MUTUELLE", {{"ACTIVITE_id", contract}, {"ADULTE_formule1", 3}});  // no tariff

    const QList<HistoryRow> rows = run();
    ASSERT_EQ(rows.size(), expectedLabel.size());
    for (const HistoryRow& r : rows) {
        const qint64 enr = r.value("Enr").toLongLong();
        EXPECT_EQ(r.text("activite"), QString::fromUtf8(expectedLabel.value(enr))) << enr;
        EXPECT_EQ(r.text("fr"), QString::fromUtf8(expectedLetter.value(enr))) << enr;
        EXPECT_EQ(r.text("OD_nom"), "Dupont");
    }
    // One step per code, in the order of the codes.
    EXPECT_EQ(int(status.progressValues().size()), int(std::size(activities)) + 1);
    EXPECT_EQ(status.progressValues().back(), 100);
}

TEST_P(MemberHistory, DescriptionLinesAndPaymentColumns) {
    const qint64 bafa = registration("BAFA", {{"ENFANT_carte1", "Session 1"}});
    for (const char* name : {"Léa", "Tom", "Zoé"})
        insertRow(conn(), "ACTIVITES_participants",
                  {{"PARTICIPANT_id", bafa},
                   {"PARTICIPANT_nom", "Dupont"},
                   {"PARTICIPANT_prenoms", name}});
    const qint64 bafaAlone = registration("BAFA", {{"ENFANT_carte1", "Session 2"}});
    insertRow(conn(), "ACTIVITES_reglements",
              {{"REGLEMENT_id", bafa}, {"REGLEMENT_montant", euros(30)}});
    const qint64 loan = registration("Médiathèque");
    const qint64 article = insertRow(conn(), "MEDIA_articles",
                                     {{"MEDIA_id", "L001"}, {"MEDIA_titre", "Le Petit Prince"}});
    Q_UNUSED(article)
    const qint64 returned = registration("Médiathèque");
    insertRow(conn(), "MEDIA_operations",
              {{"ACTIVITE_enr", returned},
               {"MEDIA_id", "L001"},
               {"MEDIA_date_pret", QDate(2024, 3, 5)},
               {"MEDIA_date_rendu", QDate(2024, 3, 20)}});
    const qint64 booked = registration("Bricolage", {{"ACCORD_etat", 0}});
    const qint64 tool = insertRow(conn(), "BRICOLAGE", {{"BRICOLAGE_article", "Perceuse"}});
    conn().exec("UPDATE ACTIVITES SET ACTIVITE_id = ? WHERE Enr = ?", {tool, booked});
    const qint64 stay = registration(
        "SE",
        {{"ACTIVITE_nombre_semaines", 1}, {"ADULTE_carte1", "Colo"}, {"ACTIVITE_lieu", "Annecy"}});
    const qint64 refund = registration(
        "SF2",
        {{"ACTIVITE_nombre_semaines", 1}, {"ADULTE_carte1", "Gîte"}, {"ACTIVITE_lieu", "Vannes"}});
    const qint64 cinema = registration("Cinéma");
    const qint64 meals = registration("Restaurant");
    const qint64 voyage = registration("Voyages", {{"ACTIVITE_matricule", "M2"}});

    QList<HistoryRow> rows = run();
    const QList<HistoryRow> participants = rowsOf(rows, bafa);
    ASSERT_EQ(participants.size(), 3);
    for (const HistoryRow& r : participants) {
        EXPECT_TRUE(r.text("libelle").startsWith("01/04/24 - ")) << r.text("libelle");
        EXPECT_TRUE(r.text("libelle").endsWith(" Dupont - Session 1")) << r.text("libelle");
        EXPECT_EQ(Money::fromRaw(r.value("REGLEMENT_total").toLongLong()), Money::fromUnits(30));
    }
    ASSERT_EQ(rowsOf(rows, bafaAlone).size(), 1);
    EXPECT_EQ(rowsOf(rows, bafaAlone)[0].text("libelle"), "01/04/24 -   - Session 2");

    ASSERT_EQ(rowsOf(rows, loan).size(), 1);
    EXPECT_EQ(rowsOf(rows, loan)[0].text("libelle"), "05/03/24 - N - , ");
    EXPECT_TRUE(rowsOf(rows, loan)[0].value("date_debut").isNull());
    EXPECT_EQ(rowsOf(rows, returned)[0].text("libelle"), "05/03/24 - P - L001, Le Petit Prince");

    EXPECT_EQ(rowsOf(rows, booked)[0].text("libelle"), "01/04/24 - Perceuse(Réservation)");
    EXPECT_EQ(rowsOf(rows, stay)[0].text("libelle"), "01/04/24 - Colo - Annecy - 1 jour");
    EXPECT_EQ(rowsOf(rows, refund)[0].text("libelle"), "01/04/24 - Gîte - Vannes - 1 jours");
    EXPECT_EQ(rowsOf(rows, cinema)[0].text("libelle"), "05/03/24 -  - 0 Tickets");
    EXPECT_EQ(rowsOf(rows, meals)[0].text("libelle"), "05/03/24 -  -  Tickets");
    EXPECT_EQ(rowsOf(rows, voyage)[0].text("libelle"), "01/04/24 - 08/04/24 - ");
    EXPECT_TRUE(rowsOf(rows, voyage)[0].value("OD_nom").isNull());

    // A filter with its own values reaches every part of the union.
    rows = run({"ACTIVITES.ACTIVITE_matricule = ? OR ACTIVITES.Enr = ?", {"M2", cinema}});
    QSet<qint64> kept;
    for (const HistoryRow& r : rows) kept.insert(r.value("Enr").toLongLong());
    EXPECT_EQ(kept, (QSet<qint64>{voyage, cinema}));
}

}  // namespace
