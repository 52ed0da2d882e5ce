#pragma once

// A fresh database and the look-up windows' forms on it, driven as the user drives them.

#include <gtest/gtest.h>

#include <QDate>
#include <initializer_list>
#include <memory>
#include <utility>

#include "core/services/fake_services.h"
#include "members/reference/lookup_table_form.h"
#include "support/test_database.h"

namespace qm::test {

class ReferenceDb : public EngineTest {
protected:
    void SetUp() override;

    data::Connection& conn() { return db_->conn(); }
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    qint64 count(const QString& sql, const QVariantList& binds = {});
    // One row through the catalogue's definition of the table.
    qint64 addRow(const char* table,
                  std::initializer_list<std::pair<const char*, QVariant>> values);
    qint64 addMember(const QString& number, const QDate& left = {});

    // The window of that navigator id, started on the database.
    std::unique_ptr<members::LookupTableForm> open(int navigatorId);

    // What the user does on the sheet: types a text into an item and leaves it, ticks a box,
    // chooses an entry of a list.
    static void type(members::LookupTableForm& form, const char* key, const QString& text);
    static void click(members::LookupTableForm& form, const char* key);
    static void choose(members::LookupTableForm& form, const char* key, const QString& entry);
    // A command of the band on the row of that key (0: the selection as it stands).
    static void run(members::LookupTableForm& form, const char* command, qint64 row = 0);

    std::unique_ptr<TestDatabase> db_;
    core::FakeServices services{QDateTime(QDate(2024, 6, 15), QTime(10, 0))};
};

}  // namespace qm::test
