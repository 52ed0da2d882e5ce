// Ticketing on the shared sheet: pricing within the ceilings, participants, seats, checks, the
// save protocol with its posting, the list, the recap.
#include "activity/framework/list_query.h"
#include "activity/framework/pricing.h"
#include "activity_fixture.h"
#include "core/services/scripted_message_service.h"
#include "data/connection.h"
#include "ui/model/loader/grid_loader.h"

namespace qm::activities::test {
namespace {

using activity::framework::Registration;
using activity::framework::SheetController;
using activity::framework::TariffLine;
using core::Money;

Money euros(qint64 units) {
    return Money::fromUnits(units);
}

class TicketingTest : public ActivityDbTest {
protected:
    // A new registration of M001 for a show, with the household rows ticked as given.
    SheetController& entered(qint64 show, std::initializer_list<int> ticked) {
        SheetController& s = sheet();
        s.newRegistration();
        s.setMember(QStringLiteral("M001"));
        s.setProduct(theatre);
        s.setFormula(show);
        for (int row : ticked) s.setTicked(row, true);
        return s;
    }
    void setCeilings(const char* seasonMoney, const char* yearMoney) {
        db.conn().exec(QStringLiteral("UPDATE SAISONS SET SAISON_participation_saison = ?, "
                                      "SAISON_participation_annee = ? WHERE Enr = ?"),
                       {QVariant::fromValue(Money::parse(QString::fromLatin1(seasonMoney))),
                        QVariant::fromValue(Money::parse(QString::fromLatin1(yearMoney))), season});
    }
    // An accepted registration of M001 already holding `ce` of the council's money.
    void acceptedBefore(qint64 ce) {
        insert("ACTIVITES", {{"ACTIVITE_table", "Billetterie"},
                             {"ACTIVITE_matricule", "M001"},
                             {"ACTIVITE_annee", 2024},
                             {"ACTIVITE_saison", "A"},
                             {"ACCORD_etat", 1},
                             {"TOTAL_ce", QVariant::fromValue(euros(ce))}});
    }
};

TEST_P(TicketingTest, PricesSingleAndClassTariffs) {
    if (IsSkipped())
        return;
    {
        // Single price 12, participation 4: counts 2 and 1 give one line of 3 tickets.
        SheetController& s = entered(singleShow, {0, 1});
        s.setTickets(0, QStringLiteral("2"));
        const Registration& r = s.registration();
        ASSERT_EQ(r.lines.size(), 1);
        EXPECT_EQ(r.lines[0], (TariffLine{"Tarif unique", 3, euros(12)}));
        EXPECT_EQ(r.total, euros(36));
        EXPECT_EQ(r.council, euros(12));
        EXPECT_EQ(r.family, euros(24));
    }
    {
        // By class, lines in the order their classes first appear; the child is a subscriber.
        SheetController& s = entered(classShow, {0, 1, 2});
        const_cast<Registration&>(s.registration()).participants[2].subscriber = true;
        s.setTickets(2, QString());  // an empty count counts one
        const Registration& r = s.registration();
        ASSERT_EQ(r.lines.size(), 2);
        EXPECT_EQ(r.lines[0],
                  (TariffLine{QString::fromUtf8("Tarif Adulte non adhérent"), 2, euros(30)}));
        EXPECT_EQ(r.lines[1],
                  (TariffLine{QString::fromUtf8("Tarif Enfant adhérent"), 1, euros(12)}));
        EXPECT_EQ(r.total, euros(72));
        EXPECT_EQ(r.council, euros(26));
        EXPECT_EQ(r.participantsCaption(), QStringLiteral("2 adultes et 1 enfant"));
    }
    {
        SheetController& s = entered(singleShow, {});
        EXPECT_TRUE(s.registration().lines.isEmpty());
        EXPECT_EQ(s.registration().total, Money());
        EXPECT_EQ(s.registration().council, Money());
    }
}

TEST_P(TicketingTest, CapsApplyInOrderAndStopAtZero) {
    if (IsSkipped())
        return;
    // Share 50 (five adults' tickets at 10), allowance 40, season room 30, year room 100, 25
    // left on the analytic budget.
    struct Case {
        const char* name;
        qint64 allowance;  // written by the participation macro; -1: the macro is missing
        qint64 seasonCeiling, yearCeiling, usedBefore, budget;
        qint64 share;
        bool budgetRead;  // the analytic plan was read
    };
    const Case cases[] = {
        {"every cap", 40, 100, 170, 70, 25, 25, true},
        {"negative allowance", -5, 0, 0, 0, 25, 0, false},
        {"missing macro", -1, 0, 0, 0, 0, 0, false},
        {"season 100, 80 used", 1000, 100, 0, 80, 0, 20, false},
        {"season 100, 120 used", 1000, 100, 0, 120, 0, 0, false},
        {"ceilings of 0", 1000, 0, 0, 500, 0, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().exec(QStringLiteral("DELETE FROM ACTIVITES"));
        db.conn().exec(QStringLiteral("DELETE FROM VBA"));
        insert("VBA", {{"VBA_table", "Billetterie"}, {"VBA_participationce", "Plafond"}});
        if (c.allowance >= 0)
            services.macros.on("Fonctions", "Plafond", [&](QVariantList& args) {
                args[2] = QVariant::fromValue(euros(c.allowance));
                return core::MacroResult{true, {}, {}};
            });
        else
            services.macros.fails("Fonctions", "Plafond", "absente");
        setCeilings(QByteArray::number(c.seasonCeiling).constData(),
                    QByteArray::number(c.yearCeiling).constData());
        if (c.usedBefore)
            acceptedBefore(c.usedBefore);
        db.conn().exec(QStringLiteral("UPDATE BILLETTERIES SET BILLETTERIE_analytique2 = ?"),
                       {c.budget ? QStringLiteral("CULT") : QString()});
        accounting = activity::FixtureAccountingServices();
        accounting.setBudget(QStringLiteral("CULT"), {QString::number(c.budget), QString()});
        SheetController& s = entered(classShow, {0, 1});
        s.setTickets(0, QStringLiteral("4"));
        EXPECT_EQ(s.registration().council, euros(c.share));
        EXPECT_EQ(s.registration().family, s.registration().total - euros(c.share));
        EXPECT_EQ(accounting.budgetLookups() > 0, c.budgetRead);
    }
}

TEST_P(TicketingTest, ProductMacrosReplaceTheShare) {
    if (IsSkipped())
        return;
    services.macros.returns("Fonctions", "ShowShare", 7.5);
    services.macros.returns("Fonctions", "HouseShare", 3);
    db.conn().exec(QStringLiteral("UPDATE SPECTACLES SET BILLETTERIE_vba = ?"), {"ShowShare"});
    {
        SheetController& s = entered(singleShow, {0});
        EXPECT_EQ(s.registration().council, Money::parse("7,5"));
    }
    {
        // A show priced by class never runs its own macro.
        const int before = services.macros.callCount("Fonctions", "ShowShare");
        SheetController& s = entered(classShow, {0});
        EXPECT_EQ(s.registration().council, euros(10));
        EXPECT_EQ(services.macros.callCount("Fonctions", "ShowShare"), before);
    }
    db.conn().exec(QStringLiteral("UPDATE BILLETTERIES SET BILLETTERIE_vba = ?"), {"HouseShare"});
    {
        // The establishment's macro wins, with nobody ticked too.
        SheetController& s = entered(classShow, {});
        EXPECT_EQ(s.registration().council, euros(3));
        EXPECT_EQ(s.registration().family, euros(-3));
    }
}

TEST_P(TicketingTest, TicketCountsStayWithinSixteenBits) {
    if (IsSkipped())
        return;
    SheetController& s = entered(singleShow, {0, 1});
    s.setTickets(0, QStringLiteral("40000"));
    s.setTickets(1, QStringLiteral("30000"));
    ASSERT_EQ(s.registration().lines.size(), 1);
    EXPECT_EQ(s.registration().lines[0].count, 32767);
    EXPECT_EQ(s.registration().participants[0].tickets, 32767);
    EXPECT_EQ(activity::framework::ticketCount(QStringLiteral(" 2,6 billets")), 3);
    EXPECT_EQ(activity::framework::ticketCount(QStringLiteral("abc")), 0);
}

TEST_P(TicketingTest, HouseholdSubscribersAndSeats) {
    if (IsSkipped())
        return;
    // Marie took a subscription this year: she is a subscriber.
    const qint64 sub = insert("ACTIVITES", {{"ACTIVITE_table", "Abonnement"},
                                            {"ACTIVITE_matricule", "M001"},
                                            {"ACTIVITE_annee", 2024},
                                            {"ACCORD_etat", 2}});
    insert(
        "ACTIVITES_participants",
        {{"PARTICIPANT_id", sub}, {"PARTICIPANT_nom", "DURAND"}, {"PARTICIPANT_prenoms", "Marie"}});
    // Another registration of the show holds 12 adults and 3 children.
    insert("ACTIVITES", {{"ACTIVITE_table", "Billetterie"},
                         {"ACTIVITE_id", theatre},
                         {"ADULTE_formule1", classShow},
                         {"NOMBRE_adultes", 12},
                         {"NOMBRE_enfants", 3},
                         {"ACCORD_etat", 2}});
    SheetController& s = sheet();
    s.newRegistration();
    s.setProduct(theatre);
    s.setFormula(classShow);
    s.setMember(QStringLiteral("M001"));
    const Registration& r = s.registration();
    ASSERT_EQ(r.participants.size(), 4);
    QStringList seen;
    for (const auto& p : r.participants)
        seen << p.typeLabel() + QLatin1Char(' ') + p.firstNames + (p.subscriber ? "*" : "");
    EXPECT_EQ(seen, (QStringList{QString::fromUtf8("Adhérent Paul"), "Conjoint Marie*",
                                 "Enfant Hugo", QString::fromUtf8("Enfant Léa")}));
    s.setTicked(0, true);
    s.setTicked(1, true);
    EXPECT_EQ(s.seats().value("BILLETTERIE_place_vendue"), QStringLiteral("17 dont 14A et 3E"));
    EXPECT_EQ(s.seats().value("BILLETTERIE_place_reste"), QStringLiteral("3"));
    EXPECT_EQ(r.lines.size(), 2);  // Marie at the subscriber price
}

TEST_P(TicketingTest, ChecksNamePageAndItem) {
    if (IsSkipped())
        return;
    insert("OD",
           {{"OD_matricule", "M002"}, {"OD_nom", "PETIT"}, {"OD_sortie_date", QDate(2024, 1, 31)}});
    struct Case {
        const char* name;
        std::function<void(SheetController&)> edit;
        QString error;
        QString key;
    };
    const Case cases[] = {
        {"no date", [](SheetController& s) { s.setRegistrationDate({}); },
         QString::fromUtf8("La date d'inscription est obligatoire"), "ACTIVITE_inscription"},
        {"no member", [](SheetController&) {}, "Le matricule est obligatoire",
         "ACTIVITE_matricule"},
        {"member gone", [](SheetController& s) { s.setMember("M002"); },
         QString::fromUtf8("L'adhérent ne fait plus partie du CE ou du COS !"),
         "ACTIVITE_matricule"},
        {"unknown member passes", [](SheetController& s) { s.setMember("M999"); }, QString(),
         QString()},
        {"no establishment", [](SheetController& s) { s.setMember("M001"); },
         "Le centre culturel est obligatoire", "ACTIVITE_id"},
        {"no show",
         [&](SheetController& s) {
             s.setMember("M001");
             s.setProduct(theatre);
         },
         "Le spectacle est obligatoire", "ADULTE_formule1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetController& s = sheet();
        s.newRegistration();
        c.edit(s);
        const core::CheckFailure r = s.check(0).value_or(core::CheckFailure{});
        EXPECT_EQ(r.message, c.error);
        EXPECT_EQ(r.focusKey, c.key);
        EXPECT_EQ(r.page, c.error.isEmpty() ? 0 : 1);
    }
}

TEST_P(TicketingTest, SaveReloadModifyAndParticipantsByRegisterKey) {
    if (IsSkipped())
        return;
    SheetController& s = entered(classShow, {0, 2});
    s.setState(1);
    s.setTickets(2, QStringLiteral("2"));
    s.setParticipantNote(2, QStringLiteral("siège enfant"));
    services.clock.advanceSeconds(90);
    const auto saved = s.save();
    ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
    const qint64 enr = saved.enr;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_participants WHERE PARTICIPANT_id = ?", {enr})
                  .toInt(),
              2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_details WHERE DETAIL_id = ?", {enr}).toInt(),
              2);
    EXPECT_EQ(scalar("SELECT NOMBRE_adultes FROM ACTIVITES WHERE Enr = ?", {enr}).toInt(), 1);
    EXPECT_EQ(scalar("SELECT Modifie_temps FROM ACTIVITES WHERE Enr = ?", {enr}).toInt(), 90);
    EXPECT_TRUE(scalar("SELECT PIECE FROM ACTIVITES WHERE Enr = ?", {enr})
                    .toString()
                    .startsWith(QStringLiteral("FA 24-")));

    // Hugo is renamed in the register: he is still recognised by his register key.
    db.conn().exec(QStringLiteral("UPDATE ENFANTS SET ENFANT_prenoms = ? WHERE ENFANT_prenoms = ?"),
                   {"Hugues", "Hugo"});
    const qint64 hugoRow = scalar(
                               "SELECT Enr FROM ACTIVITES_participants WHERE PARTICIPANT_id = ? "
                               "AND PARTICIPANT_type = 'E'",
                               {enr})
                               .toLongLong();
    SheetController& again = sheet();
    ASSERT_TRUE(again.open(enr, activity::kModify));
    const Registration& r = again.registration();
    ASSERT_EQ(r.participants.size(), 4);
    EXPECT_TRUE(r.participants[0].ticked);
    EXPECT_TRUE(r.participants[2].ticked);
    EXPECT_EQ(r.participants[2].firstNames, QStringLiteral("Hugues"));
    EXPECT_EQ(r.participants[2].tickets, 2);
    EXPECT_EQ(r.participants[2].note, QString::fromUtf8("siège enfant"));
    EXPECT_EQ(r.state, 1);
    again.setTicked(1, true);
    const auto modified = again.save();
    ASSERT_TRUE(modified.saved) << qPrintable(modified.message);
    EXPECT_EQ(scalar("SELECT Modifie_nombre FROM ACTIVITES WHERE Enr = ?", {enr}).toInt(), 1);
    // The child's saved row was updated in place; its name follows the register.
    EXPECT_EQ(
        scalar("SELECT PARTICIPANT_prenoms FROM ACTIVITES_participants WHERE Enr = ?", {hugoRow})
            .toString(),
        QStringLiteral("Hugues"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_participants WHERE PARTICIPANT_id = ?", {enr})
                  .toInt(),
              3);
}

TEST_P(TicketingTest, RefusedPostingRollsEverythingBack) {
    if (IsSkipped())
        return;
    ctx->settings.withoutAccounting = false;
    posting.refuse = true;
    SheetController& s = entered(singleShow, {0});
    s.setState(1);
    const auto refused = s.save();
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.message, QString::fromUtf8("Le transfert comptable ne peut être effectué !"));
    EXPECT_EQ(services.message.requests().back().title,
              QString::fromUtf8("Transfert en Comptabilité"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_participants").toInt(), 0);
    EXPECT_TRUE(s.isEditing());

    posting.refuse = false;
    const auto saved = s.save();
    ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
    ASSERT_EQ(posting.calls.size(), 2);
    EXPECT_EQ(posting.calls.back().enr, saved.enr);
    EXPECT_EQ(posting.calls.back().label,
              QString::fromUtf8("Paul DURAND - Billetterie Théâtre du Parc"));
    EXPECT_TRUE(posting.calls.back().piece.startsWith(QStringLiteral("FA 24-")));
    // The audit copy of the number issued.
    EXPECT_EQ(scalar("SELECT ACTIVITE_enr FROM ACTIVITES_log").toLongLong(), saved.enr);
}

TEST_P(TicketingTest, SaveWithoutSeasonSaysWhy) {
    if (IsSkipped())
        return;
    db.conn().exec(QStringLiteral("DELETE FROM SAISONS"));
    SheetController& s = entered(singleShow, {0});
    const auto r = s.save();
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, QString::fromUtf8("Aucune saison ne couvre la date du 01/03/2024 : "
                                           "l'inscription ne peut être enregistrée !"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES").toInt(), 0);
}

TEST_P(TicketingTest, TwoWorkstationsOnOneRegistration) {
    if (IsSkipped())
        return;
    SheetController& s = entered(singleShow, {0});
    const qint64 enr = s.save().enr;
    ASSERT_NE(enr, 0);
    ASSERT_TRUE(s.open(enr, activity::kModify));
    // The other workstation finds the row locked and gives up.
    std::unique_ptr<data::Connection> other = db.openAnother();
    activity::DatabaseSharedRules otherRules(*other);
    activity::ActivityContext otherCtx{*other, services.services(), accounting, otherRules,
                                       ctx->settings};
    SheetController second(otherCtx, *rules, &posting);
    services.message.answer(core::MsgAnswer::Cancel);
    EXPECT_FALSE(second.open(enr, activity::kModify));
    EXPECT_TRUE(second.open(enr, activity::kView));
    s.setTicked(1, true);
    EXPECT_TRUE(s.save().saved);
}

TEST_P(TicketingTest, ListQueryFiltersAndBalance) {
    if (IsSkipped())
        return;
    SheetController& s = entered(singleShow, {0, 1});
    s.setState(1);
    ASSERT_TRUE(s.save().saved);
    SheetController& t = entered(classShow, {0});
    t.setRegistrationDate(QDate(2024, 2, 1));
    ASSERT_TRUE(t.save().saved);
    insert("ACTIVITES", {{"ACTIVITE_table", "Cinéma"}, {"ACTIVITE_date_debut", QDate(2024, 3, 1)}});

    const auto sheetDef = rules->sheet();
    struct Case {
        const char* name;
        activity::framework::RegistrationListFilters filters;
        int rows;
    };
    using F = activity::framework::RegistrationListFilters;
    F all;
    F march;
    march.periodStart = QDate(2024, 3, 1);
    F openEnd = march;  // an empty end is no bound
    F accepted;
    accepted.state = F::State::Accepted;
    F unpaid;
    unpaid.unpaid = true;
    F day;
    day.registrations = ui::RegistrationPeriod::Day;
    day.reference = QDate(2024, 3, 15);
    const Case cases[] = {{"all", all, 2},          {"from March", march, 1},
                          {"open end", openEnd, 1}, {"accepted", accepted, 1},
                          {"unpaid", unpaid, 1},    {"day", day, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::GridLoadRequest request = activity::framework::buildRegistrationList(
            db.conn().dialect(), sheetDef, c.filters, {QStringLiteral("Photo OD")});
        const ui::GridLoadResult result =
            ui::loadGridFromQuery(db.conn(), request, nullptr, &services.message);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.records(), c.rows);
    }
    const ui::GridLoadResult one = ui::loadGridFromQuery(
        db.conn(),
        activity::framework::buildRegistrationList(db.conn().dialect(), sheetDef, accepted),
        nullptr, &services.message);
    const ui::ListData& data = one.data;
    ASSERT_EQ(data.rowCount(), 1);
    auto cell = [&](const QString& caption) {
        return data.displayText(0, data.columnIndex(caption));
    };
    EXPECT_EQ(cell(QStringLiteral("Spectacle")), QStringLiteral("Le Cid"));
    EXPECT_EQ(cell(QStringLiteral("Billets Adultes")), QStringLiteral("1"));
    EXPECT_EQ(cell(QStringLiteral("Billets")), QStringLiteral("2"));
}

TEST_P(TicketingTest, RecapRows) {
    if (IsSkipped())
        return;
    setCeilings("100", "0");
    acceptedBefore(30);
    acceptedBefore(0);
    SheetController& s = entered(singleShow, {0, 1, 2});
    QStringList texts;
    for (const auto& row : s.recap(QString::fromUtf8("Nombre de tickets déjà achetés")))
        texts << row.text;
    const QLocale fr(QLocale::French, QLocale::France);
    EXPECT_EQ(texts.mid(0, 9),
              (QStringList{"Paul DURAND", QString::fromUtf8("Récapitulatif"),
                           QString::fromUtf8("Année : 2024 - Saison : A"),
                           QString::fromUtf8("Nombre de tickets déjà achetés :"), "par Saison : 2",
                           QString::fromUtf8("par Année : 2"),
                           QString::fromUtf8("Participations déjà prises :"),
                           "par Saison : " + activity::currencyText(euros(42)) + "/" +
                               activity::currencyText(euros(100)),
                           QString::fromUtf8("par Année : ") + activity::currencyText(euros(42))}));
    EXPECT_EQ(texts.at(9), QString::fromUtf8("Coût adhérent"));
    EXPECT_EQ(texts.at(10), QStringLiteral("Tarif unique"));
    EXPECT_EQ(texts.at(11), "3 x " + activity::currencyText(euros(12)) + " = " +
                                activity::currencyText(euros(36)));
    EXPECT_EQ(texts.at(12), "Participation = " + activity::currencyText(euros(-12)));
    EXPECT_EQ(texts.at(13), activity::currencyText(euros(24)));
}

QM_ON_EVERY_ENGINE(TicketingTest);

}  // namespace
}  // namespace qm::activities::test
