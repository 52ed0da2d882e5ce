#include "rules/numbering.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <thread>

#include "data/connection.h"
#include "db_rows.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::test::insertRow;
using qm::test::nullValue;

namespace {

class PieceNumbers : public qm::test::EngineTest {};
QM_ON_EVERY_ENGINE(PieceNumbers);

class ChequeLetters : public qm::test::EngineTest {};
QM_ON_EVERY_ENGINE(ChequeLetters);

TEST_P(PieceNumbers, SeriesPerYearAndType) {
    qm::test::TestDatabase db;
    auto& c = db.conn();
    EXPECT_EQ(nextPieceNumber(c, "2025", "FA"), 1);
    EXPECT_EQ(nextPieceNumber(c, "2025", "FA"), 2);
    EXPECT_EQ(nextPieceNumber(c, "2025", "AV"), 1);
    EXPECT_EQ(nextPieceNumber(c, "2024", "FA"), 1);
    EXPECT_EQ(nextPieceNumber(c, "", "FA"), 0);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM PIECES").toInt(), 3);
    EXPECT_EQ(c.scalar("SELECT PIECE_numero FROM PIECES WHERE PIECE_annee = 2025 AND "
                       "PIECE_type = 'FA'")
                  .toInt(),
              2);
    // A counter left Null starts again at 1.
    c.exec("UPDATE PIECES SET PIECE_numero = NULL WHERE PIECE_type = 'AV'");
    EXPECT_EQ(nextPieceNumber(c, "2025", "AV"), 1);
    EXPECT_EQ(pieceNumberText("FA", 2025, 1), "FA 25-00001");
    EXPECT_EQ(pieceNumberText("AV", 2030, 12345), "AV 30-12345");
}

TEST_P(PieceNumbers, AFailedSaveHandsOutNoNumber) {
    qm::test::TestDatabase db;
    auto& c = db.conn();
    {
        qm::data::Transaction save = c.writeTransaction();
        EXPECT_EQ(nextPieceNumber(c, "2025", "FA"), 1);
    }  // rolled back
    EXPECT_EQ(nextPieceNumber(c, "2025", "FA"), 1);
}

// Two workstations numbering invoices at the same time, each number inside its own save.
TEST_P(PieceNumbers, TwoWorkstationsNeverShareANumber) {
    qm::test::TestDatabase db;
    constexpr int kEach = 500;
    QList<int> numbers[2];
    QString errors[2];
    auto workstation = [&](int which) {
        try {
            auto conn = db.openAnother({QStringLiteral("U%1").arg(which), "POSTE"});
            // Durability is not what is tested here; locking is the same without the syncs.
            if (conn->engine() == qm::data::Engine::SQLite)
                conn->exec("PRAGMA synchronous = OFF");
            for (int i = 0; i < kEach; ++i) {
                qm::data::Transaction save = conn->transaction();
                numbers[which] << nextPieceNumber(*conn, "2025", "FA");
                save.commit();
            }
        } catch (const std::exception& e) {
            errors[which] = QString::fromUtf8(e.what());
        }
    };
    std::thread a(workstation, 0), b(workstation, 1);
    a.join();
    b.join();
    ASSERT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    ASSERT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();

    QSet<int> all;
    for (const QList<int>& list : numbers)
        for (int n : list) all.insert(n);
    EXPECT_EQ(all.size(), 2 * kEach);
    for (int n = 1; n <= 2 * kEach; ++n) EXPECT_TRUE(all.contains(n)) << n;
    // Each workstation's own numbers only go up.
    for (const QList<int>& list : numbers) EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
}

TEST_P(PieceNumbers, InterleavedWithoutOwnTransactions) {
    qm::test::TestDatabase db;
    auto other = db.openAnother();
    if (other->engine() == qm::data::Engine::SQLite)
        for (qm::data::Connection* c : {&db.conn(), other.get()})
            c->exec("PRAGMA synchronous = OFF");  // each call commits; syncs are not the point
    QSet<int> seen;
    for (int i = 0; i < 50; ++i) {
        seen.insert(nextPieceNumber(db.conn(), "2026", "FA"));
        seen.insert(nextPieceNumber(*other, "2026", "FA"));
    }
    EXPECT_EQ(seen.size(), 100);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 100);
}

TEST_P(ChequeLetters, OneRowPerBankOverwrittenInPlace) {
    qm::test::TestDatabase db;
    auto& c = db.conn();
    EXPECT_TRUE(saveChequeLetterNumber(c, "Banque A", "LC", "0000123", "15/03/2024"));
    EXPECT_TRUE(saveChequeLetterNumber(c, "Banque B", "VIR", "0000007", "16/03/2024"));
    EXPECT_TRUE(saveChequeLetterNumber(c, "Banque A", "LC2", "0000150", "20/03/2024"));

    qm::data::Query q = c.query(
        "SELECT LC_banque, LC_mode, LC_numero, LC_date, LC_defaut FROM LC_numeros ORDER BY Enr");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("LC_banque"), "Banque A");
    EXPECT_EQ(q.text("LC_mode"), "LC2");
    EXPECT_EQ(q.text("LC_numero"), "0000150");
    EXPECT_EQ(q.date("LC_date"), QDate(2024, 3, 20));
    EXPECT_TRUE(q.boolean("LC_defaut"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("LC_numero"), "0000007");
    // One default bank: the one saved last.
    EXPECT_FALSE(q.boolean("LC_defaut"));
    EXPECT_FALSE(q.next());
}

}  // namespace
