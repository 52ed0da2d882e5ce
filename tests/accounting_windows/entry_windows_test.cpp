#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "accounting/windows/account_history_window.h"
#include "accounting/windows/accounting_widgets.h"
#include "accounting/windows/journal_entry_window.h"
#include "accounting/windows/piece_search_window.h"
#include "accounting/windows/quick_entry_window.h"
#include "demo_fixture.h"
#include "ui/widgets/output_view/preview_view.h"

using namespace qm;
using namespace qm::accounting;
using core::Money;
using core::MsgAnswer;

namespace {

using demo::AccountingWindowsDemo;
using demo::screenshotPath;
using demo::settle;

QString standard(qint64 cents) {
    return Money::fromCents(cents).toString(Money::Format::Standard);
}

// Opens the cell's editor with F2, types, and commits with Return.
void typeInto(QTableWidget* grid, int row, int column, const QString& text) {
    grid->setCurrentCell(row, column);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    settle();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid) << "no editor on " << row << "," << column;
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
}

qint64 count(data::Connection& conn, const QString& where) {
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES WHERE ") + where)
        .toLongLong();
}

// A supplier invoice keyed from the header to the lines, Space sharing out the amount, saved
// as one balanced entry with one key.
TEST_F(AccountingWindowsDemo, PurchaseKeyedAndSaved) {
    QuickEntryWindow w(QuickKind::Purchases, *context, services.services(), session);
    w.resize(900, 620);
    w.show();
    settle();
    QTableWidget* header = w.headerGrid();
    QTableWidget* lines = w.linesGrid();
    ASSERT_EQ(header->rowCount(), 9);
    ASSERT_EQ(lines->rowCount(), 10);

    typeInto(header, 0, 0, "AC");
    header->setCurrentCell(1, 0);
    QTest::keyClick(header, Qt::Key_Space);  // today's date
    typeInto(header, 2, 0, "401BUROTIC");
    typeInto(header, 3, 0, "1200/3");
    typeInto(header, 4, 0, "Papier");
    EXPECT_EQ(header->item(1, 0)->text(), "14/03/2025");
    EXPECT_EQ(header->item(3, 0)->text(), standard(40000));
    EXPECT_TRUE(w.totalsGrid()->item(0, 4)->text().startsWith("Burotic"));

    header->setCurrentCell(8, 0);
    header->setFocus();
    QTest::keyClick(header, Qt::Key_Down);  // the last header row leads to the lines
    settle();
    EXPECT_EQ(QApplication::focusWidget(), lines);
    typeInto(lines, 0, 0, "606300");
    lines->setCurrentCell(0, 1);
    QTest::keyClick(lines, Qt::Key_Space);  // the amount still to share out
    settle();
    EXPECT_EQ(lines->item(0, 1)->text(), standard(40000));
    EXPECT_EQ(w.totalsGrid()->item(0, 1)->text(), standard(40000));
    EXPECT_EQ(w.totalsGrid()->item(0, 2)->text(), standard(40000));
    EXPECT_TRUE(band.isEnabled("ID_Enregistrer"));
    ASSERT_TRUE(w.grab().save(screenshotPath("quick_purchase.png")));

    // "Non" writes nothing and keeps what was typed.
    services.message.answer(MsgAnswer::No);
    w.onMenuAction("ID_Enregistrer");
    EXPECT_EQ(count(*conn, "ECRITURE_libelle = 'Papier'"), 0);
    EXPECT_EQ(header->item(4, 0)->text(), "Papier");

    services.message.answer(MsgAnswer::Yes);
    w.onMenuAction("ID_Enregistrer");
    settle();
    EXPECT_EQ(count(*conn, "ECRITURE_libelle = 'Papier'"), 2);
    EXPECT_EQ(conn->scalar("SELECT SUM(ECRITURE_montant) FROM compta.ECRITURES WHERE "
                           "ECRITURE_libelle = 'Papier'")
                  .toLongLong(),
              0);
    EXPECT_EQ(conn->scalar("SELECT COUNT(DISTINCT ECRITURE_cle) FROM compta.ECRITURES WHERE "
                           "ECRITURE_libelle = 'Papier'")
                  .toLongLong(),
              1);
    EXPECT_TRUE(header->item(4, 0)->text().isEmpty());
    EXPECT_TRUE(lines->item(0, 0)->text().isEmpty());
}

// The lines are out of reach under an incomplete header: the cursor goes back to its faulty
// row. Receipts have six header rows, the last leading to 200 lines with a matching number.
TEST_F(AccountingWindowsDemo, QuickEntryHeaderGuardsTheLines) {
    QuickEntryWindow w(QuickKind::Receipts, *context, services.services(), session);
    w.resize(900, 620);
    w.show();
    settle();
    QTableWidget* header = w.headerGrid();
    QTableWidget* lines = w.linesGrid();
    EXPECT_EQ(header->rowCount(), 6);
    EXPECT_EQ(lines->rowCount(), 200);
    EXPECT_EQ(lines->horizontalHeaderItem(4)->text(), "N° de pointage");

    lines->setFocus();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), header);
    EXPECT_EQ(header->currentRow(), 0);

    typeInto(header, 0, 0, "BQ");
    header->setCurrentCell(1, 0);
    QTest::keyClick(header, Qt::Key_Space);
    typeInto(header, 2, 0, "512000");
    typeInto(header, 4, 0, "Cotisations");
    lines->setFocus();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), header);
    EXPECT_EQ(header->currentRow(), 3);  // the amount is missing

    typeInto(header, 3, 0, "12,5+3*2");
    EXPECT_EQ(header->item(3, 0)->text(), standard(1850));
    header->setCurrentCell(5, 0);
    header->setFocus();
    QTest::keyClick(header, Qt::Key_Tab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), lines);
    typeInto(lines, 149, 0, "411SPORTS");
    lines->setCurrentCell(149, 1);
    QTest::keyClick(lines, Qt::Key_Space);
    typeInto(lines, 149, 4, "P-77");
    services.message.answer(MsgAnswer::Yes);
    w.onMenuAction("ID_Enregistrer");
    const qint64 raw = Money::fromCents(1850).raw();
    EXPECT_EQ(count(*conn, QStringLiteral("ECRITURE_pointage = 'P-77' AND ECRITURE_compte = "
                                          "'411SPORTS' AND ECRITURE_montant = %1")
                               .arg(-raw)),
              1);
    EXPECT_EQ(count(*conn, QStringLiteral("ECRITURE_libelle = 'Cotisations' AND ECRITURE_compte "
                                          "= '512000' AND ECRITURE_montant = %1 AND "
                                          "COALESCE(ECRITURE_pointage, '') = ''")
                               .arg(raw)),
              1);
}

// The bank lines whose piece holds the typed text; "%" is a character, not a wildcard.
TEST_F(AccountingWindowsDemo, PieceSearchTypedAndClicked) {
    PieceSearchWindow w(*context, services.services(), session);
    w.resize(1000, 500);
    w.show();
    settle();
    EXPECT_EQ(w.grid()->rowCount(), 0);
    auto* search = w.searchBar()->findChild<QToolButton*>("rechercher");
    ASSERT_NE(search, nullptr);

    QTest::keyClicks(w.criterion(), "  CHQ 10");
    QTest::mouseClick(search, Qt::LeftButton);
    ASSERT_GE(w.grid()->rowCount(), 3);
    for (int r = 0; r < w.grid()->rowCount(); ++r) {
        EXPECT_TRUE(w.grid()->item(r, 3)->text().contains("CHQ 10"));
        EXPECT_TRUE(w.grid()->item(r, 1)->text().startsWith('5'));
        EXPECT_TRUE(w.grid()->item(r, 2)->text().startsWith('-'));  // credits of the bank
    }
    ASSERT_TRUE(w.grab().save(screenshotPath("piece_search.png")));

    w.criterion()->clear();
    QTest::keyClicks(w.criterion(), "%");
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(w.grid()->rowCount(), 0);
}

// An account chosen in the side bar: its months, its lines and the closing balance; an empty
// account leaves the window as it was; the list previews.
TEST_F(AccountingWindowsDemo, AccountHistoryChosenAndPreviewed) {
    AccountHistoryWindow w(*context, services.services(), session);
    w.resize(1100, 600);
    w.show();
    settle();
    w.accountField()->setFocus();
    QTest::keyClicks(w.accountField()->lineEdit(), "401BUROTIC - Burotic");
    settle();
    QTableWidget* grid = w.grid();
    ASSERT_GE(grid->rowCount(), 3);
    EXPECT_TRUE(grid->item(0, 0)->font().bold());
    EXPECT_EQ(grid->item(0, 0)->text(), "01/2025");
    const int last = grid->rowCount() - 1;
    EXPECT_EQ(grid->item(last, 3)->text(), "Solde");
    EXPECT_EQ(grid->item(last, 7)->text(), grid->item(last - 1, 7)->text());
    ASSERT_TRUE(w.grab().save(screenshotPath("account_history.png")));

    w.onHistorique("");
    EXPECT_EQ(grid->rowCount(), last + 1);
    w.onMenuAction("ID_Aperçu");
    EXPECT_EQ(w.tab(), 2);
    EXPECT_GE(w.preview()->pageCount(), 1);
    EXPECT_TRUE(band.isEnabled("ID_Imprimer"));
    w.onMenuAction("ID_Fermer");
    EXPECT_EQ(w.tab(), 1);
}

struct OpenedMonth {
    std::unique_ptr<JournalEntryWindow> window;
    int lastRow = -1;
};

// The purchases journal of March opened for entry, a day typed on its new line.
OpenedMonth openMarchWithATypedLine(AccountingContext& context, core::Services services,
                                    activity::WindowSession session) {
    OpenedMonth m{std::make_unique<JournalEntryWindow>(context, services, session)};
    JournalEntryWindow& w = *m.window;
    w.resize(1100, 640);
    w.show();
    settle();
    QTableWidget* months = w.monthList();
    for (int r = 0; r < months->rowCount(); ++r)
        if (months->item(r, 1)->text() == "AC" && months->item(r, 0)->text().startsWith("mars"))
            months->setCurrentCell(r, 0);
    w.onMenuAction("ID_Saisie");
    settle();
    m.lastRow = w.linesGrid()->rowCount() - 1;
    typeInto(w.linesGrid(), m.lastRow, 0, "25");
    return m;
}

// Unsaved lines are asked about before another exercice: "Annuler" keeps them and the
// exercice, "Non" drops them and the window closes.
TEST_F(AccountingWindowsDemo, ExerciceChangeAsksAboutUnsavedLines) {
    OpenedMonth m = openMarchWithATypedLine(*context, services.services(), session);
    JournalEntryWindow& w = *m.window;
    ASSERT_TRUE(w.entry().isModified());
    QSignalSpy unload(&w.sheet(), &ui::SheetBase::unloadRequested);

    services.message.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(context->choose("2024"));
    EXPECT_EQ(context->code(), "2025");
    EXPECT_EQ(w.entry().mode(), JournalMonthEntry::Mode::Entry);
    EXPECT_EQ(unload.count(), 0);
    EXPECT_EQ(services.message.lastText(), "Voulez-vous enregistrer les modifications ?");

    services.message.answer(MsgAnswer::No);
    EXPECT_TRUE(context->choose("2024"));
    EXPECT_EQ(context->code(), "2024");
    EXPECT_EQ(w.entry().mode(), JournalMonthEntry::Mode::Closed);
    EXPECT_EQ(unload.count(), 1);
}

// The quit asks the window as it asks every form in edit: the countdown's "Non" drops the
// lines and lets the quit go on; "Annuler" keeps them and stops it.
TEST_F(AccountingWindowsDemo, QuitAsksAboutUnsavedLines) {
    bool quitting = true;
    session.quitInProgress = &quitting;
    OpenedMonth m = openMarchWithATypedLine(*context, services.services(), session);
    JournalEntryWindow& w = *m.window;
    QSignalSpy continues(&w, &JournalEntryWindow::quitContinues);

    services.message.answer(MsgAnswer::Cancel);
    w.onMenuAction("ID_Annuler");
    EXPECT_FALSE(quitting);
    EXPECT_EQ(w.entry().mode(), JournalMonthEntry::Mode::Entry);
    EXPECT_EQ(continues.count(), 0);

    quitting = true;
    services.message.timeOut();
    w.onMenuAction("ID_Annuler");
    EXPECT_TRUE(quitting);
    EXPECT_EQ(w.entry().mode(), JournalMonthEntry::Mode::Closed);
    EXPECT_EQ(continues.count(), 1);
}

// "ID_Actualiser" on the entry shows the history of the current line's account; the list
// previews as the centralising list of the journals.
TEST_F(AccountingWindowsDemo, JournalEntryHistoryAndCentralisingList) {
    AccountHistoryWindow history(*context, services.services(), session);
    JournalEntryWindow w(*context, services.services(), session);
    w.resize(1100, 640);
    w.show();
    settle();
    w.onMenuAction("ID_Aperçu");
    EXPECT_EQ(w.tab(), 3);
    EXPECT_GE(w.preview()->pageCount(), 1);
    ASSERT_TRUE(w.grab().save(screenshotPath("journal_centralising_preview.png")));
    w.onMenuAction("ID_Fermer");
    EXPECT_EQ(w.tab(), 1);

    QTableWidget* months = w.monthList();
    for (int r = 0; r < months->rowCount(); ++r)
        if (months->item(r, 1)->text() == "BQ" && months->item(r, 0)->text().startsWith("janv"))
            months->setCurrentCell(r, 0);
    w.onMenuAction("ID_Visualiser");
    settle();
    ASSERT_EQ(w.tab(), 2);
    int row = -1;
    for (int r = 0; r < w.linesGrid()->rowCount(); ++r)
        if (w.entry().lines()[r].account == "401BUROTIC")
            row = r;
    ASSERT_GE(row, 0);
    w.linesGrid()->setCurrentCell(row, 1);
    w.onMenuAction("ID_Actualiser");
    EXPECT_EQ(services.navigator.selectedItems().back(), AccountHistoryWindow::kNavigatorId);
    EXPECT_EQ(history.typeChoice()->currentData().toInt(), AccountHistoryWindow::Suppliers);
    EXPECT_EQ(history.accountField()->currentText(), "401BUROTIC");
    EXPECT_GE(history.grid()->rowCount(), 3);
}

}  // namespace
