// The unlettered entries, analytic ledger, members' ledger and analytic budget windows on the
// demo folder: options typed with the keyboard, the run to the preview or the grid.
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "accounting/windows/report_ledgers_window.h"
#include "accounting/windows/statement_analytic_window.h"
#include "accounting_windows/demo_fixture.h"
#include "core/money.h"
#include "data/connection.h"
#include "data/dialect.h"
#include "output/file_dialogs.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;
using namespace qm::accounting;

namespace {

using demo::settle;

class LedgerWindowsDemo : public demo::AccountingWindowsDemo {
protected:
    void SetUp() override {
        AccountingWindowsDemo::SetUp();
        session.statusBar = &statusBar;
    }

    void type(ReportFrameWindow& w, const char* key, const QString& text) {
        ui::PanelView* view = w.optionsView();
        ASSERT_TRUE(view->editItem(&w.options().require(QString::fromLatin1(key)))) << key;
        auto* editor = qobject_cast<QLineEdit*>(view->activeEditor());
        ASSERT_NE(editor, nullptr) << key;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        settle();
    }
    void show(ReportFrameWindow& w) {
        w.setFileChooser(&files);
        w.resize(1100, 800);
        w.show();
        w.sheet().onMenuRefresh();
        settle();
    }
    QString lastStatus() const {
        const auto& m = services.status.statusMessages();
        return m.empty() ? QString() : m.back();
    }
    // Two lines of the working year on expense accounts, with analytic codes.
    void analyticLines() {
        const data::Dialect& d = conn->dialect();
        const QString sql =
            QStringLiteral(
                "INSERT INTO %1 (ECRITURE_exercice, ECRITURE_journal, ECRITURE_date, "
                "ECRITURE_compte, ECRITURE_montant, ECRITURE_libelle, ECRITURE_type, "
                "ECRITURE_analytique) VALUES (?, 'OD', ?, ?, ?, ?, 'V', ?)")
                .arg(d.tableRef(QStringLiteral("ECRITURES"), data::Db::Compta));
        const QDate date = context->folder().startDate.addDays(10);
        for (const auto& [account, amount, code] :
             {std::tuple{"606300", 120.0, "NOEL"}, std::tuple{"623000", 30.0, "NOEL"},
              std::tuple{"623000", 15.0, "XX"}})
            conn->exec(sql, {context->code(), date, QString::fromLatin1(account),
                             QVariant::fromValue(core::Money::fromDouble(amount)),
                             QStringLiteral("Analytique"), QString::fromLatin1(code)});
        QFile plan(context->analyticPlanFile());
        ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
        plan.write(
            "<?xml version=\"1.0\"?>\n<CSE><Fêtes><Code>NOEL</Code>"
            "<Libellé>Arbre de Noël</Libellé><Budget>300</Budget></Fêtes>"
            "<Sports><Code>SPORT</Code></Sports></CSE>");
    }

    ui::StatusBarModel statusBar;
    output::ScriptedFileChooser files;
};

TEST_F(LedgerWindowsDemo, UnletteredEntriesRunToThePreview) {
    LedgerReportWindow w(LedgerReportWindow::Kind::Unlettered, *context, services.services(),
                         session);
    show(w);
    EXPECT_EQ(w.objectName(), "frmComptaEditNonLettrées");
    // The demo's lettered accounts are its suppliers and customers.
    w.options().setChecked("type1", false);
    w.options().setChecked("type2", true);
    w.sheet().onMenuAction("ID_Exécuter");
    settle();
    ASSERT_EQ(w.page(), w.previewPage()) << qPrintable(services.message.lastText() + lastStatus());
    EXPECT_GE(w.preview()->pageCount(), 1);
    EXPECT_TRUE(band.isOffered("ID_Pdf"));
    w.sheet().onMenuAction("ID_Fermer");
    type(w, "compte1", "999999");
    w.sheet().onMenuAction("ID_Exécuter");
    settle();
    EXPECT_EQ(w.page(), 0);
    EXPECT_EQ(lastStatus(), ReportFrameWindow::nothingFoundText());
}

TEST_F(LedgerWindowsDemo, AnalyticLedgerOnTypedCode) {
    analyticLines();
    LedgerReportWindow w(LedgerReportWindow::Kind::AnalyticLedger, *context, services.services(),
                         session);
    show(w);
    EXPECT_TRUE(w.options().exists("option8"));
    EXPECT_FALSE(w.options().exists("type1"));
    type(w, "code1", "NOEL");
    w.sheet().onMenuAction("ID_Exécuter");
    settle();
    ASSERT_EQ(w.page(), w.previewPage()) << qPrintable(services.message.lastText() + lastStatus());
}

// The members' ledger: its own options (no entry types), the agency typed alone reads as that
// agency; an unknown agency finds nothing.
TEST_F(LedgerWindowsDemo, MembersLedgerByAgency) {
    LedgerReportWindow w(LedgerReportWindow::Kind::MembersLedger, *context, services.services(),
                         session);
    show(w);
    EXPECT_EQ(w.options().item("agence")->caption(), "Agence");
    EXPECT_EQ(w.options().item("option1")->caption(), "Uniquement les activités non soldées");
    EXPECT_FALSE(w.options().item("date3")->text().isEmpty());
    w.options().setChecked("option1", false);
    type(w, "date1", "");
    type(w, "date2", "");
    type(w, "agence2", "Toulouse");
    w.sheet().onMenuAction("ID_Exécuter");
    settle();
    ASSERT_EQ(w.page(), w.previewPage()) << qPrintable(services.message.lastText() + lastStatus());
    w.sheet().onMenuAction("ID_Fermer");
    type(w, "agence2", "Nulle part");
    w.sheet().onMenuAction("ID_Exécuter");
    settle();
    EXPECT_EQ(w.page(), 0);
    EXPECT_EQ(lastStatus(), ReportFrameWindow::nothingFoundText());
}

// The analytic budget: the grid, the account column switched to the labels with a click, the
// workbook, then the preview.
TEST_F(LedgerWindowsDemo, AnalyticBudgetGridExcelAndPreview) {
    analyticLines();
    AnalyticBudgetWindow w(*context, services.services(), session);
    show(w);
    w.sheet().onMenuAction("ID_Exécuter");
    settle();
    ASSERT_EQ(w.page(), 1) << qPrintable(services.message.lastText() + lastStatus());
    EXPECT_EQ(w.titleItem()->text(), " Edition Analytique du Compte de Résultat");
    QTableWidget* g = w.grid();
    ASSERT_GE(g->rowCount(), 3);
    EXPECT_EQ(g->item(0, 0)->text(), "CSE");
    EXPECT_EQ(g->item(0, 3)->text(), "165,00");  // NOEL and the unknown XX
    EXPECT_EQ(g->item(0, 6)->text(), "300,00");
    QTest::mouseClick(w.labelChoice(), Qt::LeftButton);
    settle();
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "Intitulé");
    ASSERT_TRUE(w.grab().save(demo::screenshotPath("analytic_budget_grid.png")));
    const QString xlsx = QDir(dir.path()).filePath("analytique.xlsx");
    files.answer(xlsx);
    QTest::mouseClick(w.gridExcelButton(), Qt::LeftButton);
    EXPECT_GT(QFileInfo(xlsx).size(), 0);
    w.sheet().onMenuAction("ID_Aperçu");
    settle();
    EXPECT_EQ(w.page(), w.previewPage());
    EXPECT_GE(w.preview()->pageCount(), 1);
}

}  // namespace
