#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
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
#include "ui/widgets/panel_view/panel_view.h"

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

// Typed as at the desk: every key goes to the widget that has the focus, which is the editor
// the current cell opens. Space on an untouched amount fills the balance; Tab on the last cell,
// its editor open, adds a line.
TEST_F(AccountingWindowsDemo, JournalEntryKeysReachTheWindowThroughTheCellEditor) {
    JournalEntryWindow w(*context, services.services(), session);
    w.resize(1100, 640);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTableWidget* months = w.monthList();
    for (int r = 0; r < months->rowCount(); ++r)
        if (months->item(r, 1)->text() == "AC" && months->item(r, 0)->text().startsWith("mars"))
            months->setCurrentCell(r, 0);
    w.onMenuAction("ID_Saisie");
    settle();
    QTableWidget* grid = w.linesGrid();
    const int first = grid->rowCount() - 1;
    auto key = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        settle();
    };
    auto type = [](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        settle();
    };
    // Tab until the grid grows by one line (a line has at most 8 cells).
    auto tabToNewLine = [&] {
        const int rows = grid->rowCount();
        for (int i = 0; i < 8 && grid->rowCount() == rows; ++i) key(Qt::Key_Tab);
        return grid->rowCount() == rows + 1;
    };
    key(Qt::Key_Tab);
    type("606300");
    key(Qt::Key_Tab);
    type("50");
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    type("F-X");
    key(Qt::Key_Tab);
    type("Papier blanc");
    ASSERT_TRUE(tabToNewLine());
    EXPECT_EQ(w.entry().lines()[first].label, "Papier blanc");  // a space inside a label stays

    key(Qt::Key_Tab);
    type("401BUROTIC");
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(grid->currentColumn(), 3);
    key(Qt::Key_Space);
    EXPECT_EQ(w.entry().lines()[first + 1].credit, "50,00");
    EXPECT_EQ(grid->item(first + 1, 3)->text(), "50,00");
    EXPECT_TRUE(w.entry().totals().balanced());
    key(Qt::Key_Tab);
    type("F-X");
    key(Qt::Key_Tab);
    type("Papier blanc");
    // The due date of a supplier line opens an editor on the last cell.
    ASSERT_TRUE(tabToNewLine());
    EXPECT_EQ(grid->currentRow(), first + 2);
    EXPECT_EQ(w.entry().lines()[first + 1].credit, "50,00");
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

// A new exercice keyed and saved is offered by the selector at once, and can be chosen.
TEST_F(AccountingWindowsDemo, SavedExerciceJoinsTheSelector) {
    AccountingReferenceWindow w(ReferenceKind::Exercices, *context, services.services(), session);
    w.resize(900, 640);
    w.show();
    settle();
    QComboBox* selector = w.exerciceSelector();
    ASSERT_EQ(selector->count(), 1);
    w.onMenuAction("ID_Nouveau");
    settle();
    auto type = [&](const char* key, const QString& text) {
        ASSERT_TRUE(w.sheetView()->editItem(&w.form().sheet().require(QString::fromLatin1(key))))
            << key;
        auto* editor = qobject_cast<QLineEdit*>(w.sheetView()->activeEditor());
        ASSERT_NE(editor, nullptr) << key;
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        settle();
    };
    type("DOSSIER_exercice", "2026");
    type("DOSSIER_date_debut", "32/13/2026");  // refused with its reason, the caret kept
    EXPECT_EQ(services.message.lastText(), QString::fromUtf8("La date est erronée !"));
    auto* kept = qobject_cast<QLineEdit*>(w.sheetView()->activeEditor());
    ASSERT_NE(kept, nullptr);
    QTest::keyClick(kept, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(kept, Qt::Key_Delete);
    type("DOSSIER_date_debut", "01/01/2026");
    type("DOSSIER_date_fin", "31/12/2026");
    w.onMenuAction("ID_Enregistrer");
    settle();
    ASSERT_EQ(w.form().rows().rowCount(), 2);
    ASSERT_EQ(selector->count(), 2);
    EXPECT_EQ(selector->currentText(), "2025");
    selector->setFocus();
    QTest::keyClick(selector, Qt::Key_Down);
    settle();
    EXPECT_EQ(context->code(), "2026");
}

}  // namespace
