// The cheque remittance window on the demo folder of 14 March 2025: the members' cheques of 180
// euros wait on 511200 (22 January and 22 February are due by the day shown). Cheques are ticked
// with the space bar; the letter is previewed before the remittance is validated.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include "accounting/processing/remittance.h"
#include "accounting/windows/processing_remittance_window.h"
#include "accounting_windows/processing_window_fixture.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::accounting::demo {
namespace {

using core::MsgAnswer;
using core::MsgKind;
using W = RemittanceWindow;

class RemittanceWindowTest : public ProcessingWindowsDemo {
protected:
    void SetUp() override {
        ProcessingWindowsDemo::SetUp();
        conn->exec(
            QStringLiteral("UPDATE LICENCE SET COMPTA_compte_encaissement_code = '511200', "
                           "COMPTA_compte_encaissement_libelle = 'Chèques à encaisser'"));
    }
    void space(W& w) {
        QTest::keyClick(w.grid(), Qt::Key_Space);
        settle();
    }
    void down(W& w) { QTest::keyClick(w.grid(), Qt::Key_Down); }
    bool ticked(W& w, int row) {
        return w.grid()->item(row, W::Pointage)->checkState() == Qt::Checked;
    }
    bool frozen(W& w, int row) { return w.grid()->item(row, W::Label)->font().strikeOut(); }
    void typeDate(W& w, const QString& text) {
        w.dateField()->setFocus();
        QTest::keyClick(w.dateField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.dateField(), text);
        QTest::keyClick(w.dateField(), Qt::Key_Tab);
        settle();
    }
    // Ticks every cheque shown, previews the letter, comes back to the list and validates.
    void tickAllAndValidate(W& w, const QString& label) {
        click(w.grid(), 0, W::Label);
        for (int i = 0; i < w.grid()->rowCount(); ++i) {
            if (!ticked(w, i))
                space(w);
            down(w);
        }
        w.labelField()->setFocus();
        QTest::keyClicks(w.labelField(), label);
        w.sheet().onMenuAction("ID_Aperçu");
        w.sheet().onMenuAction("ID_Fermer");
        w.sheet().onMenuAction("ID_Enregistrer");
    }
    // An amount as the ledger stores it.
    static QString stored(int euros) {
        return QString::number(core::Money::fromUnits(euros).raw());
    }
    qint64 count(const QString& where) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ") + where).toLongLong();
    }
    QString remits() {
        const QString table = conn->dialect().tableRef(QStringLiteral("REMISES"), data::Db::Compta);
        // The demo's own remittance of 31 January left out.
        return conn
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE REMISE_date > ?").arg(table),
                     {QDate(2025, 1, 31)})
            .toString();
    }
};

// Two cheques ticked, the letter previewed, the remittance validated: one bank line and one
// clearing line of 360 euros, the cheques then shown ticked as the displayed remittance.
TEST_F(RemittanceWindowTest, TicksPreviewsAndValidates) {
    W w(*context, services.services(), session);
    show(w);
    ASSERT_FALSE(w.isLocked());
    EXPECT_EQ(w.dateField()->text(), "14/03/2025");
    EXPECT_EQ(w.bankField()->currentText(), "Banque Populaire");
    EXPECT_EQ(w.numberField()->count(), 30);
    ASSERT_EQ(w.grid()->rowCount(), 2);  // the March cheque comes after the day
    EXPECT_EQ(w.grid()->item(0, W::Amount)->text(), "180,00");
    EXPECT_TRUE(band.isOffered("ID_Aperçu"));
    EXPECT_FALSE(band.isOffered("ID_Annuler"));

    click(w.grid(), 0, W::Label);
    space(w);
    EXPECT_TRUE(ticked(w, 0));
    EXPECT_EQ(w.grid()->item(0, W::Label)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(w.totalLabel()->text(), " 180,00 ");
    EXPECT_EQ(w.countLabel()->text(), " 1 ");
    EXPECT_TRUE(band.isOffered("ID_Annuler"));
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));  // no letter previewed yet
    space(w);                                        // twice: as before, in the grid's own colour
    EXPECT_FALSE(ticked(w, 0));
    EXPECT_EQ(w.grid()->item(0, W::Label)->background().style(), Qt::NoBrush);
    EXPECT_EQ(w.totalLabel()->text(), " 0,00 ");
    space(w);
    down(w);
    space(w);
    EXPECT_EQ(w.totalLabel()->text(), " 360,00 ");
    EXPECT_EQ(w.countLabel()->text(), " 2 ");
    w.labelField()->setFocus();
    QTest::keyClicks(w.labelField(), "REM1");

    w.sheet().onMenuAction("ID_Aperçu");
    settle();
    ASSERT_TRUE(w.isPreviewShown()) << qPrintable(services.message.lastText());
    EXPECT_TRUE(w.isPreviewed());
    EXPECT_GE(w.preview()->pageCount(), 1);
    EXPECT_TRUE(band.isOffered("ID_Pdf"));
    EXPECT_FALSE(band.isOffered("ID_Aperçu"));
    ASSERT_TRUE(w.grab().save(screenshotPath("remittance_letter.png")));
    w.sheet().onMenuAction("ID_Fermer");
    EXPECT_FALSE(w.isPreviewShown());
    EXPECT_TRUE(band.isOffered("ID_Enregistrer"));

    const qint64 before = count("1 = 1");
    w.sheet().onMenuAction("ID_Enregistrer");
    EXPECT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    EXPECT_EQ(count("1 = 1"), before + 2);
    EXPECT_EQ(count("ECRITURE_compte = '512000' AND ECRITURE_montant = " + stored(360) +
                    " AND ECRITURE_libelle = 'Remise Chèques REM1' AND ECRITURE_piece = 'REM1'"),
              1);
    EXPECT_EQ(count("ECRITURE_compte = '511200' AND ECRITURE_montant = " + stored(-360) +
                    " AND ECRITURE_date > '2025-01-31'"),
              1);
    EXPECT_EQ(remits(), "2");
    EXPECT_FALSE(w.isModified());
    EXPECT_FALSE(w.isPreviewed());
    EXPECT_TRUE(band.isOffered("ID_Aperçu"));
    EXPECT_FALSE(band.isOffered("ID_Annuler"));
    ASSERT_EQ(w.grid()->rowCount(), 2);
    EXPECT_TRUE(ticked(w, 0) && ticked(w, 1));
    EXPECT_FALSE(frozen(w, 0));
    EXPECT_EQ(w.labelField()->text(), "REM1");
    ASSERT_TRUE(w.grab().save(screenshotPath("remittance.png")));

    // Seen from an earlier day, the cheques belong to a later remittance: frozen, untouchable.
    typeDate(w, "010325");
    EXPECT_EQ(w.dateField()->text(), "01/03/2025");
    ASSERT_EQ(w.grid()->rowCount(), 2);
    EXPECT_TRUE(frozen(w, 0));
    EXPECT_TRUE(ticked(w, 0));
    EXPECT_EQ(w.totalLabel()->text(), " 0,00 ");
    click(w.grid(), 0, W::Label);
    space(w);
    EXPECT_FALSE(w.isModified());
    // Another remittance number of the same day: the cheques remitted do not show at all.
    typeDate(w, "14/03/2025");
    w.numberField()->setCurrentIndex(1);
    settle();
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(w.labelField()->text(), "");
}

// A validated remittance changed: the change is asked before anything is written; "Non" leaves
// the books as they were, "Oui" reverses the former entry and posts the new one.
TEST_F(RemittanceWindowTest, ChangeIsAskedBeforeItIsWritten) {
    W w(*context, services.services(), session);
    show(w);
    tickAllAndValidate(w, "REM1");
    ASSERT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    const qint64 before = count("1 = 1");

    click(w.grid(), 0, W::Label);
    space(w);                                        // the first cheque leaves the remittance
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));  // the letter is to be previewed again
    w.sheet().onMenuAction("ID_Aperçu");
    w.sheet().onMenuAction("ID_Fermer");
    services.message.answer(MsgAnswer::No);
    w.sheet().onMenuAction("ID_Enregistrer");
    ASSERT_EQ(services.message.count(), 1);
    const core::MsgRequest q = services.message.requests().back();
    EXPECT_EQ(q.text, processing::RemittanceChangeQuestion());
    EXPECT_EQ(q.kind, MsgKind::YesNo);
    EXPECT_EQ(q.defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(count("1 = 1"), before);
    EXPECT_TRUE(w.isModified());  // the ticks stay for another try

    services.message.answer(MsgAnswer::Yes);
    w.sheet().onMenuAction("ID_Enregistrer");
    EXPECT_EQ(services.message.count(), 2) << qPrintable(services.message.lastText());
    EXPECT_EQ(count("ECRITURE_libelle LIKE 'Ext. Remise Chèques%'"), 2);
    EXPECT_EQ(count("ECRITURE_compte = '512000' AND ECRITURE_montant = " + stored(180) +
                    " AND ECRITURE_libelle = 'Remise Chèques REM1'"),
              1);
    EXPECT_EQ(remits(), "1");
    EXPECT_EQ(scalar("SELECT SUM(ECRITURE_montant) FROM %1 WHERE ECRITURE_journal = 'BQ' AND "
                     "ECRITURE_date = '2025-03-14'")
                  .toDouble(),
              0.0);
}

// "ID_Annuler" after a preview asks first; during a quit the countdown's "Non" discards the
// ticks and lets the quit go on; "Annuler" stops it and keeps everything. The preview made once
// still stands: the next tick offers the validation at once.
TEST_F(RemittanceWindowTest, CancelTakesPartInTheQuit) {
    W w(*context, services.services(), session);
    QSignalSpy quit(&w, &W::quitContinues);
    show(w);
    click(w.grid(), 0, W::Label);
    space(w);
    // Without a preview nothing is asked: the list is reloaded at once.
    w.sheet().onMenuAction("ID_Annuler");
    EXPECT_EQ(services.message.count(), 0);
    EXPECT_FALSE(ticked(w, 0));
    EXPECT_FALSE(w.isModified());

    click(w.grid(), 0, W::Label);
    space(w);
    w.sheet().onMenuAction("ID_Aperçu");
    w.sheet().onMenuAction("ID_Fermer");
    quitting = true;
    services.message.timeOut();
    w.sheet().onMenuAction("ID_Annuler");
    const core::MsgRequest& q = services.message.requests().back();
    EXPECT_EQ(q.text, "Voulez-vous enregistrer les modifications apportées ?");
    EXPECT_EQ(q.kind, MsgKind::YesNoCancel);
    EXPECT_EQ(q.title, "Remise de chèques");
    EXPECT_TRUE(quitting);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(ticked(w, 0));
    EXPECT_EQ(remits(), "0");

    click(w.grid(), 0, W::Label);
    space(w);
    EXPECT_TRUE(band.isOffered("ID_Enregistrer"));
    services.message.answer(MsgAnswer::Cancel);
    w.sheet().onMenuAction("ID_Annuler");
    EXPECT_FALSE(quitting);
    EXPECT_TRUE(ticked(w, 0));
    EXPECT_TRUE(w.isModified());
    EXPECT_EQ(quit.count(), 1);
}

}  // namespace
}  // namespace qm::accounting::demo
