#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "accounting/files/accounting_context.h"
#include "activity/windows/window_session.h"
#include "app/demo/demo_data.h"
#include "core/services/fake_services.h"
#include "data/connection.h"
#include "support/screenshots.h"
#include "ui/model/commands/command_band.h"

namespace qm::accounting::demo {

using qm::test::screenshotPath;

inline void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The demonstration folder of 14 March 2025: its working exercice 2025, journals, chart and
// entries.
class AccountingWindowsDemo : public ::testing::Test {
protected:
    void SetUp() override {
        folder = QDir(dir.path()).filePath("demo");
        const app::demo::DemoResult made = app::demo::buildDemoData(folder, QDate(2025, 3, 14));
        ASSERT_TRUE(made.ok) << qPrintable(made.message);
        conn = data::Connection::open(data::DataTarget::from(folder));
        context = std::make_unique<AccountingContext>(*conn);
        ASSERT_EQ(context->code(), "2025");
        session.band = &band;
    }

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<data::Connection> conn;
    std::unique_ptr<AccountingContext> context;
    core::FakeServices services{QDateTime(QDate(2025, 3, 14), QTime(10, 0))};
    ui::CommandBand band;
    activity::WindowSession session;
};

}  // namespace qm::accounting::demo
