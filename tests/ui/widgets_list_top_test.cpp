#include <gtest/gtest.h>

#include <QLayout>
#include <QTabWidget>
#include <QTreeView>

#include "ui/model/frame/sheet_base.h"
#include "ui/widgets/form_frame.h"

using namespace qm::ui;

namespace {

// Where the list of the list tab starts, in pixels from the top of the tab, with bars of these
// heights.
int listTop(SheetBase& sheet, const QList<int>& barHeights) {
    FormFrame frame(sheet);
    for (int h : barHeights) {
        auto* bar = new QWidget;
        bar->setFixedHeight(h);
        frame.addSideBar(bar);
    }
    auto* list = new QTreeView;
    frame.setListView(list);
    frame.resize(800, 600);
    frame.show();
    frame.mainTabs()->currentWidget()->layout()->activate();
    return list->mapTo(frame.mainTabs()->currentWidget(), QPoint(0, 0)).y();
}

TEST(WidgetsListTop, ActivityListNeverStartsAbove780Twips) {
    const int minimum = qRound(780 * QWidget().logicalDpiY() / 1440.0);
    const int bar = minimum / 2;
    struct Case {
        QList<int> bars;
        int top;
    } cases[] = {
        {{}, minimum}, {{bar}, minimum}, {{bar, bar}, 2 * bar}, {{bar, bar, bar}, 3 * bar}};
    for (const Case& c : cases) {
        ActivitySheetBase sheet;
        EXPECT_EQ(listTop(sheet, c.bars), c.top) << c.bars.size() << " bars";
    }
    // A settings form puts its list right under its bar.
    SheetBase settings;
    EXPECT_EQ(listTop(settings, {bar}), bar);
}

}  // namespace
