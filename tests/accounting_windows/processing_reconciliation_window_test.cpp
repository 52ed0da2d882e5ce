// The bank reconciliation window on the demo folder of 14 March 2025: by that day the bank
// account 512000 holds the grant of 25,000 euros (28 January) and the remittance of 360 euros
// (31 January), both reconciled on 31 January, and the supplier's cheques of 250 (20 January)
// and 260 euros (20 February). The statement shows the grant, the remittance, the first cheque
// and 10 euros of charges: 25,100 euros.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include "accounting/windows/processing_reconciliation_window.h"
#include "accounting_windows/processing_window_fixture.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::accounting::demo {
namespace {

using core::Money;
using core::MsgAnswer;
using W = ReconciliationWindow;

class ReconciliationWindowTest : public ProcessingWindowsDemo {
protected:
    static void typeField(QLineEdit* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        settle();
    }
    // The selection of 512000 on the day with the statement's balance, then "ID_Exécuter".
    void open(W& w, const QString& account = QStringLiteral("512000")) {
        typeField(w.accountField()->lineEdit(), account);
        typeField(w.statementField(), "25000+360-250-10");
        w.sheet().onMenuAction("ID_Exécuter");
        settle();
    }
    static void typeCell(QTableWidget* grid, int row, int column, const QString& text) {
        click(grid, row, column);
        QTest::keyClick(grid, Qt::Key_F2);
        settle();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid) << "no editor on " << row << "," << column;
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
    // "line:amount" for each line shown, with `amounts` in euros.
    static QStringList shown(std::initializer_list<int> amounts) {
        QStringList out;
        int n = 0;
        for (int a : amounts)
            out << QStringLiteral("%1:%2").arg(++n).arg(
                       Money::fromUnits(a).toString(Money::Format::Hash));
        return out;
    }
    static QStringList visible(QTableWidget* list) {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            if (!list->isRowHidden(r))
                out << list->item(r, W::ListLine)->text() + QLatin1Char(':') +
                           list->item(r, W::ListAmount)->text();
        return out;
    }
    static QString euros(int units) {
        return Money::fromUnits(units).toString(Money::Format::Currency);
    }
    qint64 marked(const QString& day) {
        return scalar(
                   "SELECT COUNT(*) FROM %1 WHERE ECRITURE_compte = '512000' AND "
                   "ECRITURE_rapprochement = ?",
                   {QDate::fromString(day, Qt::ISODate)})
            .toLongLong();
    }
    qint64 allLines() { return scalar("SELECT COUNT(*) FROM %1").toLongLong(); }
};

// Two lines pointed, the charges posted from "Ecritures à imputer": the final balance reaches
// zero, the statement is previewed and the reconciliation saved.
TEST_F(ReconciliationWindowTest, PointsPostsAndSaves) {
    W w(*context, services.services(), session);
    show(w);
    ASSERT_FALSE(w.isLocked());
    EXPECT_EQ(w.page(), W::Selection);
    EXPECT_TRUE(band.isOffered("ID_Exécuter"));
    EXPECT_EQ(w.dateField()->text(), "14/03/2025");
    // The list offers the accounts to reconcile, "number -> title".
    w.accountField()->setFocus();
    QTest::keyClick(w.accountField(), Qt::Key_F4);
    settle();
    ASSERT_EQ(w.accountField()->count(), 1);
    EXPECT_EQ(w.accountField()->itemText(0), "512000 -> Banque Populaire");
    QTest::keyClick(w.accountField()->view(), Qt::Key_Return);
    settle();
    EXPECT_EQ(w.accountField()->currentText(), "512000");
    EXPECT_EQ(w.titleField()->text(), "Banque Populaire");

    open(w);
    ASSERT_EQ(w.page(), W::Reconciliation);
    EXPECT_EQ(w.statementField()->text(), euros(25100));
    EXPECT_EQ(w.summary()->item(0, 2)->text(), euros(24850));
    EXPECT_EQ(w.summary()->item(2, 2)->text(), euros(-250));
    EXPECT_EQ(visible(w.unpointedList()), shown({-250, -260}));
    EXPECT_TRUE(visible(w.pointedList()).isEmpty());
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));

    click(w.unpointedList(), 0, W::ListLabel);
    QTest::keyClick(w.unpointedList(), Qt::Key_Space);
    settle();
    EXPECT_TRUE(w.isModified());
    EXPECT_EQ(visible(w.unpointedList()), shown({-260}));
    EXPECT_EQ(visible(w.pointedList()), shown({-250}));
    EXPECT_EQ(w.summary()->item(3, 2)->text(), euros(-260));
    EXPECT_EQ(w.finalText(), euros(10));
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));

    // The charges: Space fills the day; the amount is an expression.
    w.innerTabs()->setCurrentIndex(2);
    QTableWidget* posts = w.postingGrid();
    click(posts, 0, W::PostDate);
    QTest::keyClick(posts, Qt::Key_Space);
    EXPECT_EQ(posts->item(0, W::PostDate)->text(), "14/03/2025");
    typeCell(posts, 0, W::PostAccount, "606300");
    typeCell(posts, 0, W::PostCredit, "3");
    typeCell(posts, 0, W::PostDebit, "5+5");
    EXPECT_EQ(posts->item(0, W::PostDebit)->text(), "10,00");
    EXPECT_EQ(posts->item(0, W::PostCredit)->text(), "");
    typeCell(posts, 0, W::PostLabel, "Frais bancaires");
    EXPECT_EQ(w.summary()->item(4, 2)->text(), euros(10));
    EXPECT_EQ(w.finalText(), euros(0));
    EXPECT_TRUE(band.isOffered("ID_Enregistrer"));

    w.sheet().onMenuAction("ID_Aperçu");
    settle();
    ASSERT_EQ(w.page(), W::Preview);
    EXPECT_GE(w.preview()->pageCount(), 1);
    EXPECT_TRUE(band.isOffered("ID_Imprimer"));
    ASSERT_TRUE(w.grab().save(screenshotPath("reconciliation_statement.png")));
    w.sheet().onMenuAction("ID_Fermer");
    ASSERT_EQ(w.page(), W::Reconciliation);

    // The transfer posts the charges, the bank line pointed, with the pointing on screen.
    const qint64 before = allLines();
    QTest::mouseClick(w.transferButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    EXPECT_EQ(allLines(), before + 2);
    EXPECT_EQ(marked("2025-03-14"), 2);
    EXPECT_EQ(marked("2025-01-31"), 2);
    EXPECT_FALSE(w.isModified());
    EXPECT_EQ(visible(w.pointedList()), shown({-250, -10}));
    EXPECT_EQ(w.finalText(), euros(0));
    ASSERT_TRUE(w.grab().save(screenshotPath("reconciliation.png")));

    w.sheet().onMenuAction("ID_Enregistrer");
    EXPECT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    EXPECT_EQ(w.page(), W::Selection);
    EXPECT_EQ(marked("2025-03-14"), 2);
}

// Leaving a changed reconciliation asks first: "Annuler" keeps it, "Oui" with a final balance
// that is not zero saves nothing and says why, "Non" leaves without writing. An account without
// a line up to the day stays on the selection.
TEST_F(ReconciliationWindowTest, CancelAsksAndSavesOnlyABalancedReconciliation) {
    W w(*context, services.services(), session);
    show(w);
    open(w, "530000");
    EXPECT_EQ(w.page(), W::Selection);
    open(w);
    ASSERT_EQ(w.page(), W::Reconciliation);
    w.sheet().onMenuAction("ID_Annuler");  // nothing changed: no question
    EXPECT_EQ(services.message.count(), 0);
    EXPECT_EQ(w.page(), W::Selection);

    w.sheet().onMenuAction("ID_Exécuter");
    click(w.unpointedList(), 0, W::ListLabel, true);  // a double-click points the first cheque
    EXPECT_EQ(visible(w.pointedList()), shown({-250}));
    services.message.answer(MsgAnswer::Cancel);
    w.sheet().onMenuAction("ID_Annuler");
    EXPECT_EQ(services.message.requests().back().text,
              "Voulez-vous enregistrer les modifications apportées ?");
    EXPECT_EQ(w.page(), W::Reconciliation);
    EXPECT_TRUE(w.isModified());

    services.message.answer(MsgAnswer::Yes);
    w.sheet().onMenuAction("ID_Annuler");
    EXPECT_TRUE(services.message.lastText().startsWith("Le rapprochement ne peut être enregistré"))
        << qPrintable(services.message.lastText());
    EXPECT_EQ(w.page(), W::Reconciliation);
    EXPECT_EQ(marked("2025-03-14"), 0);

    services.message.answer(MsgAnswer::No);
    w.sheet().onMenuAction("ID_Annuler");
    EXPECT_EQ(w.page(), W::Selection);
    EXPECT_FALSE(w.isModified());
    EXPECT_EQ(marked("2025-03-14"), 0);
}

}  // namespace
}  // namespace qm::accounting::demo
