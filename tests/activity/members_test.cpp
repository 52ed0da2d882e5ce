// The household rows, the member status filter and the member history recap.
#include "activity/participants.h"
#include "activity/statement_rows.h"
#include "sheet_fixture.h"

namespace qm::activity::test {
namespace {

using core::Money;

class MembersTest : public ActivityTest {};
QM_ON_EVERY_ENGINE(MembersTest);

TEST_P(MembersTest, HouseholdWithoutReferenceYearOrRoomIsToldNotDropped) {
    TestSheet sheet;
    ParticipantOptions options;
    options.date = QDate(2023, 6, 1);  // no reference year, nor for "today" once it moves too
    services.clock.set(QDate(2022, 1, 1));
    ParticipantsResult r = LoadParticipantsPanel(*ctx, sheet.registration, "M001", options);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.listed, 1);
    EXPECT_EQ(sheet.registration.text("AD_type1"), "Adhérent");
    EXPECT_FALSE(sheet.registration.require("AD_check2").isVisible());
    EXPECT_TRUE(services.message.lastText().contains("Aucune année de référence"));

    // Seven children for six rows: the rows are filled in order and the rest is named.
    for (int i = 0; i < 5; ++i)
        insert("ENFANTS", {{"ENFANT_matricule", "M001"},
                           {"ENFANT_annee", 2024},
                           {"ENFANT_nom", "DURAND"},
                           {"ENFANT_prenoms", QString("Enfant%1").arg(i)},
                           {"ENFANT_date_naissance", QDate(2016 + i, 1, 1)}});
    options.date = QDate(2024, 6, 1);
    r = LoadParticipantsPanel(*ctx, sheet.registration, "M001", options);
    EXPECT_EQ(r.listed, 6);
    EXPECT_EQ(sheet.registration.text("AD_prenoms3"), "Hugo");  // eldest child first
    EXPECT_TRUE(r.warning.contains("Enfant4")) << qPrintable(r.warning);

    // Children of 12 at the date only: the eldest (12 since February); Léa and Enfant0 are 8.
    TestSheet children;
    options.childrenOnly = true;
    options.ageMin = 9;
    options.ageMax = 12;
    r = LoadParticipantsPanel(*ctx, children.registration, "M001", options);
    EXPECT_EQ(r.listed, 1);
    EXPECT_EQ(children.registration.text("AD_prenoms1"), "Hugo");
    EXPECT_EQ(children.registration.text("AD_age1"), "");  // no date on the sheet for the ages
    children.registration.setChecked("AD_check1", true);
    EXPECT_EQ(SummariseParticipants(children.registration, kView, false, false).caption,
              "1 enfant");
    EXPECT_FALSE(LoadParticipantsPanel(*ctx, children.registration, "NOBODY", options).found);
}

TEST_P(MembersTest, StatusFilterSelectsAtTheReferenceDate) {
    insert("OD", {{"OD_matricule", "LEFT"}, {"OD_sortie_date", QDate(2024, 12, 31)}});
    insert("OD", {{"OD_matricule", "LATER"}, {"OD_sortie_date", QDate(2025, 1, 1)}});
    insert("OD", {{"OD_matricule", "EXT"}, {"OD_exterieur", true}});
    insert("OD", {{"OD_matricule", "CONC"}, {"OD_conciergerie", true}});
    struct Case {
        QSet<QString> ticked;
        QStringList members;
    } cases[] = {
        {{"sortis"}, {"LEFT"}},
        {{"actifs", "retraités"}, {"CONC", "LATER", "M001"}},
        {{"extérieurs"}, {"EXT"}},
        {{"conciergerie"}, {"CONC"}},
    };
    for (const Case& c : cases) {
        rules::SqlFragment where;
        BuildMemberStatusFilter(db.conn().dialect(), c.ticked, QDate(2024, 12, 31), where, true);
        ASSERT_TRUE(where.sql.startsWith(" WHERE "));
        data::Query q = db.conn().query(
            "SELECT OD_matricule FROM OD" + where.sql + " ORDER BY OD_matricule", where.binds);
        QStringList found;
        while (q.next()) found << q.value(0).toString();
        EXPECT_EQ(found, c.members) << qPrintable(*c.ticked.begin());
    }
    rules::SqlFragment none{"x = 1", {}};
    BuildMemberStatusFilter(db.conn().dialect(), {}, QDate(2024, 1, 1), none, true);
    EXPECT_EQ(none.sql, "x = 1");
}

TEST_P(MembersTest, HistoryRecapSumsTheSeasonUpToTheDate) {
    insert("SAISONS", {{"SAISON_table", "Billetterie"},
                       {"SAISON_date_debut", QDate(2024, 1, 1)},
                       {"SAISON_annee", 2024},
                       {"SAISON_saison", "A"}});
    auto booked = [&](const QString& code, const QDate& start, qint64 famille) {
        insert("ACTIVITES", {{"ACTIVITE_table", code},
                             {"ACTIVITE_matricule", "M001"},
                             {"ACTIVITE_date_debut", start},
                             {"TOTAL_famille", QVariant::fromValue(Money::fromUnits(famille))}});
    };
    booked("Billetterie", QDate(2023, 12, 31), 1000);  // before the season
    booked("Billetterie", QDate(2024, 2, 1), 10);
    booked("Billetterie2", QDate(2024, 3, 15), 5);  // on the date itself
    booked("Cinéma", QDate(2024, 2, 1), 300);
    MemberHistoryTable t = MemberHistoryTotals(*ctx, QDate(2024, 3, 15), "Billetterie,Billetterie2",
                                               "M001", "Récapitulatif de la Billetterie");
    ASSERT_TRUE(t.printed);
    EXPECT_EQ(t.heading, "Récapitulatif de la Billetterie\n Année 2024");
    EXPECT_EQ(t.values[0], currencyText(Money::fromUnits(15)));
    EXPECT_EQ(t.values[1], "");
    EXPECT_FALSE(MemberHistoryTotals(*ctx, QDate(2023, 6, 1), "Billetterie", "M001", "R").printed);
}

}  // namespace
}  // namespace qm::activity::test
