// The establishments' shows as the settings window writes them: line numbers, deletions, the
// "Billetterie" tick, and the refusals that keep registrations' shows.
#include <gtest/gtest.h>

#include "activities/activity_fixture.h"
#include "activities/ticketing/ticketing_settings_form.h"

namespace qm::activities::test {
namespace {

using core::MsgAnswer;
using ticketing::ShowLine;

class TicketingSettingsTest : public ActivityDbTest {
protected:
    // Writes the lines in a transaction committed only when nothing was refused.
    std::optional<QString> write(const QList<ShowLine>& lines) {
        data::Transaction tx = db.conn().transaction();
        std::optional<QString> refusal = ticketing::writeShows(db.conn(), theatre, lines);
        if (!refusal)
            tx.commit();
        return refusal;
    }
    QStringList stored() {
        QStringList out;
        data::Query q = db.conn().query(
            QStringLiteral("SELECT BILLETTERIE_ligne, BILLETTERIE_libelle FROM SPECTACLES WHERE "
                           "BILLETTERIE_id = ? ORDER BY BILLETTERIE_ligne"),
            {theatre});
        while (q.next()) out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        return out;
    }
    static ShowLine line(const QString& label) {
        ShowLine l;
        l.values.insert(QStringLiteral("BILLETTERIE_libelle"), label);
        return l;
    }
};

TEST_P(TicketingSettingsTest, LinesAreRenumberedAndEmptiedLabelsDeleteTheirShow) {
    if (IsSkipped())
        return;
    insert(
        "SPECTACLES",
        {{"BILLETTERIE_id", theatre}, {"BILLETTERIE_ligne", 4}, {"BILLETTERIE_libelle", "Phèdre"}});
    db.conn().exec(QStringLiteral("UPDATE SPECTACLES SET BILLETTERIE_ligne = 2 WHERE Enr = ?"),
                   {classShow});
    db.conn().exec(QStringLiteral("UPDATE SPECTACLES SET BILLETTERIE_ligne = 1 WHERE Enr = ?"),
                   {singleShow});
    QList<ShowLine> lines = ticketing::loadShows(db.conn(), theatre);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].values.value("BILLETTERIE_ligne").toInt(), 3) << "gaps close on loading";

    // The middle line's label is emptied: its show goes; a new line is added at the end.
    lines[1].values.insert("BILLETTERIE_libelle", QString());
    lines.append(line("Tartuffe"));
    ASSERT_FALSE(write(lines));
    EXPECT_EQ(stored(), (QStringList{"1 Le Cid", QString::fromUtf8("2 Phèdre"), "3 Tartuffe"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPECTACLES WHERE Enr = ?", {classShow}).toInt(), 0);
}

TEST_P(TicketingSettingsTest, ShowsOfRegistrationsAreKept) {
    if (IsSkipped())
        return;
    insert("ACTIVITES", {{"ACTIVITE_table", "Billetterie"},
                         {"ACTIVITE_id", theatre},
                         {"ADULTE_formule1", classShow}});
    struct Case {
        const char* name;
        bool emptyLabel;  // the label emptied, or the line gone
    };
    for (const Case c : {Case{"label emptied", true}, Case{"line removed", false}}) {
        SCOPED_TRACE(c.name);
        QList<ShowLine> lines = ticketing::loadShows(db.conn(), theatre);
        lines[0].values.insert("BILLETTERIE_libelle", QStringLiteral("Le Cid (reprise)"));
        if (c.emptyLabel)
            lines[1].values.insert("BILLETTERIE_libelle", QString());
        else
            lines.removeAt(1);
        const std::optional<QString> refusal = write(lines);
        ASSERT_TRUE(refusal);
        EXPECT_TRUE(refusal->startsWith("Spectacle Casse-Noisette :\n")) << qPrintable(*refusal);
        EXPECT_TRUE(refusal->contains(QString::fromUtf8("intégrité référentielle")));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPECTACLES WHERE BILLETTERIE_libelle IN "
                         "('Le Cid', 'Casse-Noisette')")
                      .toInt(),
                  2)
            << "nothing written";
    }
    // The establishment of a show in use is not deleted either.
    ticketing::TicketingSettingsForm form(db.conn(), services.services(), "Billetterie");
    form.start();
    form.select(theatre);
    form.onMenuAction("ID_Supprimer");
    EXPECT_EQ(services.message.lastText(),
              QString::fromUtf8("Une inscription à cette activité a été enregistrée !\n\nPour "
                                "préserver l'intégrité référentielle, vous ne pouvez pas \n"
                                "supprimer cet enregistrement."));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLETTERIES").toInt(), 1);
}

TEST_P(TicketingSettingsTest, ShowsTickedInASubscriptionAreKept) {
    if (IsSkipped())
        return;
    const qint64 subscription = insert("ACTIVITES", {{"ACTIVITE_table", "Abonnement"}});
    insert("ACTIVITES_details",
           {{"DETAIL_id", subscription}, {"DETAIL_ligne", 1}, {"DETAIL_enr", classShow}});
    // A detail row of another activity that happens to hold the same key does not count.
    const qint64 other = insert("ACTIVITES", {{"ACTIVITE_table", "Billetterie"}});
    insert("ACTIVITES_details",
           {{"DETAIL_id", other}, {"DETAIL_ligne", 1}, {"DETAIL_enr", singleShow}});

    QList<ShowLine> lines = ticketing::loadShows(db.conn(), theatre);
    ASSERT_EQ(lines.size(), 2);
    lines[1].values.insert("BILLETTERIE_libelle", QString());
    const std::optional<QString> refusal = write(lines);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->startsWith("Spectacle Casse-Noisette :\n")) << qPrintable(*refusal);
    lines = ticketing::loadShows(db.conn(), theatre);
    lines[0].values.insert("BILLETTERIE_libelle", QString());
    EXPECT_FALSE(write(lines)) << "the other show goes";

    ticketing::TicketingSettingsForm form(db.conn(), services.services(), "Billetterie");
    form.start();
    form.select(theatre);
    form.onMenuAction("ID_Supprimer");
    EXPECT_TRUE(services.message.lastText().contains(QString::fromUtf8("intégrité référentielle")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPECTACLES WHERE Enr = ?", {classShow}).toInt(), 1);
}

TEST_P(TicketingSettingsTest, WithoutTheTicketTickPricesAreStoredAsZero) {
    if (IsSkipped())
        return;
    QList<ShowLine> lines = ticketing::loadShows(db.conn(), theatre);
    ASSERT_EQ(lines.size(), 2);
    lines[1].values.insert("BILLETTERIE_ce", false);
    lines[0].values.insert("BILLETTERIE_ce", true);
    ASSERT_FALSE(write(lines));
    const auto money = [&](const char* column, qint64 show) {
        return scalar(QStringLiteral("SELECT %1 FROM SPECTACLES WHERE Enr = ?")
                          .arg(QString::fromLatin1(column)),
                      {show})
            .toLongLong();
    };
    EXPECT_EQ(money("BILLETTERIE_adulte_ticket1", classShow), 0);
    EXPECT_EQ(money("BILLETTERIE_enfant_participation2", classShow), 0);
    EXPECT_EQ(money("BILLETTERIE_place_maxi", classShow), 20) << "places are kept";
    EXPECT_EQ(money("BILLETTERIE_unique_ticket", singleShow), 120000) << "ticked: kept";
}

TEST_P(TicketingSettingsTest, DeletingAnEstablishmentTakesItsShowsAndNothingIsCutAt300) {
    if (IsSkipped())
        return;
    for (int i = 0; i < 310; ++i)
        insert("SPECTACLES", {{"BILLETTERIE_id", theatre},
                              {"BILLETTERIE_ligne", 3 + i},
                              {"BILLETTERIE_libelle", QStringLiteral("Séance %1").arg(i)}});
    QList<ShowLine> lines = ticketing::loadShows(db.conn(), theatre);
    EXPECT_EQ(lines.size(), 312);
    ASSERT_FALSE(write(lines));
    EXPECT_EQ(scalar("SELECT MAX(BILLETTERIE_ligne) FROM SPECTACLES").toInt(), 312);

    ticketing::TicketingSettingsForm form(db.conn(), services.services(), "Billetterie");
    form.start();
    form.select(theatre);
    services.message.answer(MsgAnswer::Ok);
    form.onMenuAction("ID_Supprimer");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPECTACLES").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLETTERIES").toInt(), 0);
}

TEST(TicketingSettingsChecks, EstablishmentPanel) {
    struct Case {
        QHash<QString, QString> panel;
        QString message;
        QString key;
    };
    const QString start = "BILLETTERIE_date_debut";
    const QString end = "BILLETTERIE_date_fin";
    const QString name = "BILLETTERIE_etablissement";
    const Case cases[] = {
        {{{start, "01/01/2024"}}, QString::fromUtf8("La salle de cinéma est obligatoire"), name},
        {{{name, "Zénith"}, {start, "abc"}}, "La date est obligatoire !", start},
        {{{name, "Zénith"}, {start, "02/01/2024"}, {end, "01/01/2024"}},
         QString::fromUtf8("La date est erronée !"),
         end},
        {{{name, "Zénith"}, {start, "01/01/2024"}, {end, "01/01/2024"}}, {}, {}},
        {{{name, "Zénith"}, {start, "01/01/2024"}}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto failure = ticketing::checkEstablishment(c.panel);
        EXPECT_EQ(failure ? failure->message : QString(), c.message);
        EXPECT_EQ(failure ? failure->focusKey : QString(), c.key);
    }
}

QM_ON_EVERY_ENGINE(TicketingSettingsTest);

}  // namespace
}  // namespace qm::activities::test
