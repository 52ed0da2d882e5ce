#include <gtest/gtest.h>

#include "ui/model/frame/status_bar_model.h"

using namespace qm::ui;

namespace {

TEST(FrameStatusBar, ProgressAndMessageTakeTurns) {
    StatusBarModel bar;
    EXPECT_EQ(bar.message().caption, QString::fromUtf8(" Prêt"));
    EXPECT_TRUE(bar.message().visible);
    EXPECT_FALSE(bar.progress().visible);

    int changed = 0;
    QObject::connect(&bar, &StatusBarModel::changed, [&] { ++changed; });
    bar.showProgress(10, QStringLiteral("Requête en cours"));
    EXPECT_TRUE(bar.progress().visible);
    EXPECT_FALSE(bar.message().visible);
    // An empty text only moves the bar.
    bar.showProgress(50);
    EXPECT_EQ(bar.progress().caption, QStringLiteral(" Requête en cours "));
    EXPECT_EQ(bar.progress().value, 50);
    EXPECT_TRUE(bar.progress().visible);

    bar.showStatusMessage(QStringLiteral("Envoi des courriels"), QStringLiteral("Mail"));
    EXPECT_EQ(bar.message().caption, QStringLiteral(" Envoi des courriels"));
    EXPECT_EQ(bar.message().image, QStringLiteral("Mail"));
    EXPECT_FALSE(bar.progress().visible);

    bar.showProgress(20, QStringLiteral("Edition en cours"));
    bar.showStatusMessage();
    EXPECT_EQ(bar.message().caption, QString::fromUtf8(" Prêt"));
    EXPECT_TRUE(bar.message().image.isEmpty());
    EXPECT_TRUE(bar.message().visible);
    EXPECT_FALSE(bar.progress().visible);
    // One change per call: the bar redraws once.
    EXPECT_EQ(changed, 5);
}

TEST(FrameStatusBar, OpenModulesCount) {
    StatusBarModel bar;
    for (int i = 0; i < 3; ++i) bar.countOpenModule(true);
    bar.countOpenModule(false);
    EXPECT_EQ(bar.module().caption, QStringLiteral(" 2 "));
    EXPECT_TRUE(bar.module().visible);
    bar.countOpenModule(false);
    bar.countOpenModule(false);
    EXPECT_FALSE(bar.module().visible);
    EXPECT_TRUE(bar.module().caption.isEmpty());
    bar.countOpenModule(false);
    EXPECT_EQ(bar.module().caption, QStringLiteral(" -1 "));
}

TEST(FrameStatusBar, LineAndRecordCounters) {
    const struct {
        ListCounts counts;
        const char* line;
        const char* records;
    } cases[] = {
        {{13, 1, 12}, " Ligne  1 sur 12 ", " 12 enregistrements "},
        {{13, 3, 12}, " Ligne  3 sur 12 ", " 12 enregistrements "},
        // No current row: counted from the first.
        {{13, 0, 12}, " Ligne  1 sur 12 ", " 12 enregistrements "},
        {{2, 1, 1}, " Ligne  1 sur 1 ", " 1 enregistrement "},
        // Only the header, and a loader that counted nothing.
        {{1, 0, 0}, "", ""},
    };
    StatusBarModel bar;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bar.showRecordCount(&c.counts);
        EXPECT_EQ(bar.line().caption, QString::fromUtf8(c.line));
        EXPECT_EQ(bar.line().visible, *c.line != 0);
        EXPECT_EQ(bar.records().caption, QString::fromUtf8(c.records));
        EXPECT_EQ(bar.records().visible, *c.records != 0);
    }
    const ListCounts some{5, 2, 4};
    bar.showRecordCount(&some);
    bar.showRecordCount(nullptr);
    EXPECT_FALSE(bar.line().visible);
    EXPECT_FALSE(bar.records().visible);
    EXPECT_TRUE(bar.line().caption.isEmpty());
}

}  // namespace
