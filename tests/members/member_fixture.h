#pragma once

// A members database with two reference years, the member sheet and its type bar.

#include <gtest/gtest.h>

#include <QDate>

#include "core/services/clock.h"
#include "core/services/scripted_message_service.h"
#include "members/member_settings.h"
#include "rules/db_rows.h"
#include "support/test_database.h"
#include "ui/model/panel/panel.h"

namespace qm::test {

class MembersDb : public EngineTest {
protected:
    void SetUp() override;

    data::Connection& conn() { return db_->conn(); }
    // A reference year; the income-tax period and the later-year flag are optional.
    void period(int year, QDate from, QDate to, bool later = false);
    // A member row with the given columns; answers its Enr.
    qint64 member(const QString& number, const Row& more = {});
    int count(const QString& sql, const QVariantList& binds = {});
    QVariant scalar(const QString& sql, const QVariantList& binds = {});

    // Sheet and type bar, freshly built.
    void newSheets();
    void set(const QString& key, const QString& value) { sheet->setValue(key, value); }
    void tick(const QString& key, bool on = true) { sheet->setChecked(key, on); }

    std::unique_ptr<TestDatabase> db_;
    core::FixedClock clock{QDateTime(QDate(2024, 6, 15), QTime(10, 0))};
    core::ScriptedMessageService messages;
    members::MemberSettings settings;
    std::unique_ptr<ui::Panel> sheet, typePanel;
};

}  // namespace qm::test
