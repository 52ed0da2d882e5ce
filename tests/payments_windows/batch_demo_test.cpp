// The direct-debit sheet on the demonstration folder: members with mandates and the instalments
// due this month are listed, selected with the keyboard, and their statement previewed.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/demo/demo_data.h"
#include "core/services/fake_services.h"
#include "data/connection.h"
#include "payments/windows/batch_sheet_window.h"
#include "ui/model/list/grouped_list.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::payments::test {
namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST(BatchSheetDemo, DirectDebitsOfTheDemoFolderWithRowsSelected) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("demo"));
    core::FakeServices services;
    const app::demo::DemoResult made = app::demo::buildDemoData(folder, services.clock.today());
    ASSERT_TRUE(made.ok) << qPrintable(made.message);
    auto conn = data::Connection::open(data::DataTarget::from(folder));

    activity::ActivityWindowEnvironment env;
    env.conn = conn.get();
    env.services = services.services();
    BatchSheetWindow w(BatchSheetKind::DirectDebits, env);
    w.resize(1180, 640);
    w.show();
    settle();
    // "Ventes" is ticked once the sheet has loaded; the list reads it from the next refresh.
    EXPECT_TRUE(w.strip(2).isChecked(QStringLiteral("VENTES")));
    w.sheet().onMenuAction(QStringLiteral("ID_Actualiser"));
    settle();
    ASSERT_EQ(w.list()->list().recordCount(), 4);  // the authorised members' sales

    QTableView* grid = w.list()->FlexGrid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    settle();
    ASSERT_EQ(w.list()->list().selectedKeys().size(), 3);
    QDir shots(QString::fromStdString(::testing::TempDir()));
    shots.mkpath(QStringLiteral("quilmera-ui"));
    ASSERT_TRUE(w.grab().save(shots.filePath(QStringLiteral("quilmera-ui/prelevements-demo.png"))));

    // The detail of the selection: one statement per member.
    w.sheet().onMenuAction(QString::fromUtf8("ID_Aperçu"));
    settle();
    ASSERT_NE(w.preview()->documentLayout(), nullptr);
    EXPECT_EQ(w.tabs()->currentIndex(), 2);
    ASSERT_TRUE(
        w.grab().save(shots.filePath(QStringLiteral("quilmera-ui/prelevements-demo-detail.png"))));
}

}  // namespace
}  // namespace qm::payments::test
