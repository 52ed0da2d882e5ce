#include "accounting/posted_entries.h"
#include "accounting/processing/lettering.h"
#include "accounting/processing_fixture.h"

namespace qm::accounting::test {
namespace {

using processing::LetteringMode;
using processing::LetteringSheet;

processing::LetteringLine sheetLine(qint64 enr, Money amount, const QString& code = {}) {
    processing::LetteringLine l;
    l.enr = enr;
    l.debit = amount > Money() ? amount : Money();
    l.credit = amount < Money() ? -amount : Money();
    l.storedCode = code;
    return l;
}

TEST(LetteringSheetTest, TicksBalanceByCodeAndUnletteringTakesWholeCodes) {
    // Lettering: each code must cancel out on its own, even when the ticks balance together.
    LetteringSheet s(LetteringMode::ToLetter,
                     {sheetLine(1, eur(100)), sheetLine(2, eur(-100)), sheetLine(3, eur(20)),
                      sheetLine(4, eur(-20))},
                     QStringLiteral("c"));
    EXPECT_FALSE(s.canSave());  // nothing ticked, balance "0,00"
    s.toggle(0);
    s.toggle(1);
    EXPECT_EQ(s.tickedBalanceText(), FormatBalance(Money(), Money()));
    EXPECT_TRUE(s.canSave());
    EXPECT_EQ(s.shownCode(1), QStringLiteral("C"));
    s.toggle(2);
    EXPECT_EQ(s.tickedBalanceText(), FormatBalance(eur(20), Money()));
    EXPECT_FALSE(s.canSave());
    s.setCode(QStringLiteral("D"));
    s.toggle(3);  // 20 Db under C, 20 Cr under D: balanced in total, not per code
    EXPECT_EQ(s.tickedBalanceText(), FormatBalance(Money(), Money()));
    EXPECT_EQ(s.unbalancedCodes(), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_FALSE(s.canSave());
    s.toggle(2);
    s.toggle(3);
    EXPECT_TRUE(s.canSave());

    // Unlettering: unticking one line of a code unticks the whole code.
    LetteringSheet u(
        LetteringMode::Lettered,
        {sheetLine(1, eur(100), QStringLiteral("A")), sheetLine(2, eur(-60), QStringLiteral("A")),
         sheetLine(3, eur(-40), QStringLiteral("A")), sheetLine(4, eur(5), QStringLiteral("B")),
         sheetLine(5, eur(-5), QStringLiteral("B"))},
        QStringLiteral("C"));
    EXPECT_FALSE(u.canSave());
    u.toggle(1);
    EXPECT_EQ(u.tickedCount(), 2);
    EXPECT_TRUE(u.shownCode(0).isEmpty() && u.shownCode(2).isEmpty());
    EXPECT_TRUE(u.canSave());
    u.toggle(2);
    EXPECT_EQ(u.tickedCount(), 5);
    EXPECT_FALSE(u.canSave());
}

class LetteringTest : public ProcessingTest {
protected:
    processing::LetteringLoad load(LetteringMode mode, const QDate& to = {}) {
        processing::LetteringRequest r;
        r.year = QStringLiteral("2024");
        r.account = QStringLiteral("411DUP");
        r.mode = mode;
        r.to = to;
        return processing::LoadLettering(*ledger, r);
    }
    QString code(qint64 enr) {
        return value(QStringLiteral("SELECT ECRITURE_lettrage FROM compta.ECRITURES WHERE Enr = ?"),
                     {enr})
            .toString();
    }
    QDate codeDate(qint64 enr) {
        return data::dateFromStorage(value(
            QStringLiteral("SELECT ECRITURE_lettrage_date FROM compta.ECRITURES WHERE Enr = ?"),
            {enr}));
    }
    qint64 invoice = 0, payment = 0, other = 0;
    void SetUp() override {
        ProcessingTest::SetUp();
        if (IsSkipped())
            return;
        db.conn().exec(
            QStringLiteral("UPDATE compta.COMPTES SET COMPTE_lettre = 'Z' WHERE "
                           "COMPTE_id = '411DUP'"));
        invoice = entry(QDate(2024, 2, 1), QStringLiteral("411DUP"), QStringLiteral("706000"),
                        eur(100), QStringLiteral("V"));
        payment = entry(QDate(2024, 2, 20), QStringLiteral("512000"), QStringLiteral("411DUP"),
                        eur(100), QStringLiteral("V"), QStringLiteral("BQ"));
        other = entry(QDate(2024, 3, 1), QStringLiteral("411DUP"), QStringLiteral("706000"),
                      eur(30), QStringLiteral("V"));
    }
};

TEST_P(LetteringTest, LettersABalancedCodeThenUnlettersItWhole) {
    processing::LetteringLoad l = load(LetteringMode::ToLetter);
    ASSERT_EQ(l.lines.size(), 3);
    EXPECT_EQ(l.nextCode, QStringLiteral("AA"));
    LetteringSheet s(LetteringMode::ToLetter, l.lines, l.nextCode);
    s.toggle(0);  // the invoice's customer line
    s.toggle(1);  // the payment's customer line
    processing::SaveLettering(*ledger, QStringLiteral("2024"), QStringLiteral("411DUP"), s,
                              s.code());
    EXPECT_EQ(code(invoice), QStringLiteral("AA"));
    EXPECT_EQ(code(payment + 1), QStringLiteral("AA"));
    EXPECT_EQ(codeDate(invoice), ledger->today());
    EXPECT_TRUE(code(other).isEmpty());
    EXPECT_EQ(load(LetteringMode::ToLetter).nextCode, QStringLiteral("AB"));

    // Shown up to February 1st only, the code's payment line is out of sight; unticking the
    // invoice still clears the whole code, dates included.
    processing::LetteringLoad lettered = load(LetteringMode::Lettered, QDate(2024, 2, 1));
    ASSERT_EQ(lettered.lines.size(), 1);
    LetteringSheet u(LetteringMode::Lettered, lettered.lines, lettered.nextCode);
    u.toggle(0);
    ASSERT_TRUE(u.canSave());
    processing::SaveLettering(*ledger, QStringLiteral("2024"), QStringLiteral("411DUP"), u,
                              u.code());
    EXPECT_TRUE(code(invoice).isEmpty());
    EXPECT_TRUE(code(payment + 1).isEmpty());
    EXPECT_FALSE(codeDate(payment + 1).isValid());
}

TEST_P(LetteringTest, RefusesAnUnbalancedCodeOrALineLetteredMeanwhile) {
    // A code already on the account joins the new lines: together they must cancel out.
    db.conn().exec(QStringLiteral("UPDATE compta.ECRITURES SET ECRITURE_lettrage = 'AA' WHERE "
                                  "Enr = ?"),
                   {other});
    processing::LetteringLoad l = load(LetteringMode::ToLetter);
    ASSERT_EQ(l.lines.size(), 2);
    LetteringSheet s(LetteringMode::ToLetter, l.lines, QStringLiteral("AA"));
    s.toggle(0);
    s.toggle(1);
    ASSERT_TRUE(s.canSave());
    QString before = snapshot();
    try {
        processing::SaveLettering(*ledger, QStringLiteral("2024"), QStringLiteral("411DUP"), s,
                                  s.code());
        ADD_FAILURE() << "saved";
    } catch (const processing::Refused& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("« AA » ne s'équilibrent pas")));
    }
    EXPECT_EQ(snapshot(), before);

    // A ticked line lettered by another window between the load and the save.
    LetteringSheet t(LetteringMode::ToLetter, l.lines, QStringLiteral("AB"));
    t.toggle(0);
    t.toggle(1);
    db.conn().exec(QStringLiteral("UPDATE compta.ECRITURES SET ECRITURE_lettrage = 'ZZ' WHERE "
                                  "Enr = ?"),
                   {payment + 1});
    before = snapshot();
    EXPECT_THROW(processing::SaveLettering(*ledger, QStringLiteral("2024"),
                                           QStringLiteral("411DUP"), t, t.code()),
                 processing::Refused);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(code(invoice).isEmpty());
}

QM_ON_EVERY_ENGINE(LetteringTest);

}  // namespace
}  // namespace qm::accounting::test
