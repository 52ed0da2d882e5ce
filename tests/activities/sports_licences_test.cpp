// Sports licences on the shared sheet: the club's rate of the licence price up to its ceiling,
// the club's macros, the analytic budget, the household of the club's reference year, the checks
// and the save accepted on the registration date with its posting on the charge account.
#include "activities/sports_licences/licence_rules.h"
#include "activity/framework/merge_records.h"
#include "activity/framework/statement_data.h"
#include "activity/payment_defaults.h"
#include "activity/payment_panels.h"
#include "activity_fixture.h"
#include "ui/model/panel/panel.h"

namespace qm::activities::test {
namespace {

using activity::framework::Rate;
using activity::framework::SheetController;
using core::Money;

class SportsLicencesTest : public ActivityDbTest {
protected:
    void SetUp() override {
        ActivityDbTest::SetUp();
        if (IsSkipped())
            return;
        sports_licences::registerSportsLicences();
        insert("SAISONS", {{"SAISON_table", "LS"},
                           {"SAISON_date_debut", QDate(2023, 9, 1)},
                           {"SAISON_date_fin", QDate(2024, 8, 31)},
                           {"SAISON_annee", 2024},
                           {"SAISON_saison", "A"}});
        club = insert("LS", {{"LS_etablissement", "Judo club"},
                             {"LS_date_debut", QDate(2023, 9, 1)},
                             {"LS_participation", 0.5},
                             {"LS_plafond", "150"},
                             {"LS_charge_compte", "657000"},
                             {"LS_analytique2", "SPORT"},
                             {"LS_ir", 2024}});
        licenceRules = activity::framework::makeSheetRules("LS");
        ASSERT_TRUE(licenceRules);
    }

    SheetController& licence(const QString& price) {
        sheet_ = std::make_unique<SheetController>(*ctx, *licenceRules, &posting);
        sheet_->newRegistration();
        sheet_->setMember("M001");
        sheet_->setProduct(club);
        sheet_->setTicked(2, true);
        sports_licences::setLicencePrice(*sheet_, price);
        return *sheet_;
    }

    std::unique_ptr<activity::framework::SheetRules> licenceRules;
    std::unique_ptr<SheetController> sheet_;
    qint64 club = 0;
};

TEST(LicenceRate, ExactToTheCentHalfAwayFromZero) {
    struct Case {
        double fraction;
        const char* amount;
        const char* share;
    };
    for (const Case c :
         {Case{0.5, "150", "75"}, Case{0.3335, "100", "33.35"}, Case{0.3335, "10.01", "3.34"},
          Case{0.005, "1", "0.01"}, Case{0.1, "0.05", "0.01"}, Case{0.0, "100", "0"}}) {
        EXPECT_EQ(Rate::fromFraction(c.fraction).of(Money::parse(c.amount)), Money::parse(c.share))
            << c.fraction << " of " << c.amount;
    }
    EXPECT_TRUE(Rate::fromValue(QVariant()).isZero());
    EXPECT_TRUE(Rate::fromValue(QStringLiteral("abc")).isZero());
}

TEST_P(SportsLicencesTest, PricingTable) {
    if (IsSkipped())
        return;
    accounting.setBudget("SPORT", {});
    struct Case {
        const char* name;
        const char* update;  // on the club's row
        const char* price;
        const char* total;
        const char* share;
        qint64 ceiling = 150;
    };
    const QList<Case> cases = {
        {"ceiling below the price", "", "180", "180", "75"},
        {"expression, no ceiling", "LS_plafond = NULL", "100+20", "120", "60"},
        {"ceiling above the price", "", "120", "120", "60", 500},
        {"no rate", "LS_participation = NULL", "120", "120", "0"},
        {"no price", "", "", "0", "0"},
        {"33,35 %", "LS_participation = 0.3335, LS_plafond = NULL", "10.01", "10.01", "3.34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().exec("UPDATE LS SET LS_participation = 0.5, LS_plafond = ?",
                       {QVariant::fromValue(Money::fromUnits(c.ceiling))});
        if (*c.update)
            db.conn().exec(QStringLiteral("UPDATE LS SET %1").arg(c.update));
        SheetController& s = licence(c.price);
        EXPECT_EQ(s.registration().total, Money::parse(c.total));
        EXPECT_EQ(s.registration().council, Money::parse(c.share));
        EXPECT_EQ(s.registration().family, Money::parse(c.total) - Money::parse(c.share));
    }
}

TEST_P(SportsLicencesTest, MacrosAndBudget) {
    if (IsSkipped())
        return;
    // The club's macro gives the share; the cost stays the licence price.
    db.conn().exec("UPDATE LS SET LS_vba = 'Forfait'");
    services.macros.returns("Fonctions", "Forfait", 40.004);
    SheetController& s = licence("120");
    EXPECT_EQ(s.registration().total, Money::fromUnits(120));
    EXPECT_EQ(s.registration().council, Money::fromUnits(40));
    EXPECT_EQ(s.registration().family, Money::fromUnits(80));
    // A macro answering 0 leaves the rate to decide.
    services.macros.returns("Fonctions", "Forfait", 0);
    s.refresh();
    EXPECT_EQ(s.registration().council, Money::fromUnits(60));

    // The second macro works on the share; a negative answer ends as 0.
    db.conn().exec("UPDATE LS SET LS_vba = NULL, LS_vba2 = 'Ajuste'");
    services.macros.returns("Fonctions", "Ajuste", -5);
    SheetController& t = licence("120");
    EXPECT_EQ(t.registration().council, Money());
    EXPECT_EQ(t.registration().family, Money::fromUnits(120));

    // A budget already spent by earlier licences of the year.
    db.conn().exec("UPDATE LS SET LS_vba2 = NULL");
    activity::AnalyticBudget budget;
    budget.budget = QStringLiteral("100");
    accounting.setBudget("SPORT", budget);
    insert("ACTIVITES", {{"ACTIVITE_table", "LS"},
                         {"ACTIVITE_id", club},
                         {"ACTIVITE_matricule", "M002"},
                         {"ACTIVITE_annee", 2024},
                         {"ACCORD_etat", 1},
                         {"TOTAL_ce", QVariant::fromValue(Money::fromUnits(100))}});
    SheetController& u = licence("120");
    EXPECT_EQ(u.registration().council, Money());
    EXPECT_EQ(u.registration().family, Money::fromUnits(120));
}

TEST_P(SportsLicencesTest, ChecksNameTheItem) {
    if (IsSkipped())
        return;
    SheetController& s = licence("");
    ASSERT_TRUE(s.check(1));
    EXPECT_EQ(s.check(1)->message, QStringLiteral("Le montant est obligatoire"));
    EXPECT_EQ(s.check(1)->focusKey, QStringLiteral("ENFANT_ticket1"));
    sports_licences::setLicencePrice(s, "80");
    s.setTicked(2, false);
    ASSERT_TRUE(s.check(1));
    EXPECT_EQ(s.check(1)->focusKey, QStringLiteral("PARTICIPANTS"));

    sheet_ = std::make_unique<SheetController>(*ctx, *licenceRules, &posting);
    sheet_->newRegistration();
    sheet_->setMember("M001");
    ASSERT_TRUE(sheet_->check(1));
    EXPECT_EQ(sheet_->check(1)->message, QString::fromUtf8("L'établissement est obligatoire"));
    EXPECT_EQ(sheet_->check(1)->focusKey, QStringLiteral("ACTIVITE_id"));
}

// The recap's texts, one a row.
QStringList recapTexts(SheetController& s) {
    QStringList texts;
    for (const activity::framework::RecapRow& row : s.recap(s.rules().sheet().countCaption))
        texts << row.text;
    return texts;
}

// The recap counts this licence with the earlier ones against the season's ceilings, shows the
// price and the share once a price is typed, and what is left to refund.
TEST_P(SportsLicencesTest, RecapCountsThisLicenceAndShowsPriceAndRefund) {
    if (IsSkipped())
        return;
    accounting.setBudget("SPORT", {});
    db.conn().exec("UPDATE SAISONS SET SAISON_nombre_saison = 3, SAISON_participation_annee = ?",
                   {QVariant::fromValue(Money::fromUnits(200))});
    for (int i = 0; i < 2; ++i)
        insert("ACTIVITES", {{"ACTIVITE_table", "LS"},
                             {"ACTIVITE_matricule", "M001"},
                             {"ACTIVITE_annee", 2024},
                             {"ACTIVITE_saison", "A"},
                             {"ACCORD_etat", 1},
                             {"TOTAL_ce", QVariant::fromValue(Money::fromUnits(10))}});
    auto money = [](qint64 units) { return activity::currencyText(Money::fromUnits(units)); };
    SheetController& s = licence("180");
    const QStringList priced = {
        QStringLiteral("Paul DURAND"),
        QString::fromUtf8("Récapitulatif"),
        QString::fromUtf8("Année : 2024 - Saison : A"),
        QString::fromUtf8("Nombre d'inscriptions :"),
        QStringLiteral("par Saison : 3/3"),
        QString::fromUtf8("par Année : 3"),
        QString::fromUtf8("Participations déjà prises :"),
        QStringLiteral("par Saison : ") + money(95),
        QString::fromUtf8("par Année : ") + money(95) + QLatin1Char('/') + money(200),
        QString::fromUtf8("Coût adhérent"),
        QStringLiteral("Licence = ") + money(180),
        QStringLiteral("Participation = ") + money(-75),
        money(105),
        QString::fromUtf8("à Rembourser"),
        money(-75)};
    EXPECT_EQ(recapTexts(s), priced);
    const QList<activity::framework::RecapRow> rows = s.recap(QString());
    ASSERT_EQ(rows.size(), priced.size());
    EXPECT_EQ(rows[10].level, 3);
    EXPECT_EQ((QList<int>{rows[12].level, rows[12].height, rows[12].pointSize}),
              (QList<int>{2, 480, 14}));

    // No price: neither the price nor the share; the family's row follows "Coût adhérent".
    sports_licences::setLicencePrice(s, QString());
    QStringList unpriced = recapTexts(s);
    ASSERT_GE(unpriced.size(), 11);
    EXPECT_EQ(unpriced[9], QString::fromUtf8("Coût adhérent"));
    EXPECT_EQ(unpriced[10], money(0));

    // No season covers the club's start: the recap stops at the year and season.
    db.conn().exec("DELETE FROM SAISONS");
    SheetController& t = licence("180");
    EXPECT_EQ(recapTexts(t),
              priced.mid(0, 2) + QStringList{QString::fromUtf8("Année :  - Saison : ")});

    // No club: the member and the heading; no member: nothing.
    sheet_ = std::make_unique<SheetController>(*ctx, *licenceRules, &posting);
    sheet_->newRegistration();
    sheet_->setMember("M001");
    EXPECT_EQ(recapTexts(*sheet_), priced.mid(0, 2));
    sheet_->newRegistration();
    EXPECT_TRUE(recapTexts(*sheet_).isEmpty());
}

TEST_P(SportsLicencesTest, SaveReloadKeepsTheHouseholdOfTheClubYear) {
    if (IsSkipped())
        return;
    ctx->settings.withoutAccounting = false;
    SheetController& s = licence("180");
    s.setExtra("ADULTE_numero1", "L-42");
    s.setRegistrationDate(QDate(2024, 3, 12));
    s.setState(0);  // accepted at once, whatever is asked
    const auto saved = s.save();
    ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
    ASSERT_EQ(posting.calls.size(), 1);
    EXPECT_EQ(posting.calls[0].label, QStringLiteral("Paul DURAND - Licence Sportive Judo club"));
    auto column = [&](const char* c) {
        return scalar(QStringLiteral("SELECT %1 FROM ACTIVITES WHERE Enr = ?").arg(c), {saved.enr});
    };
    EXPECT_EQ(column("ACCORD_etat").toInt(), 1);
    EXPECT_EQ(column("ACCORD_date").toDate(), QDate(2024, 3, 12));
    EXPECT_EQ(column("ADULTE_numero1").toString(), QStringLiteral("L-42"));
    EXPECT_EQ(column("ACTIVITE_participation").toDouble(), 0.5) << "the rate it was priced at";
    EXPECT_EQ(
        scalar("SELECT PARTICIPANT_table FROM ACTIVITES_participants WHERE PARTICIPANT_id = ?",
               {saved.enr})
            .toString(),
        QStringLiteral("ENFANTS"));

    // The child leaves the household of the club's year: the saved licence still names him.
    db.conn().exec("UPDATE ENFANTS SET ENFANT_annee = 2023 WHERE ENFANT_prenoms = 'Hugo'");
    ASSERT_TRUE(s.open(saved.enr, activity::kModify));
    const auto& r = s.registration();
    EXPECT_EQ(r.extra.value("ENFANT_ticket1").value<Money>(), Money::fromUnits(180));
    EXPECT_EQ(r.extra.value("ACTIVITE_participation").toDouble(), 0.5);
    EXPECT_EQ(r.council, Money::fromUnits(75));
    EXPECT_EQ(r.ticked(), 1);
    ASSERT_TRUE(r.firstTicked());
    EXPECT_EQ(r.firstTicked()->firstNames, QStringLiteral("Hugo"));
    const auto again = s.save();
    ASSERT_TRUE(again.saved) << qPrintable(again.message);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM ACTIVITES_participants WHERE PARTICIPANT_id = ?", {saved.enr})
            .toInt(),
        1);
}

// What is left to refund, signed as the schedule shows it (negative: the council owes it).
Money owed(const SheetController& s) {
    return s.balance().value_or(Money::fromUnits(999));
}

// The captions of the schedule page's recap of the rows paid.
QStringList scheduleCaptions(SheetController& s) {
    QStringList captions;
    for (const ui::PanelItem* item : s.schedulePanel().items())
        if (item->key().isEmpty() && item->level() == 0)
            captions << item->caption();
    return captions;
}

TEST_P(SportsLicencesTest, RefundsAndTheirCancellationsFromTheCouncilSide) {
    if (IsSkipped())
        return;
    SheetController& s = licence("120");
    s.setRegistrationDate(QDate(2024, 3, 12));
    ASSERT_EQ(s.registration().council, Money::fromUnits(60));
    EXPECT_EQ(owed(s), Money::fromUnits(-60));
    EXPECT_EQ(s.schedulePanel().require(activity::kResultKey).caption().trimmed(),
              QStringLiteral("à Rembourser"));

    // The refund's button fills the row at the registration date with what is owed.
    ui::Panel& pay = s.paymentsPanel();
    ASSERT_TRUE(s.paymentButton("REMBOURSEMENT_montant"));
    EXPECT_EQ(pay.text("REMBOURSEMENT_date"), QStringLiteral("12/03/24"));
    EXPECT_EQ(pay.text("REMBOURSEMENT_mode"), QStringLiteral("CHQ"));
    EXPECT_EQ(pay.text("REMBOURSEMENT_montant"), activity::currencyText(Money::fromUnits(60)));
    EXPECT_EQ(owed(s), Money());

    // Refunded 80 instead: the cancellation's button asks the 20 back; the third refund row
    // proposes nothing more.
    pay.setValue("REMBOURSEMENT_montant", QStringLiteral("80"), ui::Origin::User);
    s.paymentsChanged();
    EXPECT_EQ(owed(s), Money::fromUnits(20));
    ASSERT_TRUE(s.paymentButton("REGLEMENT_montant1"));
    EXPECT_EQ(pay.text("REGLEMENT_montant1"), activity::currencyText(Money::fromUnits(20)));
    EXPECT_EQ(pay.text("REGLEMENT_date1"), QStringLiteral("12/03/24"));
    // The recaps say what the rows are: a refund, its cancellation, what is left to refund.
    const QStringList recapped = {QStringLiteral("Remboursement"),
                                  QString::fromUtf8("Annulation d'un Remboursement")};
    for (const QString& caption : recapped)
        EXPECT_TRUE(scheduleCaptions(s).contains(caption)) << qPrintable(caption);
    const QList<activity::framework::RecapRow> recap = s.recap(QString());
    ASSERT_GE(recap.size(), 2);
    EXPECT_EQ(recap[recap.size() - 2].text, QStringLiteral("à Rembourser"));
    EXPECT_EQ(recap.last().text, activity::currencyText(owed(s)));
    ASSERT_TRUE(s.paymentButton("REMBOURSEMENT_montant3"));
    EXPECT_EQ(pay.text("REMBOURSEMENT_montant3"), activity::currencyText(Money()));
    pay.setValue("REMBOURSEMENT_montant3", QString(), ui::Origin::User);
    EXPECT_FALSE(s.paymentButton("ACOMPTE_montant")) << "the deposit's button does nothing";

    const auto saved = s.save();
    ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
    // Stored: the refund negative, its cancellation positive; the till reads the other way.
    auto stored = [&](const char* type, const char* table, const char* column, const char* key) {
        data::Query q = db.conn().query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4").arg(column, table, key, type),
            {saved.enr});
        return q.next() ? q.money(0) : Money::fromUnits(999);
    };
    EXPECT_EQ(stored("REGLEMENT_type = 'RB'", "ACTIVITES_reglements", "REGLEMENT_montant",
                     "REGLEMENT_id"),
              Money::fromUnits(-80));
    EXPECT_EQ(stored("REGLEMENT_type = 'R1'", "ACTIVITES_reglements", "REGLEMENT_montant",
                     "REGLEMENT_id"),
              Money::fromUnits(20));
    EXPECT_EQ(
        stored("CAISSE_operation = 'Remboursement'", "CAISSES", "CAISSE_montant", "CAISSE_enr"),
        Money::fromUnits(80));
    EXPECT_EQ(stored(qPrintable(QString::fromUtf8("CAISSE_operation = 'Règlement'")), "CAISSES",
                     "CAISSE_montant", "CAISSE_enr"),
              Money::fromUnits(-20));

    // Opened again, the rows and the settled balance come back.
    ASSERT_TRUE(s.open(saved.enr, activity::kView));
    EXPECT_EQ(s.paymentsPanel().text("REMBOURSEMENT_montant"),
              activity::currencyText(Money::fromUnits(80)));
    EXPECT_EQ(s.paymentsPanel().text("REGLEMENT_montant1"),
              activity::currencyText(Money::fromUnits(20)));
    EXPECT_EQ(owed(s), Money());
    for (const QString& caption : recapped)
        EXPECT_TRUE(scheduleCaptions(s).contains(caption)) << qPrintable(caption);
    EXPECT_FALSE(s.paymentButton("REMBOURSEMENT_montant2")) << "nothing while looked at";
}

TEST_P(SportsLicencesTest, RefundPieceFollowsItsOwnTypeLeavingTheOpenLicenceOut) {
    if (IsSkipped())
        return;
    auto line = [&](qint64 registration, const char* type, const QVariant& piece) {
        insert(
            "ACTIVITES_reglements",
            {{"REGLEMENT_id", registration}, {"REGLEMENT_type", type}, {"REGLEMENT_piece", piece}});
    };
    const qint64 open = insert("ACTIVITES", {{"ACTIVITE_table", "LS"}});
    const qint64 other = insert("ACTIVITES", {{"ACTIVITE_table", "Billetterie"}});
    line(other, "RB", "7");
    line(other, "RB", "12 bis");
    line(other, "RB", "CHQ 300");  // begins with no number: counts 0
    line(other, "RB", QVariant());
    line(other, "RB2", "99");
    line(open, "RB", "500");  // the open licence's own line, about to be rewritten
    struct Case {
        const char* key;
        qint64 enr;
        const char* proposed;
    };
    for (const Case& c :
         {Case{"REMBOURSEMENT_piece", open, "13"}, Case{"REMBOURSEMENT_piece", 0, "501"},
          Case{"REMBOURSEMENT_piece2", open, "100"}, Case{"REMBOURSEMENT_piece3", open, ""},
          Case{"REGLEMENT_piece1", open, ""}}) {
        EXPECT_EQ(activity::ProposeRefundPiece(db.conn(), c.key, c.enr), c.proposed)
            << c.key << " for " << c.enr;
    }
    // On the sheet the piece button writes it.
    SheetController& s = licence("120");
    ASSERT_TRUE(s.paymentButton("REMBOURSEMENT_piece"));
    EXPECT_EQ(s.paymentsPanel().text("REMBOURSEMENT_piece"), QStringLiteral("501"));
}

TEST_P(SportsLicencesTest, ClubsOfferedAreThoseOfTheRegistrationDate) {
    if (IsSkipped())
        return;
    insert("LS", {{"LS_etablissement", "Tennis ancien"},
                  {"LS_date_debut", QDate(2022, 9, 1)},
                  {"LS_date_fin", QDate(2023, 8, 31)}});
    insert("LS", {{"LS_etablissement", "Escrime"},
                  {"LS_date_debut", QDate(2023, 9, 1)},
                  {"LS_date_fin", QDate(2024, 3, 12)}});
    insert("LS", {{"LS_etablissement", "Voile futur"}, {"LS_date_debut", QDate(2024, 6, 1)}});
    SheetController& s = licence("120");
    auto offered = [&](const QDate& date) {
        s.setRegistrationDate(date);
        QStringList names;
        for (const auto& [enr, name] :
             licenceRules->dropDown(*ctx, "ACTIVITE_id", s.registration()))
            names << name;
        return names;
    };
    EXPECT_EQ(offered(QDate(2024, 3, 12)), QStringList({"Escrime", "Judo club"}))
        << "the last day of a period counts";
    EXPECT_EQ(offered(QDate(2024, 3, 13)), QStringList({"Judo club"}));
    EXPECT_EQ(offered(QDate(2024, 7, 1)), QStringList({"Judo club", "Voile futur"}));
    EXPECT_EQ(offered(QDate(2023, 1, 1)), QStringList({"Tennis ancien"}));
}

TEST_P(SportsLicencesTest, StatementAndMergeNameEveryBeneficiary) {
    if (IsSkipped())
        return;
    SheetController& s = licence("45");
    s.setTicked(3, true);
    s.setRegistrationDate(QDate(2020, 2, 3));
    s.setExtra("ADULTE_numero1", "L-7");
    s.setExtra("ADULTE_carte1", "Judo");
    db.conn().exec("UPDATE SAISONS SET SAISON_date_debut = ?", {QDate(2019, 9, 1)});
    s.refresh();
    const auto saved = s.save();
    ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
    QStringList names;
    for (const auto& p : s.registration().participants)
        if (p.ticked)
            names << p.firstNames + " " + p.name;

    activity::framework::StatementRequest request;
    request.keys = {saved.enr};
    const auto statements =
        activity::framework::buildStatements(*ctx, licenceRules->sheet(), request);
    ASSERT_EQ(statements.size(), 1);
    const auto& st = statements[0];
    EXPECT_EQ(st.activity, QStringLiteral("Licences sportives"));
    EXPECT_EQ(st.headline, QStringLiteral("Lundi 03 Février 2020 - Judo club"));
    QStringList rows;
    for (const auto& [caption, value] : st.rows) rows << caption + "=" + value;
    EXPECT_EQ(rows, QStringList({"Service=", "Etablissement=Judo club", "du=03/02/2020",
                                 QString::fromUtf8("Bénéficiaire=") + names.join(", "),
                                 QString::fromUtf8("Numéro=L-7")}));
    ASSERT_EQ(st.details.size(), 1);
    EXPECT_EQ(st.details[0].value(0), QStringLiteral("Judo")) << "the sport is the cost line";
    EXPECT_EQ(st.schedule.state, QStringLiteral("à Rembourser")) << "nothing refunded yet";
    EXPECT_EQ(st.schedule.balance, Money::parse("-22.5"));

    // One merge line per beneficiary, 39 fields; the price plain, the amounts in euros.
    const auto merge =
        activity::framework::buildMergeData(*ctx, licenceRules->sheet(), {saved.enr});
    const QStringList fields = merge.fields.split(',');
    ASSERT_EQ(fields.size(), 39);
    EXPECT_EQ(fields.mid(29, 5), QStringList({"centre_sportif", "activite", "participant", "numero",
                                              "montant_licence"}));
    ASSERT_EQ(merge.records.size(), 2u);
    QStringList merged;
    for (const QVariantList& record : merge.records) {
        ASSERT_EQ(record.size(), 39);
        merged << record[31].toString();
        EXPECT_EQ(record[29].toString(), QStringLiteral("Judo club"));
        EXPECT_EQ(record[33].toString(), QStringLiteral("45"));
        EXPECT_EQ(record[34].toString(), QStringLiteral("0"));
        EXPECT_EQ(record[35].toString(), Money::parse("-22.5").toString(Money::Format::Currency));
    }
    EXPECT_EQ(merged, names);
}

QM_ON_EVERY_ENGINE(SportsLicencesTest);

}  // namespace
}  // namespace qm::activities::test
