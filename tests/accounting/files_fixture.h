#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <memory>

#include "accounting/files/accounting_context.h"
#include "core/money.h"
#include "core/services/clock.h"
#include "core/services/scripted_message_service.h"
#include "core/services/services.h"
#include "support/test_database.h"

namespace qm::accounting::test {

// The exercice 2024 (overlap two months) in force, the journals AC (purchases), VT (sales), BQ
// (treasury) and PO (fed by posting), a small chart with customers, suppliers and a bank; on each
// engine.
class AccountsTest : public qm::test::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    qint64 insert(const QString& table, const QVariantMap& values);
    qint64 addJournal(const QString& code, const QString& label, const QString& type,
                      bool management = false, const QString& year = QStringLiteral("2024"));
    qint64 addAccount(const QString& code, const QString& label, bool customer = false,
                      bool supplier = false, const QString& year = QStringLiteral("2024"));
    // A line of ECRITURES; `extra` adds or overrides columns.
    qint64 addLine(const QString& journal, const QDate& date, const QString& account,
                   core::Money amount, const QString& type = QStringLiteral("B"),
                   const QString& piece = {}, qint64 number = 0, const QVariantMap& extra = {});
    // Every column of a line, as text: what "left as it was" compares.
    QString lineText(qint64 enr);
    qint64 count(const QString& table, const QString& where = {}, const QVariantList& binds = {});
    QVariant value(const QString& table, const QString& column, qint64 enr);
    core::Services services();

    qm::test::TestDatabase db;
    std::unique_ptr<AccountingContext> context;
    core::ScriptedMessageService messages;
    core::FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

inline core::Money eur(qint64 cents) {
    return core::Money::fromCents(cents);
}

}  // namespace qm::accounting::test
