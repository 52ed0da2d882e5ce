#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include "ui/model/frame/window_sheet.h"

using namespace qm::ui;

namespace {

// A window as the sheet reaches it: it records what it is asked.
struct FakeWindow {
    struct Form {
        int tab_ = ListMode;
        int queries = 0;
        int tab() const { return tab_; }
        void onQuery() { ++queries; }
    };
    Form form_;
    QStringList commands;
    int refreshes = 0;

    Form& form() { return form_; }
    void onMenuAction(const QString& command) { commands << command; }
    void onMenuRefresh() { ++refreshes; }
};

TEST(FrameWindowSheet, PassesCommandsToTheWindowAndItsForm) {
    FakeWindow window;
    WindowSheet<FakeWindow> sheet(window);
    SheetBase& base = sheet;
    base.onMenuAction(QStringLiteral("ID_Nouveau"), true);
    base.onMenuRefresh();
    base.onQuery();
    EXPECT_EQ(window.commands, QStringList{QStringLiteral("ID_Nouveau")});
    EXPECT_EQ(window.refreshes, 1);
    EXPECT_EQ(window.form_.queries, 1);
}

TEST(FrameWindowSheet, AUserTabGoesBackToTheFormsOwn) {
    FakeWindow window;
    WindowSheet<FakeWindow> sheet(window);

    // A tab the user clicks holds until the events run, then the form's own comes back.
    ASSERT_TRUE(sheet.setMode(SheetMode, Origin::User));
    EXPECT_EQ(sheet.mode(), SheetMode);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.mode(), ListMode);

    // The form's own tab clicked, or a tab the program sets, stays.
    window.form_.tab_ = SheetMode;
    ASSERT_TRUE(sheet.setMode(SheetMode, Origin::User));
    ASSERT_TRUE(sheet.setMode(PreviewMode));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.mode(), PreviewMode);
}

}  // namespace
