#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "accounting/files/accounting_context.h"
#include "accounting/windows/journal_entry_window.h"
#include "accounting/windows/reference_window.h"
#include "app/demo/demo_data.h"
#include "core/services/fake_services.h"
#include "data/connection.h"
#include "demo_fixture.h"
#include "ui/model/commands/command_band.h"
#include "ui/widgets/list_view/list_table_model.h"
#include "ui/widgets/list_view/vs_flex_group.h"

using namespace qm;
using namespace qm::accounting;

namespace {

using demo::AccountingWindowsDemo;
using demo::screenshotPath;
using demo::settle;

// The journal of purchases of March opened for entry, a line keyed with the keyboard, saved.
TEST_F(AccountingWindowsDemo, JournalEntryKeyedWithTheKeyboard) {
    JournalEntryWindow w(*context, services.services(), session);
    w.resize(1100, 640);
    w.show();
    settle();
    QTableWidget* months = w.monthList();
    int march = -1;
    for (int r = 0; r < months->rowCount(); ++r)
        if (months->item(r, 1)->text() == "AC" && months->item(r, 0)->text().startsWith("mars"))
            march = r;
    ASSERT_GE(march, 0);
    EXPECT_EQ(months->item(march, 3)->text(), "4");
    ASSERT_TRUE(w.grab().save(screenshotPath("journal_month_list.png")));

    months->setCurrentCell(march, 0);
    w.onMenuAction("ID_Saisie");
    settle();
    ASSERT_EQ(w.entry().mode(), JournalMonthEntry::Mode::Entry);
    QTableWidget* grid = w.linesGrid();
    const int last = grid->rowCount() - 1;
    ASSERT_EQ(last, 4);
    // Day, account, debit typed as an expression, piece and label; then the counterpart.
    auto type = [&](int row, int column, const QString& text) {
        grid->setCurrentCell(row, column);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);  // the cell's editor opens
        settle();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    };
    type(last, 0, "25");
    type(last, 1, "606300");
    type(last, 2, "12,5+3*2");
    type(last, 4, "F-ENC");
    type(last, 5, "Encre");
    EXPECT_EQ(w.entry().lines()[last].debit,
              core::Money::fromCents(1850).toString(core::Money::Format::Standard));
    grid->setCurrentCell(last, 7);
    QTest::keyClick(grid, Qt::Key_Tab);
    settle();
    ASSERT_EQ(grid->rowCount(), last + 2);
    type(last + 1, 1, "401BUROTIC");
    grid->setCurrentCell(last + 1, 3);
    QTest::keyClick(grid, Qt::Key_Space);  // the amount that balances the month
    settle();
    type(last + 1, 4, "F-ENC");
    type(last + 1, 5, "Encre");
    EXPECT_TRUE(w.entry().totals().balanced());
    EXPECT_TRUE(w.totalsLabel()->text().contains("Solde"));
    ASSERT_TRUE(w.grab().save(screenshotPath("journal_month_entry.png")));

    w.onMenuAction("ID_Enregistrer");
    settle();
    EXPECT_EQ(w.entry().mode(), JournalMonthEntry::Mode::Closed);
    EXPECT_EQ(months->item(march, 3)->text(), "6");
}

TEST_F(AccountingWindowsDemo, ChartOfAccountsGroupedByClass) {
    AccountingReferenceWindow w(ReferenceKind::GeneralAccounts, *context, services.services(),
                                session);
    w.resize(900, 640);
    w.show();
    settle();
    EXPECT_EQ(w.form().rows().rowCount(), 13);
    EXPECT_EQ(w.form().rows().textAt(0, 0), "1 Capitaux");
    ASSERT_TRUE(w.grab().save(screenshotPath("chart_of_accounts.png")));
}

}  // namespace
