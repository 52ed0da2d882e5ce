#include "accounting/entry/piece_search.h"
#include "accounting/entry/quick_entry.h"
#include "accounting/files_fixture.h"
#include "rules/expression.h"

namespace qm::accounting::test {
namespace {

using core::Money;
using core::MsgAnswer;

TEST(MoneyExpression, IsExact) {
    struct Case {
        const char* typed;
        Money expected;
    } cases[] = {
        {"12,5+3*2", Money::fromCents(1850)},
        {"1200/3", Money::fromUnits(400)},
        {"-250", Money::fromUnits(-250)},
        {"10/3", Money::fromRaw(33333)},  // a quotient to four decimals
        {"200*10%", Money::fromUnits(20)},
        {"0,1+0,2", Money::fromRaw(3000)},
        {"&é", Money::fromUnits(12)},  // the digit row without Shift
        {"5/0", Money()},
        {"abc", Money()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::evalMoneyExpression(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

class QuickEntryTest : public AccountsTest {
protected:
    void fillSale(QuickEntry& q) {
        q.header().journal = "VT";
        q.header().date = "20/03/2024";
        q.header().account = "411MARTIN";
        q.setHeaderAmount("1200");
        q.header().label = "Facture 12";
        q.header().piece = "FA12";
        q.header().dueDate = "20/04/2024";
        q.lines()[0].account = "706000";
        q.setLineAmount(0, "1000");
        q.lines()[2].account = "708000";
        q.fillLineAmount(2);
    }
};

TEST_P(QuickEntryTest, ASaleIsOneBalancedEntryWithOneKey) {
    addLine("VT", QDate(2024, 3, 2), "706000", eur(-100), "B", {}, 4);
    addLine("VT", QDate(2024, 3, 2), "411MARTIN", eur(100), "B", {}, 5);
    QuickEntry q(QuickKind::Sales, *context, services());
    fillSale(q);
    EXPECT_EQ(q.lines()[2].amount, Money::fromUnits(200).toString(Money::Format::Standard));
    ASSERT_TRUE(q.totals().balanced());
    // The customer's balance shows this invoice on top of what the exercice holds.
    EXPECT_EQ(q.accountPanel("411MARTIN", true).balance, eur(120100));

    // "Non": nothing written, the entry kept for correction.
    messages.answer(MsgAnswer::No);
    EXPECT_FALSE(q.save().saved);
    EXPECT_EQ(count("ECRITURES"), 2);
    EXPECT_EQ(q.header().account, "411MARTIN");

    messages.answer(MsgAnswer::Yes);
    const QuickEntry::SaveResult saved = q.save();
    ASSERT_TRUE(saved.saved) << saved.message.toStdString();
    EXPECT_EQ(count("ECRITURES", "ECRITURE_cle = ?", {saved.key}), 3);
    EXPECT_EQ(
        count("ECRITURES", "ECRITURE_cle = ? AND ECRITURE_type = 'B' AND ECRITURE_piece = 'FA12'",
              {saved.key}),
        3);
    // Numbered after the month's highest, the customer line first, a due date on it only.
    EXPECT_EQ(value("ECRITURES", "ECRITURE_ligne", saved.key).toLongLong(), 6);
    EXPECT_EQ(value("ECRITURES", "ECRITURE_compte", saved.key).toString(), "411MARTIN");
    EXPECT_EQ(count("ECRITURES", "ECRITURE_echeance IS NOT NULL"), 1);
    const QVariant sum = db.conn().scalar(
        "SELECT SUM(ECRITURE_montant) FROM " +
            db.conn().dialect().tableRef("ECRITURES", data::Db::Compta) + " WHERE ECRITURE_cle = ?",
        {saved.key});
    EXPECT_EQ(sum.toLongLong(), 0);
    EXPECT_EQ(q.header().account, QString());  // cleared for the next invoice
}

TEST_P(QuickEntryTest, APurchaseWritesTheSupplierLineLast) {
    QuickEntry q(QuickKind::Purchases, *context, services());
    q.header() = {"AC", "21/03/2024", "401DUPONT", QuickEntry::amountText("1200"), "Facture D", {},
                  {},   {},           {}};
    q.lines()[0] = {"606300", QuickEntry::amountText("1000"), {}, {}, {}};
    q.lines()[2] = {"607000", QuickEntry::amountText("200"), {}, {}, {}};
    EXPECT_EQ(q.totals().debit, eur(120000));
    messages.answer(MsgAnswer::Yes);
    const auto saved = q.save();
    ASSERT_TRUE(saved.saved) << saved.message.toStdString();
    EXPECT_EQ(count("ECRITURES",
                    "ECRITURE_compte = '401DUPONT' AND ECRITURE_ligne = 3 AND "
                    "ECRITURE_montant = ?",
                    {QVariant::fromValue(eur(-120000))}),
              1);
}

// Entries keyed by hand go into a year whether or not it receives the management side's
// postings; a closed year refuses them and nothing is written.
TEST_P(QuickEntryTest, AnyYearButAClosedOneTakesTheEntry) {
    struct Case {
        int transfer;
        int closed;
        bool saved;
    } cases[] = {{0, 0, true}, {1, 0, true}, {0, 1, false}};
    for (const Case& c : cases) {
        db.conn().exec(QStringLiteral("UPDATE %1 SET DOSSIER_transfert = ?, DOSSIER_cloture = ? "
                                      "WHERE DOSSIER_exercice = '2024'")
                           .arg(db.conn().dialect().tableRef("DOSSIERS", data::Db::Compta)),
                       {c.transfer, c.closed});
        const qint64 before = count("ECRITURES");
        QuickEntry q(QuickKind::Purchases, *context, services());
        q.header() = {"AC",        "21/03/2024", "401DUPONT", QuickEntry::amountText("80"),
                      "Facture E", {},           {},          {},
                      {}};
        q.lines()[0] = {"606300", QuickEntry::amountText("80"), {}, {}, {}};
        messages.answer(MsgAnswer::Yes);
        const auto result = q.save();
        EXPECT_EQ(result.saved, c.saved) << c.transfer << c.closed;
        EXPECT_EQ(count("ECRITURES"), before + (c.saved ? 2 : 0));
        if (!c.saved)
            EXPECT_EQ(result.message,
                      "L'exercice comptable est clôturé : les écritures ne "
                      "peuvent être enregistrées.");
    }
}

TEST_P(QuickEntryTest, IncompleteEntriesStopOnTheFaultyCell) {
    QuickEntry q(QuickKind::Receipts, *context, services());
    EXPECT_EQ(q.lines().size(), 200);
    q.header() = {"BQ", "32/03/2024", "512000", QuickEntry::amountText("300"), "Remise", {},
                  {},   {},           {}};
    EXPECT_EQ(q.save().headerRow, 1);
    q.header().date = "25/03/2024";
    q.lines()[149] = {{}, QuickEntry::amountText("300"), {}, {}, {}};
    EXPECT_EQ(q.save().lineCell, std::make_pair(149, 1));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(count("ECRITURES"), 0);
}

TEST_P(QuickEntryTest, PieceSearchMatchesTypedWildcardsAsCharacters) {
    addLine("BQ", QDate(2024, 3, 1), "512000", eur(100), "B", "12");
    addLine("BQ", QDate(2024, 3, 2), "512000", eur(100), "B", "CHQ 1203");
    addLine("BQ", QDate(2024, 3, 3), "512000", eur(100), "B", "5%_12");
    addLine("BQ", QDate(2024, 3, 4), "512000", eur(100), "B", "5X912");
    addLine("VT", QDate(2024, 3, 5), "411MARTIN", eur(-100), "B", "12");
    EXPECT_EQ(searchPieces(*context, "12").size(), 4);
    EXPECT_EQ(searchPieces(*context, "  ").size(), 4);
    const QList<PieceRow> wild = searchPieces(*context, "%_1");
    ASSERT_EQ(wild.size(), 1);
    EXPECT_EQ(wild[0].piece, "5%_12");
}

QM_ON_EVERY_ENGINE(QuickEntryTest);

}  // namespace
}  // namespace qm::accounting::test
