// The lettering window on the demo folder: the supplier 401BUROTIC holds three invoices and their
// three payments (250, 260 and 270 euros). Lines are ticked with the space bar; the save
// command follows the balance of the ticks; cancelling asks before anything is lost.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

#include "accounting/windows/processing_lettering_window.h"
#include "accounting_windows/processing_window_fixture.h"

namespace qm::accounting::demo {
namespace {

using core::MsgAnswer;
using core::MsgKind;
using W = LetteringWindow;

class LetteringWindowTest : public ProcessingWindowsDemo {
protected:
    void chooseAccount(W& w, const QString& account) {
        QLineEdit* field = w.accountField()->lineEdit();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, account);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    void space(W& w) {
        QTest::keyClick(w.grid(), Qt::Key_Space);
        settle();
    }
    void down(W& w) { QTest::keyClick(w.grid(), Qt::Key_Down); }
    QString shown(W& w, int row) { return w.grid()->item(row, W::Code)->text(); }
    // The codes of the account's lines by date, "-" for none.
    QString stored() {
        QStringList out;
        data::Query q = conn->query(
            QStringLiteral("SELECT ECRITURE_lettrage, ECRITURE_lettrage_date FROM %1 WHERE "
                           "ECRITURE_compte = '401BUROTIC' ORDER BY ECRITURE_date, Enr")
                .arg(lines()));
        while (q.next()) {
            const QString code = q.value(0).toString();
            out << (code.isEmpty() ? QStringLiteral("-") : code);
            // A code goes with the day it was given, and no code with no day.
            EXPECT_EQ(code.isEmpty(), q.value(1).isNull()) << code.toStdString();
        }
        return out.join(QLatin1Char(' '));
    }
    QString lastCode() {
        return conn
            ->scalar(
                QStringLiteral("SELECT COMPTE_lettre FROM %1 WHERE COMPTE_id = '401BUROTIC' "
                               "AND COMPTE_exercice = '2025'")
                    .arg(conn->dialect().tableRef(QStringLiteral("COMPTES"), data::Db::Compta)))
            .toString();
    }
    void letter(const QString& enrs, const QString& code) {
        conn->exec(QStringLiteral("UPDATE %1 SET ECRITURE_lettrage = ?, ECRITURE_lettrage_date = ? "
                                  "WHERE ECRITURE_compte = '401BUROTIC' AND %2")
                       .arg(lines(), enrs),
                   {code, QDate(2025, 3, 1)});
    }
};

// Two pairs lettered in one go, the second under a code typed over the proposed one; the save
// command follows the balance of the ticks.
TEST_F(LetteringWindowTest, LettersBalancedPairsUnderTheirCodes) {
    W w(*context, services.services(), session);
    show(w);
    chooseAccount(w, "401BUROTIC");
    ASSERT_EQ(w.grid()->rowCount(), 7);
    EXPECT_EQ(w.grid()->item(6, W::Line)->text(), "Totaux");
    EXPECT_EQ(w.grid()->item(6, W::Balance)->text(), w.grid()->item(5, W::Balance)->text());
    EXPECT_EQ(w.codeField()->text(), "A");
    EXPECT_FALSE(w.isLettering());

    click(w.grid(), 0, W::Label);
    ASSERT_TRUE(w.isLettering());
    EXPECT_TRUE(w.accountField()->isHidden());
    EXPECT_TRUE(band.isOffered("ID_Annuler"));
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));  // nothing ticked
    space(w);
    EXPECT_EQ(w.balanceLabel()->text(), "250,00 Cr");
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));
    down(w);
    space(w);
    EXPECT_EQ(w.balanceLabel()->text(), "0,00");
    EXPECT_TRUE(band.isOffered("ID_Enregistrer"));

    // "C" typed over the proposed code: the lines ticked next take it, the others keep "A".
    QTest::keyClick(&w, Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(w.codeField()->hasFocus());
    QTest::keyClick(w.codeField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.codeField(), "c");
    click(w.grid(), 2, W::Label);
    space(w);
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));
    down(w);
    space(w);
    down(w);
    space(w);  // a third line: out of balance, then unticked
    EXPECT_EQ(w.balanceLabel()->text(), "270,00 Cr");
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));
    space(w);
    EXPECT_TRUE(band.isOffered("ID_Enregistrer"));
    EXPECT_EQ(shown(w, 0), "A");
    EXPECT_EQ(shown(w, 3), "C");
    EXPECT_EQ(shown(w, 4), "");
    ASSERT_TRUE(w.grab().save(screenshotPath("lettering.png")));

    w.sheet().onMenuAction("ID_Enregistrer");
    EXPECT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    EXPECT_EQ(stored(), "A A C C - -");
    EXPECT_EQ(lastCode(), "C");
    EXPECT_FALSE(w.isLettering());
    EXPECT_FALSE(w.accountField()->isHidden());
    EXPECT_EQ(w.grid()->rowCount(), 3);
    EXPECT_EQ(w.codeField()->text(), "D");
}

// The lettered lines: a code is undone whole; "ID_Annuler" asks, "Annuler" goes on, "Oui"
// saves; the filter shows one code.
TEST_F(LetteringWindowTest, UndoesWholeCodesAndAsksOnCancel) {
    letter("ECRITURE_date < '2025-02-01'", "A");
    letter("ECRITURE_date >= '2025-02-01' AND ECRITURE_date < '2025-03-01'", "B");
    ASSERT_EQ(stored(), "A A B B - -");
    W w(*context, services.services(), session);
    show(w);
    QTest::mouseClick(w.letteredOption(), Qt::LeftButton);
    chooseAccount(w, "401BUROTIC");
    ASSERT_EQ(w.grid()->rowCount(), 5);
    EXPECT_EQ(w.balanceLabel()->text(), "0,00");

    click(w.grid(), 1, W::Label);
    space(w);  // unticks both lines of "A"
    EXPECT_EQ(shown(w, 0), "");
    EXPECT_EQ(shown(w, 1), "");
    EXPECT_EQ(shown(w, 2), "B");
    EXPECT_TRUE(band.isOffered("ID_Enregistrer"));

    services.message.answer(MsgAnswer::Cancel);
    w.sheet().onMenuAction("ID_Annuler");
    const core::MsgRequest& q = services.message.requests().back();
    EXPECT_EQ(q.text, "Voulez-vous enregistrer les modifications apportées ?");
    EXPECT_EQ(q.kind, MsgKind::YesNoCancel);
    EXPECT_EQ(q.defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(q.title, "Lettrage des Ecritures");
    EXPECT_TRUE(w.isLettering());
    services.message.answer(MsgAnswer::Yes);
    w.sheet().onMenuAction("ID_Annuler");
    EXPECT_FALSE(w.isLettering());
    EXPECT_EQ(stored(), "- - B B - -");
    EXPECT_EQ(lastCode(), "A");  // the proposed code is kept, so it is not given again

    ASSERT_EQ(w.grid()->rowCount(), 3);
    click(w.grid(), 0, W::Label);
    QTest::mouseClick(w.filterButton(), Qt::LeftButton);
    EXPECT_EQ(w.filterButton()->text(), "Lettrage : B");
    EXPECT_EQ(w.grid()->rowCount(), 3);
    QTest::mouseClick(w.filterButton(), Qt::LeftButton);
    EXPECT_EQ(w.filterButton()->text(), "Filtrer");
}

// Cancelling during a quit: the countdown's "Non" lets the quit go on; "Oui" on ticks that do
// not balance saves nothing and the lettering goes on; the user's own "Non" stops the quit.
TEST_F(LetteringWindowTest, CancelTakesPartInTheQuit) {
    W w(*context, services.services(), session);
    QSignalSpy quit(&w, &W::quitContinues);
    show(w);
    chooseAccount(w, "401BUROTIC");
    click(w.grid(), 0, W::Label);
    space(w);
    ASSERT_TRUE(w.isModified());

    quitting = true;
    services.message.timeOut();
    w.sheet().onMenuAction("ID_Annuler");
    EXPECT_FALSE(w.isLettering());
    EXPECT_TRUE(quitting);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(shown(w, 0), "A");  // the ticks stay on screen

    click(w.grid(), 0, W::Label);
    ASSERT_TRUE(w.isLettering());
    services.message.answer(MsgAnswer::Yes);
    w.sheet().onMenuAction("ID_Annuler");
    EXPECT_TRUE(services.message.lastText().startsWith("Validation impossible !"));
    EXPECT_TRUE(w.isLettering());
    EXPECT_FALSE(quitting);
    EXPECT_EQ(stored(), "- - - - - -");

    quitting = true;
    services.message.answer(MsgAnswer::No);
    w.sheet().onMenuAction("ID_Annuler");
    EXPECT_FALSE(w.isLettering());
    EXPECT_FALSE(quitting);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(stored(), "- - - - - -");
}

}  // namespace
}  // namespace qm::accounting::demo
