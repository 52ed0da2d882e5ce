#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/model/frame/sheet_base.h"
#include "ui/widgets/form_frame.h"

using namespace qm::ui;

namespace {

TEST(WidgetsFormFrame, TabsFollowTheModeBothWays) {
    SheetBase sheet;
    FormFrame frame(sheet);
    QTabWidget* tabs = frame.mainTabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), QString::fromUtf8("Aperçu"));
    EXPECT_EQ(tabs->currentIndex(), 0);

    QList<std::pair<FormMode, Origin>> told;
    QObject::connect(&sheet, &SheetBase::modeChanged, [&](FormMode mode, Origin origin) {
        told.append({mode, origin});
    });
    sheet.setMode(SheetMode);
    EXPECT_EQ(tabs->currentIndex(), 1);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(sheet.mode(), PreviewMode);
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0].second, Origin::Program);
    EXPECT_EQ(told[1].second, Origin::User);

    // A query tab gives the form its fourth mode.
    EXPECT_FALSE(sheet.setMode(FourthTabMode));
    frame.setFourthView(new QTextEdit, QStringLiteral("Requête"));
    EXPECT_TRUE(sheet.hasFourthTab());
    tabs->setCurrentIndex(3);
    EXPECT_EQ(sheet.mode(), FourthTabMode);
    sheet.setMode(ListMode);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST(WidgetsFormFrame, RecordPagesFollowTheActivitySheet) {
    ActivitySheetBase sheet;
    FormFrame frame(sheet);
    auto* pages = new QTabWidget;
    for (const char* caption : {"Inscription", "Participants", "Règlements"}) {
        pages->addTab(new QTreeView, QString::fromUtf8(caption));
    }
    frame.setRecordPages(pages, new QTableWidget(3, 2));
    EXPECT_EQ(sheet.pageCount(), 3);
    EXPECT_EQ(sheet.page(), 1);
    sheet.setPage(3);
    EXPECT_EQ(pages->currentIndex(), 2);
    pages->setCurrentIndex(1);
    EXPECT_EQ(sheet.page(), 2);
}

TEST(WidgetsFormFrame, TaggedSideBarsAreHidden) {
    SheetBase sheet;
    FormFrame frame(sheet);
    QWidget* bars[] = {new QLineEdit, new QLineEdit, new QLineEdit};
    for (QWidget* bar : bars) frame.addSideBar(bar);
    frame.setListView(new QTableWidget(5, 3));
    frame.resize(600, 400);
    frame.show();

    frame.setSideBarTag(1, QStringLiteral("N"));
    EXPECT_TRUE(bars[0]->isVisible());
    EXPECT_FALSE(bars[1]->isVisible());
    EXPECT_TRUE(bars[2]->isVisible());
    QApplication::processEvents();
    // The bars after it move up.
    EXPECT_EQ(bars[2]->y(), bars[0]->y() + bars[0]->height());
    frame.setSideBarTag(1, {});
    QApplication::processEvents();
    EXPECT_TRUE(bars[1]->isVisible());
    EXPECT_LT(bars[1]->y(), bars[2]->y());
}

// A window with the explorer beside the hosted form.
class WidgetsFocusedFrame : public ::testing::Test {
protected:
    WidgetsFocusedFrame() : frame(new FormFrame(sheet)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(explorer);
        layout->addWidget(frame);
        sheet.setNavigatorId(1200);
        frame->setListView(list);
        pages->addTab(pageOne, QStringLiteral("Inscription"));
        pages->addTab(pageTwo, QStringLiteral("Participants"));
        frame->setRecordPages(pages);
        frame->setPreviewView(preview);
        window.show();
        QApplication::processEvents();
    }

    ActivitySheetBase sheet;
    QWidget window;
    QTreeView* explorer = new QTreeView;
    FormFrame* frame;
    QTableWidget* list = new QTableWidget(4, 2);
    QTabWidget* pages = new QTabWidget;
    QWidget* pageOne = new QWidget;
    QTreeView* pageTwo = new QTreeView;
    QTextEdit* preview = new QTextEdit;
};

TEST_F(WidgetsFocusedFrame, FocusGoesToTheControlOfTheSelectedTab) {
    frame->focusSelectedTab(explorer, 1200);
    EXPECT_EQ(window.focusWidget(), list);

    // Not the navigator's current module: the explorer only.
    frame->focusSelectedTab(explorer, 1300);
    EXPECT_EQ(window.focusWidget(), explorer);

    sheet.setMode(SheetMode);
    sheet.setPage(2);
    frame->focusSelectedTab(explorer, 1200);
    EXPECT_EQ(window.focusWidget(), pageTwo);

    sheet.setMode(PreviewMode);
    frame->focusSelectedTab(explorer, 1200);
    EXPECT_EQ(window.focusWidget(), preview);

    // A hidden control is passed over.
    preview->hide();
    frame->focusSelectedTab(explorer, 1200);
    EXPECT_EQ(window.focusWidget(), explorer);
}

TEST_F(WidgetsFocusedFrame, ClosingEmptiesTheControls) {
    auto* name = new QLineEdit(QStringLiteral("DUPONT"));
    auto* choice = new QComboBox;
    choice->addItems({QStringLiteral("En cours"), QString::fromUtf8("Accepté")});
    auto* layout = new QVBoxLayout(pageOne);
    layout->addWidget(name);
    layout->addWidget(choice);
    list->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
    preview->setPlainText(QStringLiteral("Décompte"));
    bool told = false;
    QObject::connect(frame, &FormFrame::clearingControls, [&] { told = true; });

    frame->clearFormControls();
    EXPECT_TRUE(told);
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(choice->count(), 0);
    EXPECT_TRUE(preview->toPlainText().isEmpty());
}

}  // namespace
