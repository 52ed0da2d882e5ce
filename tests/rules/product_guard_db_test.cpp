#include "rules/product_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/french_format.h"
#include "core/services/scripted_message_service.h"
#include "db_rows.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::test::insertRow;

namespace {

class ProductGuard : public qm::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        trip = insertRow(conn(), "VOYAGES", {{"VOYAGE_lieu", "Rome"}});
        stay = insertRow(conn(), "SE", {});
    }
    void registration(const QString& code, qint64 product, int state = 1) {
        insertRow(conn(), "ACTIVITES",
                  {{"ACTIVITE_table", code}, {"ACTIVITE_id", product}, {"ACCORD_etat", state}});
    }
    bool rowExists(const QString& table, qint64 enr) {
        return conn()
            .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE Enr = ?").arg(table), {enr})
            .isValid();
    }

    qm::data::Connection& conn() { return db.conn(); }
    qm::test::TestDatabase db;
    qm::core::ScriptedMessageService messages;
    qint64 trip = 0, stay = 0;
};
QM_ON_EVERY_ENGINE(ProductGuard);

TEST_P(ProductGuard, UnusedProductGoesSilently) {
    // Registrations of another activity carrying the same key do not count.
    registration("SE", trip);
    EXPECT_TRUE(canDeleteProduct(conn(), &messages, "VOYAGES", "Voyages", QString::number(trip)));
    EXPECT_TRUE(
        deleteProductIfUnused(conn(), &messages, "VOYAGES", "Voyages", QString::number(trip)));
    EXPECT_FALSE(rowExists("VOYAGES", trip));
    EXPECT_TRUE(messages.requests().empty());
}

TEST_P(ProductGuard, UsedProductIsRefusedWithTheCount) {
    registration("VOYAGES", trip, 2);  // refused, and the code in another case: still blocks
    EXPECT_FALSE(
        deleteProductIfUnused(conn(), &messages, "VOYAGES", "Voyages", QString::number(trip)));
    EXPECT_TRUE(rowExists("VOYAGES", trip));
    ASSERT_EQ(messages.requests().size(), 1u);
    const qm::core::MsgRequest& box = messages.requests().front();
    EXPECT_EQ(box.title, "Suppression d'un enregistrement");
    EXPECT_EQ(box.seconds, 30);
    EXPECT_EQ(box.kind, qm::core::MsgKind::Ok);
    EXPECT_EQ(box.text,
              "Une inscription à cette activité a été enregistrée !\n\nPour préserver l'intégrité "
              "référentielle, vous ne pouvez pas \nsupprimer cet enregistrement.");

    EXPECT_TRUE(productInUseMessage(1234).startsWith(
        qm::core::formatInteger(1234) + " inscriptions à cette activité ont été enregistrées !"));
    EXPECT_THROW(canDeleteProduct(conn(), &messages, "PAS_UNE_TABLE", "Voyages", "1"),
                 std::invalid_argument);
}

// A registration another workstation is saving while the product is deleted: it is either
// counted, or saved after the product is gone; never both unnoticed.
TEST_P(ProductGuard, HoldsAgainstARegistrationSavedMeanwhile) {
    std::atomic<bool> saving{false};
    std::thread other([&] {
        auto conn2 = db.openAnother();
        qm::data::Transaction save = conn2->writeTransaction();
        insertRow(*conn2, "ACTIVITES",
                  {{"ACTIVITE_table", "Voyages"}, {"ACTIVITE_id", trip}, {"ACCORD_etat", 0}});
        saving = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        save.commit();
    });
    while (!saving) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool deleted =
        deleteProductIfUnused(conn(), nullptr, "VOYAGES", "Voyages", QString::number(trip));
    other.join();
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(rowExists("VOYAGES", trip));
}

}  // namespace
