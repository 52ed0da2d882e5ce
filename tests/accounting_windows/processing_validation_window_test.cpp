// The draft validation window on the demo folder: journal-months with their subtotals, the
// question before anything is written, the refusal of unbalanced drafts, the sort kept; and the
// module lock of the three processing windows.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <functional>

#include "accounting/windows/processing_fec_window.h"
#include "accounting/windows/processing_lettering_window.h"
#include "accounting/windows/processing_validation_window.h"
#include "accounting_windows/processing_window_fixture.h"
#include "data/locks.h"

namespace qm::accounting::demo {
namespace {

using core::MsgAnswer;
using core::MsgKind;
using W = DraftValidationWindow;

class DraftValidationWindowTest : public ProcessingWindowsDemo {
protected:
    int validated() {
        return scalar(
                   "SELECT COUNT(*) FROM %1 WHERE ECRITURE_type = 'V' AND ECRITURE_exercice "
                   "= '2025'")
            .toInt();
    }
    QString cell(const W& w, int row, int column) {
        const QTableWidgetItem* i = w.grid()->item(row, column);
        return i ? i->text() : QString();
    }
    int rowOf(const W& w, const QString& journal, const QString& month) {
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            if (cell(w, r, W::Journal) == journal && cell(w, r, W::Month).endsWith(month))
                return r;
        return -1;
    }
};

// Two journal-months chosen with the keyboard: the countdown's "Non" writes nothing, "Oui"
// validates both, stamps the day and numbers their entries; a selection of total rows asks
// nothing; the sort chosen holds over the reloads.
TEST_F(DraftValidationWindowTest, ValidatesTheSelectionOnlyOnYes) {
    W w(*context, services.services(), session);
    show(w);
    ASSERT_FALSE(w.isLocked());
    EXPECT_TRUE(band.isOffered("ID_Exécuter"));
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));
    // January and February come validated: March's four journals, its subtotal, the totals.
    const int before = validated();
    const int numbers = scalar("SELECT COUNT(DISTINCT ECRITURE_numero) FROM %1 WHERE "
                               "ECRITURE_type = 'V' AND ECRITURE_exercice = '2025'")
                            .toInt();
    const int last =
        scalar("SELECT MAX(ECRITURE_numero) FROM %1 WHERE ECRITURE_exercice = '2025'").toInt();
    ASSERT_EQ(w.grid()->rowCount(), 6);
    EXPECT_EQ(cell(w, 0, W::Journal), "AC");
    EXPECT_EQ(cell(w, 1, W::Journal), "BQ");
    EXPECT_EQ(cell(w, 1, W::Lines), "4");
    EXPECT_EQ(cell(w, 4, W::Journal), "");
    EXPECT_EQ(cell(w, 4, W::Lines), "13");  // March: 4 + 4 + 2 + 3 lines
    EXPECT_EQ(cell(w, 5, W::Month), "Totaux");
    EXPECT_EQ(cell(w, 5, W::Balance), "0,00");
    ASSERT_TRUE(w.grab().save(screenshotPath("draft_validation.png")));

    click(w.grid(), 0, W::Journal);
    QTest::keyClick(w.grid(), Qt::Key_Down, Qt::ShiftModifier);
    settle();
    services.message.timeOut();
    w.sheet().onMenuAction("ID_Exécuter");
    ASSERT_EQ(services.message.count(), 1);
    const core::MsgRequest& q = services.message.requests().back();
    EXPECT_EQ(q.text, "Voulez-vous valider les écritures des journaux sélectionnés ?");
    EXPECT_EQ(q.kind, MsgKind::YesNo);
    EXPECT_EQ(q.defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(q.title, "Confirmation");
    EXPECT_EQ(validated(), before);
    EXPECT_EQ(w.grid()->rowCount(), 6);

    click(w.grid(), 0, W::Journal);
    QTest::keyClick(w.grid(), Qt::Key_Down, Qt::ShiftModifier);
    services.message.answer(MsgAnswer::Yes);
    w.sheet().onMenuAction("ID_Exécuter");
    EXPECT_EQ(w.grid()->rowCount(), 4);
    EXPECT_EQ(rowOf(w, "AC", "mars 2025"), -1);
    EXPECT_EQ(validated(), before + 8);
    // Four entries (two purchases, two bank entries), numbered after the year's last number.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ECRITURE_numero) FROM %1 WHERE ECRITURE_type = 'V' "
                     "AND ECRITURE_exercice = '2025'")
                  .toInt(),
              numbers + 4);
    EXPECT_EQ(
        scalar("SELECT MAX(ECRITURE_numero) FROM %1 WHERE ECRITURE_exercice = '2025'").toInt(),
        last + 4);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM %1 WHERE ECRITURE_type = 'V' AND "
                     "ECRITURE_exercice = '2025' AND ECRITURE_date >= ? AND "
                     "ECRITURE_validation = ?",
                     {QDate(2025, 3, 1), QDate(2025, 3, 14)})
                  .toInt(),
              8);

    // Journal descending, kept after a run that writes nothing.
    QHeaderView* header = w.grid()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(W::Journal) + 5, 5));
    settle();
    EXPECT_EQ(cell(w, 0, W::Journal), "VT");
    const int asked = services.message.count();
    click(w.grid(), w.grid()->rowCount() - 1, W::Month);       // "Totaux"
    QTest::keyClick(w.grid(), Qt::Key_Up, Qt::ShiftModifier);  // and March's subtotal
    w.sheet().onMenuAction("ID_Exécuter");
    EXPECT_EQ(services.message.count(), asked);
    EXPECT_EQ(validated(), before + 8);
    EXPECT_EQ(w.sortColumn(), W::Journal);
    EXPECT_EQ(cell(w, 0, W::Journal), "VT");
}

// A journal-month whose drafts do not balance is refused with the reason, before any question.
TEST_F(DraftValidationWindowTest, RefusesUnbalancedDraftsWithoutAsking) {
    ASSERT_EQ(scalar("UPDATE %1 SET ECRITURE_montant = ECRITURE_montant + 1 WHERE Enr = (SELECT "
                     "MIN(Enr) FROM %1 WHERE ECRITURE_journal = 'VT' AND ECRITURE_exercice = "
                     "'2025' AND ECRITURE_type <> 'V')")
                  .isValid(),
              false);
    const int before = validated();
    W w(*context, services.services(), session);
    show(w);
    const int row = rowOf(w, "VT", "mars 2025");
    ASSERT_GE(row, 0);
    click(w.grid(), row, W::Journal, true);  // a double-click runs the validation
    ASSERT_EQ(services.message.count(), 1);
    EXPECT_EQ(services.message.requests().back().kind, MsgKind::Ok);
    EXPECT_TRUE(services.message.lastText().contains("déséquilibr"))
        << qPrintable(services.message.lastText());
    EXPECT_EQ(validated(), before);
    EXPECT_EQ(w.grid()->rowCount(), 6);
}

// Another workstation holds the module: each window says so, holds nothing and asks the shell
// to take it away.
TEST_F(ProcessingWindowsDemo, EachWindowLeavesWhenItsModuleIsTaken) {
    struct Case {
        QString caption;
        int fallback;
        std::function<std::pair<QWidget*, ui::SheetBase*>()> make;
    };
    auto made = [](auto* w) { return std::pair<QWidget*, ui::SheetBase*>(w, &w->sheet()); };
    const Case cases[] = {
        {"Validation du Brouillard", 7209,
         [&] { return made(new DraftValidationWindow(*context, services.services(), session)); }},
        {"Lettrage des Ecritures", 7209,
         [&] { return made(new LetteringWindow(*context, services.services(), session)); }},
        {"Fichier des Ecritures Comptables (FEC)", 7400,
         [&] { return made(new AuditFileWindow(*context, services.services(), session)); }},
    };
    auto other = data::Connection::open(data::DataTarget::from(folder));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        core::FakeServices elsewhere;
        data::Lock held;
        ASSERT_TRUE(data::lockComptaModule(*other, elsewhere.message, held, c.caption));
        services.message.clear();
        const int modules = statusBar.openModules();
        auto [widget, sheet] = c.make();
        std::unique_ptr<QWidget> w(widget);
        QSignalSpy unload(sheet, &ui::SheetBase::unloadRequested);
        settle();
        ASSERT_EQ(services.message.count(), 1);
        EXPECT_EQ(services.message.lastText(),
                  "Le module '" + c.caption + "' est déjà utilisé par un autre poste !");
        ASSERT_EQ(unload.count(), 1);
        EXPECT_EQ(unload.first().first().toInt(), c.fallback);
        w.reset();
        EXPECT_EQ(statusBar.openModules(), modules);
        // Once the other workstation lets go, the window opens.
        data::releaseLock(held);
        services.message.clear();
        std::unique_ptr<QWidget> again(c.make().first);
        settle();
        EXPECT_EQ(services.message.count(), 0);
    }
}

}  // namespace
}  // namespace qm::accounting::demo
