#pragma once

// A fresh database on each engine with what payments need: an accounting year 2024 receiving
// postings, a member, the cheque mode CHQ and the refund products, driven as the user drives them.

#include <gtest/gtest.h>

#include <QDate>
#include <initializer_list>
#include <utility>

#include "core/money.h"
#include "core/services/fake_services.h"
#include "support/test_database.h"
#include "ui/model/panel/panel.h"

namespace qm::payments::test {

using core::Money;

class PaymentsDb : public qm::test::EngineTest {
protected:
    void SetUp() override;

    data::Connection& conn() { return db_->conn(); }
    QString folder() const { return db_->folder(); }
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    qint64 count(const QString& sql, const QVariantList& binds = {});
    qint64 addRow(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values,
                  data::Db which = data::Db::Gestion);
    // A refund registration of member 1234 on product `product` for the council share `amount`,
    // payable to `payee`.
    qint64 refund(qint64 product, Money amount, const QString& payee = QStringLiteral("M. DUPONT"));

    // What the user does on a panel: types a text into an item and leaves it, ticks a box.
    static void type(ui::Panel& panel, const char* key, const QString& text);
    static void click(ui::Panel& panel, const char* key);

    std::unique_ptr<qm::test::TestDatabase> db_;
    core::FakeServices services{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    qint64 product = 0;        // a refund product with its charge and body accounts
    qint64 productNoBody = 0;  // one whose body account is missing: its refunds cannot post
};

}  // namespace qm::payments::test
