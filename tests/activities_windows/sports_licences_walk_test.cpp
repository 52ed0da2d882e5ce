// A licence walked through on the demonstration folder, with the keys and the mouse on the real
// window: the sheet opened, a new licence for a member handed back by the register, the club
// chosen with its rate and ceiling shown, the child ticked, the price typed, a refund filled by
// its button, the save posted on the club's charge account, the statement saved as a PDF and
// read back.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>

#include "activities/sports_licences/windows/licence_windows.h"
#include "activities_windows/subscriptions_licences_window_fixture.h"
#include "core/french_format.h"
#include "output/file_dialogs.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"

using namespace qm;
using activities::test::PanelKeys;
using core::Money;

namespace {

class SportsLicenceDemoWalk : public activities::test::DemoWalkTest {
protected:
    void SetUp() override {
        DemoWalkTest::SetUp();
        addWindows(activities::sports_licences::registerLicenceWindows);
    }
};

QString money(int euros) {
    return activity::currencyText(Money::fromUnits(euros));
}

TEST_F(SportsLicenceDemoWalk, NewLicenceRefundedSavedPostedAndPrinted) {
    open(1011);
    activity::ActivitySheetForm* form = sheetForm();
    ASSERT_NE(form, nullptr);
    output::ScriptedFileChooser files;
    form->setFileChooser(&files);
    const PanelKeys sheet{form->pageView(1)};
    const PanelKeys refunds{form->pageView(3)};
    const int before = form->list()->list().recordCount();
    auto charged = [&] {
        return scalar("SELECT COUNT(*) FROM compta.ECRITURES WHERE ECRITURE_compte = '657300'")
            .toInt();
    };
    const int chargedBefore = charged();

    // A new licence; the member comes back from the register after its button was clicked.
    run(*form, "ID_Nouveau");
    ASSERT_EQ(form->frame()->mainTabs()->currentIndex(), 1);
    sheet.clickButton("ACTIVITE_matricule");
    ASSERT_EQ(asked.size(), 1);
    ASSERT_TRUE(form->takePickedMember("0008"));
    settle();
    sheet.choose("ACTIVITE_id", QStringLiteral("Judo Club Toulousain"));
    EXPECT_EQ(sheet.item("LS_plafond")->text(), money(150));
    EXPECT_EQ(sheet.item("ACTIVITE_participation")->text(), core::formatPercent(0.5));
    const auto& people = form->controller().registration().participants;
    int tom = -1;
    for (int i = 0; i < people.size(); ++i)
        if (people[i].firstNames == QStringLiteral("Tom"))
            tom = i;
    ASSERT_GE(tom, 0);
    sheet.press(QStringLiteral("AD_check%1").arg(tom + 1), Qt::Key_Space);
    sheet.type("ENFANT_ticket1", "100+20");
    sheet.type("ADULTE_carte1", "Judo");
    EXPECT_EQ(form->controller().costsPanel().text("TOTAL_ce"), money(60));
    shot("licence-sheet.png");

    // The refund page: the first refund's button fills it with the 60 owed.
    run(*form, "ID_Suivant");
    run(*form, "ID_Suivant");
    ASSERT_EQ(form->pages()->currentIndex(), 2) << qPrintable(services.message.lastText());
    refunds.clickButton("REMBOURSEMENT_montant");
    EXPECT_EQ(refunds.item("REMBOURSEMENT_montant")->text(), money(60));
    EXPECT_EQ(refunds.item("REMBOURSEMENT_mode")->text(), QStringLiteral("CHQ"));
    EXPECT_EQ(refunds.item("REMBOURSEMENT_date")->text(),
              services.clock.today().toString(QStringLiteral("dd/MM/yy")));
    refunds.clickButton("REMBOURSEMENT_piece");
    EXPECT_EQ(refunds.item("REMBOURSEMENT_piece")->text(), QString()) << "no refund numbered yet";
    refunds.type("REMBOURSEMENT_piece", "41");
    shot("licence-refund.png");
    EXPECT_EQ(form->controller().balance(), Money());

    run(*form, "ID_Enregistrer");
    ASSERT_EQ(form->frame()->mainTabs()->currentIndex(), 0)
        << qPrintable(services.message.lastText());
    ASSERT_EQ(form->list()->list().recordCount(), before + 1);
    const qint64 enr =
        scalar("SELECT MAX(Enr) FROM ACTIVITES WHERE ACTIVITE_table = 'LS'").toLongLong();
    EXPECT_EQ(
        scalar("SELECT REGLEMENT_type FROM ACTIVITES_reglements WHERE REGLEMENT_id = ?", {enr})
            .toString(),
        QStringLiteral("RB"));
    // The council's share is posted on the club's charge account.
    EXPECT_GT(charged(), chargedBefore);
    shot("licence-list.png");

    // The statement of the saved licence, as a PDF read back.
    form->list()->selectRowByKey(enr);
    run(*form, QString::fromUtf8("ID_Aperçu"));
    ASSERT_EQ(form->frame()->mainTabs()->currentIndex(), 2);
    shot("licence-preview.png");
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("licence.pdf"));
    files.answer(pdf);
    run(*form, "ID_Pdf");
    ASSERT_FALSE(form->lastPdf().isEmpty());
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(pdftotext, {form->lastPdf(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    // The PDF's text may join "fi" into one ligature.
    const QString text =
        QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0xFB01), QStringLiteral("fi"));
    for (const QString& expected :
         {QStringLiteral("Licences sportives"), QStringLiteral("Judo Club Toulousain"),
          QString::fromUtf8("Bénéficiaire"), QStringLiteral("Tom ROUX"), QStringLiteral("Judo"),
          QString::fromUtf8("Soldé")})
        EXPECT_TRUE(text.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(text);
}

}  // namespace
