#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "accounting/analytic_plan.h"
#include "accounting/windows/accounting_menu_pages.h"
#include "accounting/windows/accounting_windows.h"
#include "accounting/windows/analytic_plan_window.h"
#include "demo_fixture.h"

using namespace qm;
using namespace qm::accounting;
using core::MsgAnswer;

namespace {

using demo::AccountingWindowsDemo;
using demo::screenshotPath;
using demo::settle;

QStringList captions(const QList<MenuLink>& links) {
    QStringList out;
    for (const MenuLink& l : links) out << l.caption;
    return out;
}

TEST(AccountingMenuLinks, EntriesOnTheCashBasisAndUtilities) {
    EXPECT_EQ(captions(accountingMenuLinks(7100, true, true)), QStringList{" Ecritures"});
    EXPECT_EQ(captions(accountingMenuLinks(7100, false, true)),
              (QStringList{" Ventes", " Encaissements", " Achats", " Règlements", " Ecritures"}));
    // The restore is never offered; the compaction only where the data has files.
    EXPECT_EQ(captions(accountingMenuLinks(7500, false, true)), QStringList{"Compactage"});
    EXPECT_TRUE(accountingMenuLinks(7500, false, false).isEmpty());
    EXPECT_EQ(accountingMenuLinks(7400, false, true).size(), 9);
    EXPECT_EQ(accountingMenuLinks(7000, false, true).first().opens, 7101);
}

TEST_F(AccountingWindowsDemo, MenuPagesOpenTheirWindowsAndCompactAfterTheQuestion) {
    // A page goes with its widget.
    auto* files = new AccountingMenuPage(7000, false, services.services(), session, {}, nullptr);
    files->widget()->resize(700, 500);
    files->widget()->show();
    settle();
    ASSERT_TRUE(files->widget()->grab().save(screenshotPath("menu_files.png")));
    files->onMenuRefresh();
    EXPECT_FALSE(band.isEnabled("ID_Fermer"));
    files->click("Option2");
    files->click({});  // a description line or a spacer
    EXPECT_EQ(services.navigator.selectedItems(), std::vector<int>{7003});

    int compactions = 0;
    auto* utilities = new AccountingMenuPage(
        7500, false, services.services(), session, [&compactions] { ++compactions; }, nullptr);
    services.message.answer(MsgAnswer::No);
    utilities->click("Option1");
    services.message.timeOut();
    utilities->click("Option1");
    EXPECT_EQ(compactions, 0);
    services.message.answer(MsgAnswer::Yes);
    utilities->click("Option1");
    EXPECT_EQ(compactions, 1);
    EXPECT_EQ(services.message.lastText(), "Voulez-vous effectuer le compactage ?");
    delete files->widget();
    delete utilities->widget();
}

// The exercice chosen in the shared context reaches the shell's navigator item.
TEST_F(AccountingWindowsDemo, ChosenExerciceReachesTheShell) {
    QString shown;
    setAccountingShellHooks({[&shown](const QString& code) { shown = code; }, {}});
    AccountingContext& shared = sharedAccountingContext(*conn);
    EXPECT_FALSE(shared.choose("2025"));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(shared.choose("2024"));
    EXPECT_EQ(shown, "2024");
    setAccountingShellHooks({});
}

TEST_F(AccountingWindowsDemo, AnalyticPlanFoldsWithTheArrows) {
    QFile plan(analyticPlanPath(folder, conn->target().baseName, "2025"));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Plan><Section><Code>A01</Code>"
        "<Libellé>Sorties</Libellé></Section><Section><Code>A02</Code>"
        "<Libellé>Noël</Libellé><Budget>1500</Budget></Section></Plan>");
    plan.close();
    AnalyticPlanWindow w(*context, services.services(), session);
    w.resize(600, 400);
    w.show();
    settle();
    QTreeWidget* tree = w.tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_TRUE(root->isExpanded());
    QTreeWidgetItem* second = root->child(1);
    EXPECT_FALSE(second->isExpanded());
    tree->setCurrentItem(second);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_TRUE(second->isExpanded());
    EXPECT_EQ(second->child(2)->text(1), "1500");
    ASSERT_TRUE(w.grab().save(screenshotPath("analytic_plan.png")));
    QTest::keyClick(tree, Qt::Key_Left);
    EXPECT_FALSE(second->isExpanded());
    w.onMenuAction("ID_Aperçu");
    EXPECT_EQ(w.tab(), 2);
}

}  // namespace
