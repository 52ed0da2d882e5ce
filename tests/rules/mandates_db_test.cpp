#include "rules/mandates.h"

#include <gtest/gtest.h>

#include <QSet>
#include <atomic>
#include <thread>

#include "core/services/clock.h"
#include "db_rows.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::test::insertRow;

namespace {

// Digits that repeat the same sequence for every caller: two workstations drawing in the same
// second collide on their first draws.
MandateDigits sequence(QList<int> values) {
    auto shared = std::make_shared<QList<int>>(std::move(values));
    auto next = std::make_shared<int>(0);
    return [shared, next] { return shared->value((*next)++ % shared->size()); };
}

class MandateReferences : public qm::test::EngineTest {};
QM_ON_EVERY_ENGINE(MandateReferences);

TEST(MandateReferenceText, TwentyCharactersOfDateTimeAndDigits) {
    const qm::core::FixedClock clock(QDateTime(QDate(2024, 3, 4), QTime(9, 5, 7)));
    EXPECT_EQ(newMandateReference(clock, [] { return 42; }), "++202403040905070042");
    const QString drawn = newMandateReference(clock);
    EXPECT_EQ(drawn.size(), 20);
    EXPECT_TRUE(drawn.startsWith("++20240304090507"));
}

TEST_P(MandateReferences, AssignedReferencesStayUnique) {
    qm::test::TestDatabase db;
    const qm::core::FixedClock clock(QDateTime(QDate(2024, 3, 4), QTime(9, 5, 7)));
    insertRow(db.conn(), "OD", {{"OD_matricule", "M1"}, {"OD_rum", "++202403040905070001"}});
    insertRow(db.conn(), "OD", {{"OD_matricule", "M2"}});
    EXPECT_FALSE(isMandateReferenceFree(db.conn(), "++202403040905070001"));
    EXPECT_TRUE(isMandateReferenceFree(db.conn(), "++202403040905070002"));

    // The first draw is taken: the next one is given, with a first direct debit to come.
    EXPECT_EQ(assignNewMandateReference(db.conn(), clock, "M2", sequence({1, 2})),
              "++202403040905070002");
    qm::data::Query q =
        db.conn().query("SELECT OD_rum, OD_rum_seqtp FROM OD WHERE OD_matricule = ?", {"M2"});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("OD_rum"), "++202403040905070002");
    EXPECT_TRUE(q.boolean("OD_rum_seqtp"));
    EXPECT_EQ(assignNewMandateReference(db.conn(), clock, "NOBODY", sequence({7})), "");
    EXPECT_TRUE(isMandateReferenceFree(db.conn(), "++202403040905070007"));
}

TEST_P(MandateReferences, TwoWorkstationsDrawingInTheSameSecond) {
    qm::test::TestDatabase db;
    constexpr int kEach = 40;
    for (int i = 0; i < 2 * kEach; ++i)
        insertRow(db.conn(), "OD", {{"OD_matricule", QStringLiteral("M%1").arg(i)}});
    const qm::core::FixedClock clock(QDateTime(QDate(2024, 3, 4), QTime(9, 5, 7)));
    QString errors[2];
    auto workstation = [&](int which) {
        try {
            auto conn = db.openAnother();
            if (conn->engine() == qm::data::Engine::SQLite)
                conn->exec("PRAGMA synchronous = OFF");
            // Both draw the same digits in the same order: nearly every draw collides.
            QList<int> values;
            for (int n = 0; n < 1000; ++n) values << n;
            const MandateDigits digits = sequence(values);
            for (int i = 0; i < kEach; ++i)
                assignNewMandateReference(*conn, clock, QStringLiteral("M%1").arg(2 * i + which),
                                          digits);
        } catch (const std::exception& e) {
            errors[which] = QString::fromUtf8(e.what());
        }
    };
    std::thread a(workstation, 0), b(workstation, 1);
    a.join();
    b.join();
    ASSERT_TRUE(errors[0].isEmpty()) << errors[0];
    ASSERT_TRUE(errors[1].isEmpty()) << errors[1];
    EXPECT_EQ(db.conn().scalar("SELECT COUNT(DISTINCT OD_rum) FROM OD").toInt(), 2 * kEach);
}

}  // namespace
