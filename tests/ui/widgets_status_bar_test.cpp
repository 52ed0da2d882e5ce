#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "core/services/status_service.h"
#include "ui/widgets/status_bar.h"

using namespace qm::ui;

namespace {

bool shown(QWidget* widget) {
    return widget->isVisibleTo(widget->parentWidget());
}

TEST(WidgetsStatusBar, ShowsProgressAndMessagesAndLetsEventsRun) {
    StatusBar bar;
    bar.show();
    EXPECT_EQ(bar.messageLabel()->text(), QString::fromUtf8(" Prêt"));
    EXPECT_FALSE(shown(bar.progressBar()));

    // Long loops repaint and answer the user inside the progress calls.
    bool ran = false;
    QTimer::singleShot(0, &bar, [&] { ran = true; });
    bar.showProgress(10, QStringLiteral("Requête en cours"));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(shown(bar.progressBar()));
    EXPECT_EQ(bar.progressLabel()->text(), QStringLiteral(" Requête en cours "));
    EXPECT_FALSE(shown(bar.messageLabel()));
    bar.showProgress(50);
    EXPECT_EQ(bar.progressBar()->value(), 50);
    EXPECT_EQ(bar.progressLabel()->text(), QStringLiteral(" Requête en cours "));

    ran = false;
    QTimer::singleShot(0, &bar, [&] { ran = true; });
    bar.showStatusMessage();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(shown(bar.progressBar()));
    EXPECT_TRUE(shown(bar.messageLabel()));
    EXPECT_EQ(bar.messageLabel()->text(), QString::fromUtf8(" Prêt"));

    bar.model().countOpenModule(true);
    const ListCounts counts{13, 1, 12};
    bar.model().showRecordCount(&counts);
    EXPECT_EQ(bar.moduleLabel()->text(), QStringLiteral(" 1 "));
    EXPECT_TRUE(shown(bar.moduleLabel()));
    EXPECT_EQ(bar.lineLabel()->text(), QStringLiteral(" Ligne  1 sur 12 "));
    EXPECT_EQ(bar.recordsLabel()->text(), QStringLiteral(" 12 enregistrements "));
    bar.model().showRecordCount(nullptr);
    EXPECT_FALSE(shown(bar.lineLabel()));
    EXPECT_FALSE(shown(bar.recordsLabel()));
}

// The texts drawn at the left of the bar: a button's help text shown by the bar itself, the
// message and the progress caption.
QStringList leftTexts(const StatusBar& bar) {
    QStringList texts;
    if (!bar.currentMessage().isEmpty())
        texts << bar.currentMessage();
    if (shown(bar.messageLabel()))
        texts << bar.messageLabel()->text();
    if (shown(bar.progressLabel()))
        texts << bar.progressLabel()->text();
    return texts;
}

TEST(WidgetsStatusBar, AButtonsHelpTextAndTheMessageNeverShowTogether) {
    QMainWindow window;
    auto* bar = new StatusBar(&window);
    window.setStatusBar(bar);
    QToolBar* band = window.addToolBar(QStringLiteral("Commandes"));
    QAction* refresh = band->addAction(QStringLiteral("Actualiser"));
    refresh->setStatusTip(QStringLiteral("Relit la liste"));
    auto* centre = new QWidget(&window);
    window.setCentralWidget(centre);
    window.resize(480, 160);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* button = band->widgetForAction(refresh);
    const QString help = QStringLiteral("Relit la liste");
    const QString ready = QString::fromUtf8(" Prêt");

    QTest::mouseMove(button);
    EXPECT_EQ(leftTexts(*bar), QStringList{help});

    // The list loaded by the click counts its rows, the idle countdown ticks: the help text stays
    // alone at the left, the counters show at the right.
    const ListCounts counts{13, 1, 12};
    bar->model().showRecordCount(&counts);
    bar->model().setIdleCountdown(QStringLiteral(" 5 mn "));
    EXPECT_EQ(leftTexts(*bar), QStringList{help});
    EXPECT_TRUE(shown(bar->recordsLabel()));
    bar->showProgress(40);
    EXPECT_EQ(leftTexts(*bar), QStringList{help});

    // A message or a progress of the program takes the place of the help text.
    bar->showProgress(10, QStringLiteral("Chargement"));
    EXPECT_EQ(leftTexts(*bar), QStringList{QStringLiteral(" Chargement ")});
    bar->showStatusMessage();
    EXPECT_EQ(leftTexts(*bar), QStringList{ready});

    // Leaving the button and coming back: the help text, then the message again.
    QTest::mouseMove(centre);
    QTest::mouseMove(button);
    EXPECT_EQ(leftTexts(*bar), QStringList{help});
    bar->model().showRecordCount(nullptr);
    QTest::mouseMove(centre);
    EXPECT_EQ(leftTexts(*bar), QStringList{ready});
    EXPECT_FALSE(shown(bar->progressBar()));
}

TEST(WidgetsStatusBar, BusyIsTheWaitCursorAndNests) {
    StatusBar bar;
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        qm::core::BusyScope outer(bar);
        qm::core::BusyScope inner(bar);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(bar.busyDepth(), 2);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // An end without a start restores nothing that others set.
    bar.setBusy(false);
    EXPECT_EQ(bar.busyDepth(), 0);
    // A bar that goes away gives the pointer back.
    {
        StatusBar other;
        other.setBusy(true);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
