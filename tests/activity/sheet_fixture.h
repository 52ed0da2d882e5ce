#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <memory>

#include "activity/activity_context.h"
#include "activity/registration_save.h"
#include "core/services/fake_services.h"
#include "data/record.h"
#include "support/fixture_accounting_services.h"
#include "support/test_database.h"
#include "ui/model/panel/panel.h"

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace qm::activity::test {

// The record panels of a sheet laid out as the ticketing sheet lays them: registration with six
// household rows, costs, payments with a deposit, nine payments, the schedule settings and three
// refunds, and the schedule.
struct TestSheet {
    TestSheet();
    ui::Panel registration;
    ui::Panel costs;
    ui::Panel payments;
    ui::Panel schedule;

    SheetPanels panels() { return {&registration, &costs, &payments, &schedule, nullptr}; }
    void setState(int code);
    // An item typed by the user and left: the sheet normalises it.
    void type(ui::Panel& panel, const QString& key, const QString& text);
};

// A database with a member (spouse and two children in reference year 2024), an accounting fixture
// and the services of a workstation whose clock stands at 15/03/2024 10:00; on each engine
// (QM_ON_EVERY_ENGINE). A fixture that overrides SetUp calls ActivityTest::SetUp() first and
// returns when IsSkipped().
class ActivityTest : public qm::test::EngineTest {
protected:
    ActivityTest();
    void SetUp() override;

    qm::test::TestDatabase db;
    core::FakeServices services;
    FixtureAccountingServices accounting;
    std::unique_ptr<DatabaseSharedRules> rules;
    std::unique_ptr<ActivityContext> ctx;

    // Adds a row through the record layer; answers its Enr.
    qint64 insert(const QString& table, const QVariantMap& values);
    qint64 insert(data::Connection& conn, const QString& table, const QVariantMap& values);
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    int count(const QString& table);

    // The save hooks of the test sheet: panel 0 into the row, ticked rows as participants.
    RegistrationSaveRequest request(TestSheet& sheet);
    // Shows a saved registration on a fresh sheet the way the sheets do.
    void show(TestSheet& sheet, qint64 enr);
};

}  // namespace qm::activity::test
