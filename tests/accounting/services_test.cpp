#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "accounting/analytic_plan.h"
#include "accounting/entry_writer.h"
#include "accounting/ledger_accounts.h"
#include "accounting/ledger_fixture.h"
#include "accounting/pickers.h"
#include "accounting/posted_entries.h"
#include "accounting/posting_years.h"
#include "accounting/split_arrays.h"
#include "core/services/scripted_message_service.h"

namespace qm::accounting::test {
namespace {

TEST(SplitArrays, SharesAddUpExactlyWithTheRestOnOneLine) {
    struct Case {
        double payment;
        QList<double> amounts;
        QStringList accounts;
        QList<double> shares;
    };
    const QList<Case> cases{
        {100, {10, 10, 10}, {"A", "B", "C"}, {33.34, 33.33, 33.33}},
        {-100, {10, 10, 10}, {"A", "B", "C"}, {-33.34, -33.33, -33.33}},
        {100, {5, 20, 20}, {"A", "B", "C"}, {11.11, 44.45, 44.44}},
        {40, {30, 20, 5}, {"A", "B", ""}, {24, 16, 5}},  // a line without account keeps its amount
        {10, {0, 1, 2}, {"A", "B", "C"}, {0, 3.33, 6.67}},
        {-10,
         {0, 1, 2},
         {"", "B", "C"},
         {0, -3.33, -6.67}},  // first line not posted: first eligible
    };
    for (const Case& c : cases) {
        SplitArrays s;
        s.accounts = c.accounts;
        for (double a : c.amounts) s.analytics << QString(), s.amounts << eur(a);
        ASSERT_TRUE(CheckAllocation(eur(c.payment), s));
        Money posted;
        for (int i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s.amounts[i], eur(c.shares[i])) << "payment " << c.payment << " line " << i;
            if (s.eligible(i))
                posted += s.amounts[i];
        }
        EXPECT_EQ(posted, eur(c.payment));
    }
    SplitArrays none{{"", "A"}, {"", ""}, {eur(5), eur(0)}};
    EXPECT_FALSE(CheckAllocation(eur(10), none));
}

TEST(SplitArrays, MergeByAccountAndAnalyticCode) {
    SplitArrays s{{"P", "P", "Q", "", "p", "P "},
                  {"A", "A", "A", "B", "A", "A"},
                  {eur(10), eur(5), eur(7), eur(3), eur(1), eur(2)}};
    MergeAmountsByKeys(s);
    EXPECT_EQ(s.accounts, (QStringList{"P", "Q", "p", "P "}));
    EXPECT_EQ(s.amounts, (QList<Money>{eur(15), eur(7), eur(1), eur(2)}));
}

TEST(LedgerTexts, LetteringCodesAndBalances) {
    const QList<QPair<QString, QString>> codes{{"", "A"},   {"a", "B"},   {"Y", "Z"},
                                               {"Z", "AA"}, {"AB", "AC"}, {"AZ", "AAA"}};
    for (const auto& [from, to] : codes) {
        QString c = from;
        NextLetteringCode(c);
        EXPECT_EQ(c, to);
    }
    EXPECT_EQ(FormatBalance(eur(100), eur(40)), eur(60).toString() + QStringLiteral(" Db"));
    EXPECT_EQ(FormatBalance(eur(40), eur(100)), eur(60).toString() + QStringLiteral(" Cr"));
    EXPECT_EQ(FormatBalance(eur(40), eur(40)), Money().toString());
    EXPECT_EQ(properCase(QStringLiteral("CHEQUE bancaire")), QStringLiteral("Cheque Bancaire"));
}

TEST(AnalyticPlan, ListsCodesAndFindsBudgets) {
    QTemporaryDir dir;
    const QString path =
        analyticPlanPath(dir.path(), QStringLiteral("Quilmera"), QStringLiteral("2024"));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Quilmera 2024.xml")));
    EXPECT_TRUE(analyticPlanPath(dir.path(), QStringLiteral("Quilmera"), {})
                    .endsWith(QStringLiteral("/Quilmera.xml")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<Plan>
  <Poste><Code>A01</Code><Libellé>Sorties</Libellé><Budget>1000</Budget><Plafond>50</Plafond></Poste>
  <Poste><Code>A02</Code><Libellé>Culture</Libellé><Budget>2000</Budget><Plafond>80</Plafond>
    <Poste><Code>A021</Code><Libellé></Libellé><Budget>5</Budget><Plafond>1</Plafond></Poste>
  </Poste>
  <Groupe><Poste><Code>Z9</Code><Libellé>Caché</Libellé></Poste></Groupe>
</Plan>)");
    f.close();
    core::ScriptedMessageService messages;
    EXPECT_EQ(PickAnalyticCode(path, true, &messages), QStringLiteral(";A01;A02;A021"));
    EXPECT_EQ(PickAnalyticCode2(path, true, &messages),
              QStringLiteral(";A01 -> Sorties;A02 -> Culture;A021"));
    EXPECT_EQ(PickAnalyticCode3(path, &messages),
              QStringLiteral("|A01\tSorties|A02\tCulture|A021"));
    QString budget, ceiling;
    PickAnalyticBudget(path, QStringLiteral("a02"), &budget, &ceiling, &messages);
    EXPECT_EQ(budget, QStringLiteral("2000"));
    EXPECT_EQ(ceiling, QStringLiteral("80"));
    PickAnalyticBudget(path, QStringLiteral("A02 "), &budget, &ceiling, &messages);
    EXPECT_TRUE(budget.isEmpty() && ceiling.isEmpty());
    EXPECT_EQ(messages.count(), 0);
    // A missing plan is told; an empty code does not even look.
    PickAnalyticBudget(dir.filePath("none.xml"), {}, &budget, &ceiling, &messages);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(PickAnalyticCode(dir.filePath("none.xml"), true, &messages).isEmpty());
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastText().startsWith(
        QStringLiteral("Le fichier analytique XML n'existe pas !!!")));
    // Not well formed, or without its declaration: nothing, silently.
    QFile bad(dir.filePath("bad.xml"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<Plan><Poste><Code>A01</Code><Code>B</Code></Poste></Plan>");
    bad.close();
    EXPECT_TRUE(PickAnalyticCode(dir.filePath("bad.xml"), true, &messages).isEmpty());
    EXPECT_EQ(messages.count(), 1);
}

class ServicesTest : public LedgerTest {};

TEST_P(ServicesTest, YearInForceFollowsTheWindowTheFlagsAndTheAgency) {
    addYear(QStringLiteral("2023"), QDate(2023, 1, 1), QDate(2023, 12, 31), 2);
    addYear(QStringLiteral("CLOS"), QDate(2022, 1, 1), QDate(2022, 12, 31), 0, true, true);
    addYear(QStringLiteral("OFF"), QDate(2021, 1, 1), QDate(2021, 12, 31), 0, false);
    addYear(QStringLiteral("NORDX"), QDate(2024, 1, 1), QDate(2024, 12, 31), 0);
    struct Case {
        QDate date;
        QString agency;
        QString year;
        bool several;
    };
    const QList<Case> cases{
        {QDate(2023, 1, 1), {}, "2023", false},
        {QDate(2024, 2, 29), {}, "NORDX", true},  // 2023's window, 2024 and NORDX: the greatest
        {QDate(2024, 3, 1), {}, "NORDX", true},
        {QDate(2025, 2, 28), {}, "2024", false},
        {QDate(2025, 3, 1), {}, "", false},
        {QDate(2022, 6, 1), {}, "", false},  // closed
        {QDate(2021, 6, 1), {}, "", false},  // not receiving postings
        {QDate(2024, 3, 1), "NORDX", "NORDX", false},
        {QDate(), {}, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindPostingExercice(*ledger, c.date, c.agency), c.year)
            << c.date.toString().toStdString();
        const QString message = CheckPostingFolder(*ledger, c.date, c.agency);
        if (!c.date.isValid() || (!c.year.isEmpty() && !c.several))
            EXPECT_TRUE(message.isEmpty());
        else if (c.several)
            EXPECT_TRUE(message.contains(QStringLiteral("Plusieurs dossiers")));
        else
            EXPECT_TRUE(message.contains(QStringLiteral("Aucun dossier")));
    }
    QString previous;
    db.conn().exec(
        "UPDATE compta.DOSSIERS SET DOSSIER_exercice_precedent = '2023' WHERE DOSSIER_exercice = "
        "'2024'");
    EXPECT_EQ(FindExerciceAndPrevious(*ledger, QDate(2025, 1, 5), &previous),
              QStringLiteral("2024"));
    EXPECT_EQ(previous, QStringLiteral("2023"));
}

TEST_P(ServicesTest, FolderDefaultsAndEntryState) {
    const AccountingFolder none = *LoadAccountingFolder(db.conn(), QStringLiteral("NONE"));
    EXPECT_EQ(none.generalLength, 6);
    EXPECT_EQ(none.customerRoot, QStringLiteral("411"));
    EXPECT_EQ(ledger->folder.windowEnd, QDate(2025, 2, 28));
    EXPECT_FALSE(LoadAccountingFolder(db.conn(), QString()).has_value());

    const qint64 reg = registration(1, QDate(2024, 3, 10), eur(120));
    ASSERT_TRUE(post(reg, sale()).posted);
    const qint64 enr = registrationValue(reg, "FACTURE_compta").toLongLong();
    EXPECT_EQ(GetEntryType(*ledger, enr), QStringLiteral("G"));
    EXPECT_FALSE(GetEntryState(*ledger, enr));
    EXPECT_TRUE(GetEntryState(*ledger, enr + 100));
    db.conn().exec("UPDATE compta.ECRITURES SET ECRITURE_lettrage = 'A' WHERE Enr = ?", {enr});
    EXPECT_TRUE(GetEntryState(*ledger, enr));
}

TEST_P(ServicesTest, AccountsAreMadeOnceWithTheirThirdParties) {
    LedgerAccounts a(*ledger);
    QString label = QStringLiteral("Ventes");
    EXPECT_EQ(a.ensureJournal("2024", "VT", &label, "Ventes"), QStringLiteral("VT"));
    QString stored;
    LedgerAccounts b(*ledger);
    EXPECT_EQ(b.ensureJournal("2024", "VT", &stored, "Achats"), QStringLiteral("VT"));
    EXPECT_EQ(stored, QStringLiteral("Ventes"));
    for (const QString& code :
         {QStringLiteral("411ORG"), QStringLiteral("ORG"), QStringLiteral(" ORG ")})
        EXPECT_EQ(a.ensureThirdPartyAccount("2024", code, "Org", false), QStringLiteral("411ORG"));
    EXPECT_EQ(a.ensureThirdPartyAccount("2024", "401ABC", "Abc", false),
              QStringLiteral("411401ABC"));
    EXPECT_EQ(a.ensureThirdPartyAccount("2024", "ABC", "", true), QStringLiteral("401ABC"));
    EXPECT_EQ(
        db.conn().scalar("SELECT COUNT(*) FROM compta.COMPTES WHERE COMPTE_id = '411ORG'").toInt(),
        1);
    EXPECT_EQ(db.conn().scalar("SELECT COUNT(*) FROM compta.TIERS").toInt(), 3);
    EXPECT_EQ(db.conn()
                  .scalar("SELECT COMPTE_sens FROM compta.COMPTES WHERE COMPTE_id = '401ABC'")
                  .toString(),
              QStringLiteral("D"));
    QString x;
    EXPECT_EQ(a.ensureAccount("2024", "6061", &x), QStringLiteral("6061"));
    EXPECT_EQ(db.conn()
                  .scalar("SELECT COMPTE_intitule FROM compta.COMPTES WHERE COMPTE_id = '6061'")
                  .toString(),
              QStringLiteral("X"));
    // Members: two numbers never share an account, however long.
    insert(QStringLiteral("OD"), {{"OD_matricule", "123456789"}, {"OD_nom", "A"}});
    insert(QStringLiteral("OD"), {{"OD_matricule", "123456780"}, {"OD_nom", "B"}});
    EXPECT_EQ(a.ensureMemberAccount("2024", "1234", false), QStringLiteral("411 1234"));
    EXPECT_EQ(a.ensureMemberAccount("2024", "1234", true), QStringLiteral("4111234"));
    EXPECT_EQ(a.ensureMemberAccount("2024", "123456789", false), QStringLiteral("411123456789"));
    EXPECT_EQ(a.ensureMemberAccount("2024", "123456780", false), QStringLiteral("411123456780"));
    EXPECT_TRUE(a.ensureMemberAccount("2024", "9999", false).isEmpty());  // no such member
    EXPECT_EQ(a.ensureEntryAccount("2024", "411 1234", "", false), QStringLiteral("411 1234"));
    EXPECT_TRUE(a.ensureEntryAccount("2024", "411", "", false).isEmpty());
    // The pickers list the year's accounts.
    EXPECT_EQ(PickAccounts(*ledger, AccountFilter::Expense, true), QStringLiteral("6061 -> X"));
    EXPECT_EQ(PickAccounts(*ledger, AccountFilter::Supplier, false), QStringLiteral("401ABC\tX"));
    EXPECT_EQ(PickJournal(*ledger, {}, true), QStringLiteral(";VT"));
    EXPECT_EQ(PickJournal(*ledger, QStringLiteral("Achats"), true), QString());
}

// The connection remembers the journals and accounts it found, but not those a transaction made
// and then rolled back, even when another piece of the same work read them meanwhile.
TEST_P(ServicesTest, RolledBackJournalsAndAccountsAreNotRemembered) {
    auto count = [&](const char* table, const char* where) {
        return db.conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM compta.%1 WHERE %2")
                        .arg(QLatin1String(table), QLatin1String(where)))
            .toInt();
    };
    {
        data::Transaction t = db.conn().transaction();
        QString label = QStringLiteral("Caisse");
        LedgerAccounts(*ledger).ensureJournal("2024", "CA", &label, "Caisse");
        LedgerAccounts(*ledger).ensureAccount("2024", "530000", &label);
        LedgerAccounts reader(*ledger);  // another piece of the same save
        EXPECT_EQ(reader.ensureJournal("2024", "CA", &label, "Caisse"), QStringLiteral("CA"));
        EXPECT_EQ(reader.ensureAccount("2024", "530000", &label), QStringLiteral("530000"));
    }  // rolled back
    ASSERT_EQ(count("JOURNAUX", "JOURNAUX_id = 'CA'") + count("COMPTES", "COMPTE_id = '530000'"),
              0);
    for (int save = 0; save < 2; ++save) {
        data::Transaction t = db.conn().transaction();
        QString label = QStringLiteral("Caisse");
        LedgerAccounts a(*ledger);
        a.ensureJournal("2024", "CA", &label, "Caisse");
        a.ensureAccount("2024", "530000", &label);
        t.commit();
    }
    EXPECT_EQ(count("JOURNAUX", "JOURNAUX_id = 'CA'"), 1);
    EXPECT_EQ(count("COMPTES", "COMPTE_id = '530000'"), 1);
}

TEST_P(ServicesTest, LineNumbersRestartEachMonthAndYear) {
    LedgerAccounts a(*ledger);
    EntryWriter w(*ledger);
    addYear(QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    auto entry = [](const char* year, QDate date) {
        Entry e;
        e.year = QString::fromLatin1(year);
        e.journal = QStringLiteral("OD");
        e.date = date;
        e.type = QStringLiteral("G");
        e.lines = {{"6061", eur(10), "x", {}, {}, {}, 0}, {"512", eur(-10), "x", {}, {}, {}, 0}};
        return e;
    };
    data::Transaction t = db.conn().transaction();
    w.add(entry("2024", QDate(2024, 2, 28)));
    w.add(entry("2024", QDate(2024, 2, 29)));
    w.add(entry("2024", QDate(2024, 3, 1)));
    w.add(entry("2025", QDate(2025, 2, 1)));
    w.write();
    t.commit();
    const QList<Line> all = lines();
    QList<qint64> numbers;
    for (const Line& l : all) numbers << l.ligne;
    EXPECT_EQ(numbers, (QList<qint64>{1, 2, 3, 4, 1, 2, 1, 2}));
    EXPECT_EQ(LastJournalLine(*ledger, "OD", QDate(2024, 2, 1), "2024"), 4);
    EXPECT_EQ(LastJournalLine(*ledger, "OD", QDate(2024, 4, 1), "2024"), 0);
    expectInvariants();
}

// The month's counter: an existing ledger continues after the numbers its lines hold, numbers
// given once are not given again (not even after their lines are deleted), and lines written in
// bulk (the closing) bring the counters up without ever lowering them.
TEST_P(ServicesTest, LineCountersContinueTheLedgerAndNeverGiveANumberTwice) {
    auto raw = [&](const QDate& date, qint64 number) {
        insert(QStringLiteral("ECRITURES"),
               {{"ECRITURE_exercice", "2024"},
                {"ECRITURE_journal", "OD"},
                {"ECRITURE_date", date},
                {"ECRITURE_ligne", number},
                {"ECRITURE_compte", "6061"},
                {"ECRITURE_montant", QVariant::fromValue(eur(0))}},
               data::Db::Compta);
    };
    auto take = [&](const QDate& month, int count) {
        data::Transaction t = db.conn().transaction();
        const qint64 before = takeLineNumbers(*statements, {{"2024", "OD", month, count}}).first();
        t.commit();
        return before;
    };
    const QDate feb(2024, 2, 10), mar(2024, 3, 5), apr(2024, 4, 1);
    raw(feb, 7);  // an existing ledger: no counter yet
    EXPECT_EQ(take(feb, 2), 7);
    EXPECT_EQ(take(QDate(2024, 2, 29), 1), 9);  // any day of the month
    EXPECT_EQ(take(mar, 0), 0);                 // held only: an empty month
    EXPECT_EQ(take(mar, 3), 0);
    db.conn().exec("DELETE FROM compta.ECRITURES");
    EXPECT_EQ(take(feb, 1), 10);
    // Bulk writes: March's counter (3) rises to 12, April's is made, February's (11) stays.
    raw(mar, 12);
    raw(apr, 4);
    raw(feb, 5);
    {
        data::Transaction t = db.conn().transaction();
        raiseLineCounters(*statements, "2024");
        t.commit();
    }
    EXPECT_EQ(take(mar, 1), 12);
    EXPECT_EQ(take(apr, 1), 4);
    EXPECT_EQ(take(feb, 1), 11);
}

TEST_P(ServicesTest, ActivityAccountExpressionsRunOnBothEngines) {
    const qint64 cinema = insert(QStringLiteral("CINEMAS"), {{"CINEMA_produit_compte", "706300"},
                                                             {"CINEMA_etablissement", "Rex"}});
    insert(QStringLiteral("ACTIVITES"), {{"ACTIVITE_table", "Cinéma"}, {"ACTIVITE_id", cinema}});
    insert(QStringLiteral("ACTIVITES"), {{"ACTIVITE_table", "VENTES"}, {"ADULTE_carte1", "Vente"}});
    insert(QStringLiteral("ACTIVITES"), {{"ACTIVITE_table", "Billetterie"}});
    const data::Dialect& d = db.conn().dialect();
    data::Query q = db.conn().query(
        QStringLiteral("SELECT %1, %2, %3 FROM ACTIVITES ORDER BY Enr")
            .arg(SqlActivityAccount(d), SqlActivityAccountLabel(d), SqlActivityLabel(d)));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
    EXPECT_EQ(rows, (QStringList{"706300||Rex", " | |Vente", " | | "}));
}

QM_ON_EVERY_ENGINE(ServicesTest);

}  // namespace
}  // namespace qm::accounting::test

#include "accounting/ledger_services.h"
#include "core/services/clock.h"

namespace qm::accounting::test {
namespace {

class LedgerServicesTest : public LedgerTest {};

// The activity side reaches the accounting through its two interfaces; the product row names
// the accounts.
TEST_P(LedgerServicesTest, PostsASavedRegistrationThroughTheActivityInterface) {
    core::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    LedgerServices services(db.conn(), {&clock, nullptr, {}, QStringLiteral("Quilmera")});
    const qint64 reg = registration(1, QDate(2024, 3, 10), eur(120));
    paymentRow(reg, "R1", QDate(2024, 3, 10), eur(120));
    activity::framework::Registration r;
    r.enr = reg;
    r.code = QStringLiteral("Billetterie");
    r.product.enr = 1;
    r.product.values = {{"BILLETTERIE_produit_compte", "706100"},
                        {"BILLETTERIE_produit_intitule", "Billetterie"}};
    data::Transaction t = db.conn().transaction();
    const auto out =
        services.post(db.conn(), r, QStringLiteral("DUPONT Jean"), QStringLiteral("FA 1"), {});
    t.commit();
    ASSERT_TRUE(out.posted) << out.message.toStdString();
    const qint64 invoice = registrationValue(reg, "FACTURE_compta").toLongLong();
    EXPECT_EQ(lines("ECRITURE_cle = ?", {invoice}).size(), 2);
    EXPECT_EQ(services.GetEntryType(invoice), QStringLiteral("G"));
    EXPECT_FALSE(services.GetEntryState(invoice));
    const std::optional<activity::AccountingYear> year = services.yearInUse();
    ASSERT_TRUE(year.has_value());
    EXPECT_EQ(year->last, QDate(2024, 12, 31));
    EXPECT_EQ(year->overlapMonths, 2);
    expectInvariants();
}

QM_ON_EVERY_ENGINE(LedgerServicesTest);

}  // namespace
}  // namespace qm::accounting::test

#include "accounting/report_frame.h"

namespace qm::accounting::test {
namespace {

TEST(ReportFrame, HeaderBlockAndContentsRow) {
    const QDateTime at(QDate(2024, 1, 31), QTime(9, 5, 7));
    const QStringList page3 = reportHeaderBlock(at, 3, 12, 2, true, "p", "r", "s").split(u'\n');
    EXPECT_EQ(page3.value(1), QStringLiteral("Page 3 / 10"));
    EXPECT_EQ(page3.mid(2), (QStringList{"", "p", "r", "s"}));
    EXPECT_TRUE(page3.value(0).endsWith(QStringLiteral(" à 09:05:07")));
    EXPECT_EQ(reportHeaderBlock(at, 11, 12, 2, true, "p", "r", "s").split(u'\n').value(1),
              QString());
    EXPECT_EQ(reportHeaderBlock(at, 1, 12, 0, false, "p", "r", "s").split(u'\n').value(1),
              QString());
    const TocRow toc = BuildReportToc("H1|3|Janvier|VT Ventes", 7, 100, 300);
    EXPECT_EQ(toc.first, QStringLiteral("Janvier"));
    EXPECT_EQ(toc.second, QStringLiteral("VT Ventes"));
    EXPECT_EQ(toc.page, 7);
}

}  // namespace
}  // namespace qm::accounting::test
