#include "activity/season_checks.h"
#include "activity/seasons_hub.h"
#include "activity/seasons_window.h"
#include "sheet_fixture.h"

namespace qm::activity::test {
namespace {

using core::Money;
using core::MsgAnswer;

class SeasonChecksTest : public ActivityTest {
protected:
    qint64 season(const QDate& start, const QDate& end, int year,
                  const QString& code = "Billetterie") {
        QVariantMap v{{"SAISON_table", code},
                      {"SAISON_date_debut", start},
                      {"SAISON_annee", year},
                      {"SAISON_saison", "A"}};
        if (end.isValid())
            v.insert("SAISON_date_fin", end);
        return insert("SAISONS", v);
    }
};
QM_ON_EVERY_ENGINE(SeasonChecksTest);

TEST_P(SeasonChecksTest, SeasonOfDateTakesBothEndsAndAnOpenEnd) {
    season(QDate(2023, 9, 1), QDate(2024, 8, 31), 2024);
    season(QDate(2024, 9, 1), {}, 2025);
    struct Case {
        QDate date;
        QDate start;
        QString year;
    } cases[] = {
        {QDate(2024, 8, 31), QDate(2023, 9, 1), "2024"},
        {QDate(2024, 9, 1), QDate(2024, 9, 1), "2025"},
        {QDate(2031, 1, 1), QDate(2024, 9, 1), "2025"},
        {QDate(2023, 8, 31), QDate(), ""},
    };
    for (const Case& c : cases) {
        const SeasonSpan s = SeasonOfDate(db.conn(), c.date, "BILLETTERIE");
        EXPECT_EQ(s.start, c.start) << qPrintable(c.date.toString());
        EXPECT_EQ(s.year, c.year);
        EXPECT_EQ(s.date, c.date);
    }
    EXPECT_FALSE(SeasonOfDate(db.conn(), QDate(), "Billetterie").date.isValid());
}

TEST(TicketCeiling, SeasonCeilingCapsAndTellsTheYearCeilingCapsSilently) {
    CountCeilings c = CheckSeasonCounts("10", "0", "7", "", 0);
    Money total;
    TicketLine line = CheckTicketCeiling(total, Money::fromUnits(5), 5, c, true);
    EXPECT_EQ(line.count, 3);
    EXPECT_EQ(line.message,
              "Le plafond a été dépassé.\r\nVous désirez 5 tickets. Il ne vous reste que 3 "
              "tickets !");
    EXPECT_EQ(c.remaining[0], 0);
    line = CheckTicketCeiling(total, Money::fromUnits(5), 2, c, true);
    EXPECT_EQ(line.count, 0);
    EXPECT_TRUE(line.message.endsWith("Il ne vous reste que 0 ticket !"));
    EXPECT_EQ(total, Money::fromUnits(15));

    // A product ceiling replaces the season's; the year's caps without a word.
    c = CheckSeasonCounts("10", "3", "0", "2", 4);
    EXPECT_EQ(c.ceiling[0], 4);
    c.applies[0] = false;
    line = CheckTicketCeiling(total, Money::fromCents(250), 5, c, true);
    EXPECT_EQ(line.count, 1);
    EXPECT_TRUE(line.message.isEmpty());
    // Ceilings beyond 16 bits do not wrap.
    c = CheckSeasonCounts("40000", "", "39999", "", 0);
    EXPECT_EQ(c.remaining[0], 1);
}

TEST_P(SeasonChecksTest, AnalyticBudgetAndMemberCeilingLowerTheParticipation) {
    const qint64 product = insert("BILLETTERIES", {{"BILLETTERIE_analytique2", "CULT"}});
    auto booked = [&](const QString& member, qint64 units, int state = 1) {
        return insert("ACTIVITES", {{"ACTIVITE_table", "Billetterie"},
                                    {"ACTIVITE_id", product},
                                    {"ACTIVITE_matricule", member},
                                    {"ACTIVITE_annee", 2024},
                                    {"ACCORD_etat", state},
                                    {"TOTAL_ce", QVariant::fromValue(Money::fromUnits(units))}});
    };
    booked("M002", 900);
    const qint64 own = booked("M001", 50);
    booked("M001", 500, 0);  // not accepted: not counted
    struct Case {
        AnalyticBudget plan;
        qint64 exclude;
        qint64 asked;
        qint64 granted;
    } cases[] = {
        {{"1000", ""}, 0, 80, 50},     // 950 booked on the code
        {{"1000", ""}, own, 80, 80},   // the registration itself is left out
        {{"800", ""}, 0, 80, 0},       // over budget already
        {{"", "120"}, 0, 100, 70},     // the member's ceiling
        {{"5000", "60"}, 0, 100, 10},  // both
        {{"", ""}, 0, 80, 80},         // code not in the plan
    };
    for (const Case& c : cases) {
        accounting.setBudget("CULT", c.plan);
        Money participation = Money::fromUnits(c.asked);
        CapByAnalyticBudget(accounting, *rules, "CULT", participation, "M001", "2024", c.exclude);
        EXPECT_EQ(participation, Money::fromUnits(c.granted)) << qPrintable(c.plan.budget);
    }
    const int lookups = accounting.budgetLookups();
    Money zero;
    CapByAnalyticBudget(accounting, *rules, "CULT", zero, "M001", "2024", 0);
    EXPECT_EQ(accounting.budgetLookups(), lookups);
}

TEST_P(SeasonChecksTest, SeasonSheetRefusesWithItsMessages) {
    ui::Panel sheet;
    for (const char* key :
         {"SAISON_date_debut", "SAISON_date_fin", "SAISON_annee", "SAISON_saison"})
        sheet.add(ui::ItemType::Text, key);
    struct Case {
        const char *start, *end, *year, *label, *message, *key;
    } cases[] = {
        {"", "", "2024", "A", "La date est obligatoire !", "SAISON_date_debut"},
        {"01/09/2024", "31/02/2025", "2024", "A", "La date est obligatoire !", "SAISON_date_fin"},
        {"01/09/2024", "31/08/2024", "2024", "A", "La date est erronée !", "SAISON_date_fin"},
        {"01/09/2024", "", "deux", "A", "L'année est obligatoire !", "SAISON_annee"},
        {"01/09/2024", "", "1998", "A", "L'année est erronée !", "SAISON_annee"},
        {"01/09/2024", "", "2028", "A", "L'année est erronée !", "SAISON_annee"},
        {"01/09/2024", "  01/09/2024 ", "2027", "   ", "La saisie est obligatoire",
         "SAISON_saison"},
        {"01/09/2024", "", "1999", "A", "", ""},
    };
    for (const Case& c : cases) {
        sheet.setValue("SAISON_date_debut", c.start);
        sheet.setValue("SAISON_date_fin", c.end);
        sheet.setValue("SAISON_annee", c.year);
        sheet.setValue("SAISON_saison", c.label);
        const core::CheckFailure failure =
            CheckSeasonSheet(sheet, QDate(2024, 3, 15)).value_or(core::CheckFailure{});
        EXPECT_EQ(failure.message, c.message) << c.year << " " << c.end;
        EXPECT_EQ(failure.focusKey, c.key);
    }
}

class SeasonsWindowTest : public SeasonChecksTest {
protected:
    SeasonsWindowTest() {
        for (const char* key :
             {"SAISON_date_debut", "SAISON_date_fin", "SAISON_annee", "SAISON_saison",
              "SAISON_nombre_saison", "SAISON_participation_saison"})
            sheet.add(ui::ItemType::Text, key);
    }
    ui::Panel sheet;
};
QM_ON_EVERY_ENGINE(SeasonsWindowTest);

TEST_P(SeasonsWindowTest, NewSeasonIsSavedStampedAndModifiedUnderItsLock) {
    SeasonsWindow window(*ctx, sheet, "Billetterie",
                         "Paramétrage des Saisons et Plafonds - Billetterie");
    window.HandleSeasonsCommand(kNew);
    EXPECT_EQ(window.tab(), 2);
    EXPECT_EQ(sheet.tag().toString(), "X");
    sheet.setValue("SAISON_date_debut", "01/09/2024");
    sheet.setValue("SAISON_annee", "2025");
    sheet.setValue("SAISON_saison", "A");
    sheet.setValue("SAISON_nombre_saison", "12+3");
    FormatSeasonItem(sheet.require("SAISON_nombre_saison"));
    EXPECT_EQ(sheet.text("SAISON_nombre_saison"), "15");
    window.itemChanged();
    services.clock.advanceSeconds(40);
    window.HandleSeasonsCommand("ID_Enregistrer");
    ASSERT_TRUE(window.mode().isEmpty());
    ASSERT_EQ(window.rows().size(), 1);
    const qint64 enr = window.selectedKey();
    EXPECT_EQ(scalar("SELECT SAISON_monnaie FROM SAISONS WHERE Enr = ?", {enr}).toString(), "€");
    EXPECT_TRUE(scalar("SELECT SAISON_date_fin FROM SAISONS WHERE Enr = ?", {enr}).isNull());
    EXPECT_EQ(scalar("SELECT SAISON_nombre_saison FROM SAISONS WHERE Enr = ?", {enr}).toInt(), 15);
    EXPECT_EQ(scalar("SELECT Modifie_temps FROM SAISONS WHERE Enr = ?", {enr}).toInt(), 40);

    // Held by this window, the row is refused to another workstation.
    window.HandleSeasonsCommand(kModify);
    ASSERT_EQ(window.mode(), kModify);
    auto otherConn = db.openAnother();
    core::FakeServices otherServices;
    ActivityContext other{*otherConn, otherServices.services(), accounting, *rules, ctx->settings};
    ui::Panel otherSheet;
    SeasonsWindow theirs(other, otherSheet, "Billetterie", "Saisons");
    otherServices.message.answer(MsgAnswer::Cancel);
    theirs.HandleSeasonsCommand(kModify);
    EXPECT_TRUE(theirs.mode().isEmpty());
    EXPECT_EQ(otherServices.message.requests().front().title, "Modification du 01/09/2024");

    sheet.setValue("SAISON_saison", "B");
    window.itemChanged();
    window.HandleSeasonsCommand("ID_Enregistrer");
    EXPECT_EQ(scalar("SELECT SAISON_saison FROM SAISONS WHERE Enr = ?", {enr}).toString(), "B");
    EXPECT_EQ(scalar("SELECT Modifie_nombre FROM SAISONS WHERE Enr = ?", {enr}).toInt(), 1);
    theirs.HandleSeasonsCommand(kModify);
    EXPECT_EQ(theirs.mode(), kModify);
}

TEST_P(SeasonsWindowTest, DeleteAsksFirstAndRemovesOnlyTheNamedSeason) {
    const qint64 older = season(QDate(2023, 9, 1), QDate(2024, 8, 31), 2024);
    const qint64 newer = season(QDate(2024, 9, 1), {}, 2025);
    season(QDate(2024, 9, 1), {}, 2025, "Cinéma");
    SeasonsWindow window(*ctx, sheet, "Billetterie", "Saisons Billetterie");
    ASSERT_EQ(window.selectedKey(), newer);
    services.message.timeOut();
    window.HandleSeasonsCommand("ID_Supprimer");
    EXPECT_EQ(services.message.lastText(),
              "Voulez-vous supprimer l'enregistrement :  du 01/09/2024 ?");
    EXPECT_EQ(db.conn().transactionDepth(), 0);
    EXPECT_EQ(count("SAISONS"), 3);
    window.select(older);
    services.message.answer(MsgAnswer::Ok);
    window.HandleSeasonsCommand("ID_Supprimer");
    EXPECT_EQ(count("SAISONS"), 2);
    EXPECT_TRUE(scalar("SELECT Enr FROM SAISONS WHERE Enr = ?", {older}).isNull());
}

TEST_P(SeasonsWindowTest, CancelOfADirtySheetAsksAndATimedOutAnswerLetsTheQuitGoOn) {
    SeasonsWindow window(*ctx, sheet, "Billetterie", "Saisons");
    window.HandleSeasonsCommand(kNew);
    sheet.setValue("SAISON_annee", "2024");
    window.itemChanged();
    services.message.answer(MsgAnswer::Cancel);
    window.HandleSeasonsCommand("ID_Annuler", true);
    EXPECT_EQ(window.mode(), kNew);
    EXPECT_EQ(services.message.requests().back().seconds, 30);
    services.message.timeOut();
    window.HandleSeasonsCommand("ID_Annuler", true);
    EXPECT_TRUE(window.mode().isEmpty());
    EXPECT_TRUE(window.quitMustGoOn());
    EXPECT_EQ(count("SAISONS"), 0);
}

TEST(SeasonsHub, ShowsTheModulesSwitchedOnAndOpensThem) {
    core::MemoryUserSettings settings("ADMIN");
    core::FakeNavigator navigator;
    settings.setValue("Activités", "Billetterie", "1");
    settings.setValue("Activités", "Voyages", "0");
    SeasonsHubPage page(settings, navigator);
    page.load();
    int shown = 0;
    for (const SeasonsHubEntry& e : page.entries()) shown += e.visible ? 1 : 0;
    EXPECT_EQ(shown, 4);  // three headings and ticketing
    EXPECT_FALSE(page.click(4012));
    EXPECT_TRUE(page.click(4008));
    EXPECT_EQ(navigator.selectedItems(), std::vector<int>{4008});
}

}  // namespace
}  // namespace qm::activity::test
