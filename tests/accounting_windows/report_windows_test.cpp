// The accounting report and statement windows on the demo folder: options typed with the keyboard,
// the run, its commands, the preview and the run that finds nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "accounting/files/accounting_context.h"
#include "accounting/windows/report_window.h"
#include "accounting/windows/statement_window.h"
#include "app/demo/demo_data.h"
#include "core/services/fake_services.h"
#include "data/connection.h"
#include "output/file_dialogs.h"
#include "support/screenshots.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;
using namespace qm::accounting;

namespace {

using qm::test::screenshotPath;

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class ReportWindowsDemo : public ::testing::Test {
protected:
    void SetUp() override {
        folder = QDir(dir.path()).filePath("demo");
        const app::demo::DemoResult made = app::demo::buildDemoData(folder, QDate(2025, 3, 14));
        ASSERT_TRUE(made.ok) << qPrintable(made.message);
        conn = data::Connection::open(data::DataTarget::from(folder));
        context = std::make_unique<AccountingContext>(*conn);
        session.band = &band;
        session.statusBar = &statusBar;
    }

    // Types `text` into the option of `key` and leaves it with Tab, as the user does.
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
    template <typename W>
    void show(W& w) {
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

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<data::Connection> conn;
    std::unique_ptr<AccountingContext> context;
    core::FakeServices services;
    ui::CommandBand band;
    ui::StatusBarModel statusBar;
    activity::WindowSession session;
    output::ScriptedFileChooser files;
};

// The general ledger: a date typed as six digits, the run to the preview, the commands of each
// page, a PDF; then a range that selects nothing leaves the preview and says so.
TEST_F(ReportWindowsDemo, GeneralLedgerRunsToThePreview) {
    const int before = statusBar.openModules();
    {
        ReportWindow w(ReportWindow::Kind::GeneralLedger, *context, services.services(), session);
        show(w);
        EXPECT_EQ(statusBar.openModules(), before + 1);
        EXPECT_EQ(w.page(), 0);
        EXPECT_TRUE(band.isOffered("ID_Exécuter"));
        EXPECT_FALSE(band.isOffered("ID_Imprimer"));
        EXPECT_TRUE(w.options().exists("option4"));  // "Regroupements"

        type(w, "date1", "010125");
        EXPECT_EQ(w.options().item("date1")->text(), "01/01/2025");
        type(w, "date2", "pas une date");
        EXPECT_EQ(w.options().item("date2")->text(), "");
        ASSERT_TRUE(w.grab().save(screenshotPath("ledger_options.png")));

        w.sheet().onMenuAction("ID_Exécuter");
        settle();
        ASSERT_EQ(w.page(), w.previewPage())
            << qPrintable(services.message.lastText() + lastStatus());
        ASSERT_GE(w.preview()->pageCount(), 1);
        EXPECT_TRUE(band.isOffered("ID_Imprimer"));
        EXPECT_TRUE(band.isOffered("ID_Pdf"));
        EXPECT_TRUE(band.isOffered("ID_Fermer"));
        EXPECT_FALSE(band.isOffered("ID_Exécuter"));
        EXPECT_EQ(lastStatus(), "");
        ASSERT_TRUE(w.grab().save(screenshotPath("general_ledger_preview.png")));

        const QString pdf = QDir(dir.path()).filePath("grand-livre.pdf");
        files.answer(pdf);
        w.sheet().onMenuAction("ID_Pdf");
        EXPECT_TRUE(QFileInfo(pdf).size() > 0);

        w.sheet().onMenuAction("ID_Fermer");
        EXPECT_EQ(w.page(), 0);
        EXPECT_FALSE(w.preview()->documentLayout());
        // A run that selects nothing: the window stays where it is and the status bar says so.
        type(w, "compte1", "999999");
        w.sheet().onMenuAction("ID_Exécuter");
        settle();
        EXPECT_EQ(w.page(), 0);
        EXPECT_EQ(lastStatus(), ReportFrameWindow::nothingFoundText());
    }
    EXPECT_EQ(statusBar.openModules(), before);
}

TEST_F(ReportWindowsDemo, JournalsPrintAndExport) {
    ReportWindow w(ReportWindow::Kind::Journals, *context, services.services(), session);
    show(w);
    type(w, "journal1", "AC");
    w.sheet().onMenuAction("ID_Exécuter");
    settle();
    ASSERT_EQ(w.page(), w.previewPage());
    const QString xlsx = QDir(dir.path()).filePath("journaux.xlsx");
    files.answer(xlsx);
    w.sheet().onMenuAction("ID_Excel");
    EXPECT_TRUE(QFileInfo(xlsx).size() > 0);
}

// The balance sheet: the forms with their box codes and totals bar, then the preview; both
// entry types unticked read as "Validée".
TEST_F(ReportWindowsDemo, BalanceSheetShowsFormsThenPreview) {
    StatementWindow w(StatementWindow::Kind::BalanceSheet, *context, services.services(), session);
    show(w);
    w.sheet().onMenuAction("ID_Exécuter");
    settle();
    ASSERT_EQ(w.page(), 1) << qPrintable(services.message.lastText() + lastStatus());
    EXPECT_TRUE(band.isOffered("ID_Aperçu"));
    EXPECT_FALSE(band.isOffered("ID_Exécuter"));
    QTableWidget* assets = w.assetsForm();
    ASSERT_GT(assets->rowCount(), 40);
    EXPECT_EQ(assets->item(2, 1)->text(), "AB AC");
    EXPECT_TRUE(w.totalsBar()->text().contains("Actif"));
    ASSERT_TRUE(w.grab().save(screenshotPath("balance_sheet_forms.png")));
    w.sheet().onMenuAction("ID_Aperçu");
    settle();
    ASSERT_EQ(w.page(), w.previewPage());
    EXPECT_GE(w.preview()->pageCount(), 2);
    ASSERT_TRUE(w.grab().save(screenshotPath("balance_sheet_preview.png")));
    w.sheet().onMenuAction("ID_Fermer");
    EXPECT_EQ(w.page(), 1);
}

TEST_F(ReportWindowsDemo, TrialBalanceGridThenPreview) {
    StatementWindow w(StatementWindow::Kind::TrialBalance, *context, services.services(), session);
    show(w);
    w.sheet().onMenuAction("ID_Exécuter");
    settle();
    ASSERT_EQ(w.page(), 1) << qPrintable(services.message.lastText() + lastStatus());
    QAbstractItemModel* m = w.balanceGrid()->model();
    ASSERT_GT(m->rowCount(), 2);
    EXPECT_TRUE(w.options().item("n-1")->isVisible());  // the demo has a previous year
    EXPECT_EQ(m->index(m->rowCount() - 1, 2).data().toString(), "Totaux");
    EXPECT_EQ(m->index(m->rowCount() - 1, 3).data(), m->index(m->rowCount() - 1, 4).data());
    w.sheet().onMenuAction("ID_Aperçu");
    settle();
    EXPECT_EQ(w.page(), w.previewPage());
    w.sheet().onMenuAction("ID_Fermer");
    EXPECT_EQ(w.page(), 1);
    EXPECT_FALSE(w.preview()->documentLayout());
}

}  // namespace
