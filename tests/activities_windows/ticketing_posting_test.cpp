// Ticketing saved with the accounting on, posted by the Compta engine: a payment line dropped on
// the sheet has its entry cancelled, and the hosted sheet posts through the accounting the shell
// lends it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "accounting/ledger_services.h"
#include "activities/activity_fixture.h"
#include "activity/registration_mapping.h"
#include "activity/windows/activity_sheet_form.h"
#include "app/demo/demo_data.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/record.h"

using namespace qm;
using activity::framework::SheetController;
using core::Money;

namespace {

// The hosted ticketing sheet on `conn`, lent the Compta engine's services as the program lends
// them; `made` counts the services made.
std::unique_ptr<QWidget> hostedSheet(data::Connection& conn, core::FakeServices& services,
                                     int* made = nullptr) {
    activities::ticketing::registerTicketing();
    activity::ActivityWindowEnvironment env;
    env.conn = &conn;
    env.services = services.services();
    env.accounting = [&services, made](data::Connection& c) {
        if (made)
            ++*made;
        auto lent = std::make_shared<accounting::LedgerServices>(
            c, accounting::LedgerServices::Options{&services.clock, &services.message,
                                                   c.target().folder, c.target().baseName});
        return activity::WindowAccounting{lent, lent.get()};
    };
    return std::unique_ptr<QWidget>(
        activity::makeActivitySheetWindow(
            env, activity::framework::makeSheetRules(QStringLiteral("Billetterie")), nullptr)
            .widget);
}

SheetController& controllerOf(QWidget& window) {
    return window.findChild<activity::ActivitySheetForm*>()->controller();
}

class TicketingPosting : public activities::test::ActivityDbTest {
protected:
    void SetUp() override {
        ActivityDbTest::SetUp();
        if (IsSkipped())
            return;
        insert("MODES_reglement", {{"MODE_id", "CHQ"},
                                   {"MODE_libelle", QString::fromUtf8("Chèque")},
                                   {"MODE_compte1", "511200"},
                                   {"MODE_journal1", "BQ"},
                                   {"MODE_compte2", "512000"},
                                   {"MODE_journal2", "BQ2"}});
        data::Record year(*data::Catalogue::instance().table("DOSSIERS", data::Db::Compta));
        year.setValue("DOSSIER_exercice", "2024");
        year.setValue("DOSSIER_date_debut", QDate(2024, 1, 1));
        year.setValue("DOSSIER_date_fin", QDate(2024, 12, 31));
        year.setValue("DOSSIER_chevauchement", 2);
        year.setValue("DOSSIER_transfert", 1);
        year.insert(db.conn());
        setDraftEntries(true);
    }
    void TearDown() override {
        controller.reset();
        ActivityDbTest::TearDown();
    }

    void setDraftEntries(bool drafts) {
        db.conn().exec(
            QStringLiteral(
                "UPDATE LICENCE SET COMPTA_dossier = ?, COMPTA_journal_produit_code = ?, "
                "COMPTA_journal_produit_libelle = ?, COMPTA_journal_charge_code = ?, "
                "COMPTA_journal_charge_libelle = ?, QMR_sans_compta = 0, "
                "COMPTA_encaissement_decaissement = 0, COMPTA_detail = 1, COMPTA_type_ecriture = "
                "?"),
            {"2024", "VT", "Ventes", "AC", "Achats", drafts});
    }

    // A sheet on the Compta engine, with the accounting settings as stored.
    SheetController& postingSheet() {
        controller.reset();
        ledger = std::make_unique<accounting::LedgerServices>(
            db.conn(), accounting::LedgerServices::Options{&services.clock, &services.message,
                                                           QString(), QStringLiteral("Quilmera")});
        postingCtx.reset(
            new activity::ActivityContext{db.conn(), services.services(), *ledger, *sharedRules,
                                          activity::ActivitySettings::load(db.conn())});
        rules = activity::framework::makeSheetRules(QStringLiteral("Billetterie"));
        controller = std::make_unique<SheetController>(*postingCtx, *rules, ledger.get());
        return *controller;
    }

    // A new accepted registration of M001 for the single-price show, the member ticked.
    void enter(SheetController& s) {
        s.newRegistration();
        s.setMember(QStringLiteral("M001"));
        s.setProduct(theatre);
        s.setFormula(singleShow);
        s.setTicked(0, true);
        s.setState(1);
    }

    void typePayment(SheetController& s, int line, const QString& amount, const QString& date) {
        const QString n = QString::number(line);
        for (const auto& [key, text] : QList<QPair<QString, QString>>{
                 {"REGLEMENT_montant" + n, amount},
                 {"REGLEMENT_date" + n, date},
                 {"REGLEMENT_mode" + n, amount.isEmpty() ? QString() : QStringLiteral("CHQ")}}) {
            ui::PanelItem& item = s.paymentsPanel().require(key);
            item.setValue(text, ui::Origin::User);
            activity::FormatSheetItem(item);
        }
    }

    QList<qint64> paymentReferences(qint64 enr) {
        QList<qint64> refs;
        data::Query q = db.conn().query(
            QStringLiteral("SELECT REGLEMENT_compta FROM ACTIVITES_reglements WHERE REGLEMENT_id = "
                           "? AND REGLEMENT_type LIKE 'R%' ORDER BY REGLEMENT_ligne"),
            {enr});
        while (q.next()) refs << q.value(0).toLongLong();
        return refs;
    }

    // What the ledger holds on an account, every line counted (reversals included).
    Money balanceOf(const QString& account) {
        Money sum;
        data::Query q = db.conn().query(
            QStringLiteral(
                "SELECT ECRITURE_montant FROM compta.ECRITURES WHERE ECRITURE_compte = ?"),
            {account});
        while (q.next()) sum += q.money(0);
        return sum;
    }

    // Entries that do not balance, by key; every entry must.
    QStringList unbalancedEntries() {
        QMap<qint64, Money> sums;
        data::Query q = db.conn().query(
            QStringLiteral("SELECT ECRITURE_cle, ECRITURE_montant FROM compta.ECRITURES"));
        while (q.next()) sums[q.value(0).toLongLong()] += q.money(1);
        QStringList out;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            if (!it.value().isZero() || it.key() == 0)
                out << QString::number(it.key());
        return out;
    }

    bool isLive(qint64 line) {
        const QVariant reversed = db.conn().scalar(
            QStringLiteral("SELECT ECRITURE_extourne FROM compta.ECRITURES WHERE Enr = ?"), {line});
        return reversed.isValid() && reversed.toLongLong() == 0;
    }

    std::unique_ptr<accounting::LedgerServices> ledger;
    std::unique_ptr<activity::ActivityContext> postingCtx;
};

// Saved with two payment lines, then with one: the dropped line's entry is deleted while it is a
// draft, reversed once validated; the kept line's entry stays and the bank holds what is paid.
TEST_P(TicketingPosting, PaymentLineDroppedOnTheSheetHasItsEntryCancelled) {
    if (IsSkipped())
        return;
    for (const bool drafts : {true, false}) {
        SCOPED_TRACE(drafts ? "draft entries" : "validated entries");
        setDraftEntries(drafts);
        SheetController& s = postingSheet();
        enter(s);
        typePayment(s, 1, QStringLiteral("5"), QStringLiteral("15/03/2024"));
        typePayment(s, 2, QStringLiteral("3"), QStringLiteral("16/03/2024"));
        const Money before = balanceOf(QStringLiteral("511200"));
        const auto saved = s.save();
        ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
        const QList<qint64> refs = paymentReferences(saved.enr);
        ASSERT_EQ(refs.size(), 2);
        ASSERT_TRUE(isLive(refs[0]) && isLive(refs[1]));
        EXPECT_EQ(balanceOf(QStringLiteral("511200")) - before, Money::fromUnits(8));

        SheetController& again = postingSheet();
        ASSERT_TRUE(again.open(saved.enr, activity::kModify));
        typePayment(again, 2, QString(), QString());
        const auto modified = again.save();
        ASSERT_TRUE(modified.saved) << qPrintable(modified.message);
        EXPECT_EQ(paymentReferences(saved.enr), QList<qint64>{refs[0]});
        EXPECT_TRUE(isLive(refs[0]));
        EXPECT_FALSE(isLive(refs[1]));
        if (!drafts)
            EXPECT_TRUE(db.conn()
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES WHERE "
                                                   "ECRITURE_libelle LIKE 'Ext.%'"))
                            .toInt() > 0);
        EXPECT_EQ(balanceOf(QStringLiteral("511200")) - before, Money::fromUnits(5));
        EXPECT_EQ(unbalancedEntries(), QStringList());
        controller.reset();
    }
}

// The hosted sheet takes the accounting the shell lends: its saves post into Compta.
TEST_P(TicketingPosting, HostedSheetPostsThroughTheLentAccounting) {
    if (IsSkipped())
        return;
    int made = 0;
    const std::unique_ptr<QWidget> window = hostedSheet(db.conn(), services, &made);
    EXPECT_EQ(made, 1);
    SheetController& s = controllerOf(*window);
    enter(s);
    typePayment(s, 1, QStringLiteral("8"), QStringLiteral("15/03/2024"));
    const auto saved = s.save();
    ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
    EXPECT_TRUE(
        scalar("SELECT FACTURE_compta FROM ACTIVITES WHERE Enr = ?", {saved.enr}).toLongLong() !=
        0);
    const QList<qint64> refs = paymentReferences(saved.enr);
    ASSERT_EQ(refs.size(), 1);
    EXPECT_TRUE(isLive(refs[0]));
    EXPECT_EQ(balanceOf(QStringLiteral("511200")), Money::fromUnits(8));
    EXPECT_EQ(unbalancedEntries(), QStringList());
}

QM_ON_EVERY_ENGINE(TicketingPosting);

// A demonstration registration saved again with a participant posts its invoice into Compta.
TEST(TicketingDemoPosting, SavedDemoRegistrationWritesItsEntries) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("demo"));
    core::FakeServices services;
    const app::demo::DemoResult made = app::demo::buildDemoData(folder, services.clock.today());
    ASSERT_TRUE(made.ok) << qPrintable(made.message);
    auto conn = data::Connection::open(data::DataTarget::from(folder));
    auto count = [&](const char* sql) { return conn->scalar(QString::fromLatin1(sql)).toInt(); };
    const int before = count("SELECT COUNT(*) FROM compta.ECRITURES");

    const std::unique_ptr<QWidget> window = hostedSheet(*conn, services);
    SheetController& s = controllerOf(*window);
    const qint64 first =
        conn->scalar(QStringLiteral("SELECT MIN(Enr) FROM ACTIVITES WHERE ACTIVITE_table = "
                                    "'Billetterie'"))
            .toLongLong();
    ASSERT_TRUE(s.open(first, activity::kModify));
    s.setTicked(0, true);
    const auto saved = s.save();
    ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
    EXPECT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    const qint64 invoice =
        conn->scalar(QStringLiteral("SELECT FACTURE_compta FROM ACTIVITES WHERE Enr = ?"), {first})
            .toLongLong();
    ASSERT_NE(invoice, 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM compta.ECRITURES"), before);
    Money sum;
    data::Query q = conn->query(
        QStringLiteral("SELECT ECRITURE_montant FROM compta.ECRITURES WHERE ECRITURE_cle = "
                       "(SELECT ECRITURE_cle FROM compta.ECRITURES WHERE Enr = ?)"),
        {invoice});
    int lines = 0;
    for (; q.next(); ++lines) sum += q.money(0);
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(sum.isZero());
}

}  // namespace
