#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <memory>
#include <ostream>

#include "activities/ticketing/ticketing_rules.h"
#include "activity/activity_context.h"
#include "activity/framework/sheet_controller.h"
#include "core/services/fake_services.h"
#include "support/fixture_accounting_services.h"
#include "support/test_database.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qm::activities::test {

// Records the postings asked for; refuses them when told to.
class RecordingPosting : public activity::framework::PostingService {
public:
    activity::framework::PostingOutcome post(data::Connection&,
                                             const activity::framework::Registration& r,
                                             const QString& label, const QString& piece,
                                             const QList<qint64>&) override {
        calls.append({r.enr, label, piece});
        return {!refuse, refusal};
    }
    struct Call {
        qint64 enr;
        QString label;
        QString piece;
    };
    QList<Call> calls;
    bool refuse = false;
    QString refusal;
};

// A database with member M001 (spouse Marie, children Léa and Hugo in reference year 2024), the
// establishment "Théâtre du Parc" (start 01/03/2024) with two shows, the 2024 ticketing season,
// and a workstation whose clock stands at 15/03/2024 10:00; on each engine.
class ActivityDbTest : public qm::test::EngineTest {
protected:
    ActivityDbTest();
    void SetUp() override;

    qint64 insert(const QString& table, const QVariantMap& values);
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    // A new controller on the ticketing rules (accounting off unless the test turns it on).
    activity::framework::SheetController& sheet();

    qm::test::TestDatabase db;
    core::FakeServices services;
    activity::FixtureAccountingServices accounting;
    std::unique_ptr<activity::DatabaseSharedRules> sharedRules;
    std::unique_ptr<activity::ActivityContext> ctx;
    std::unique_ptr<activity::framework::SheetRules> rules;
    std::unique_ptr<activity::framework::SheetController> controller;
    RecordingPosting posting;

    qint64 theatre = 0;
    qint64 singleShow = 0;  // single price 12, participation 4
    qint64 classShow = 0;   // class prices, 20 places
    qint64 season = 0;
};

}  // namespace qm::activities::test
