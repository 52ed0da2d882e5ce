// The module switches of the options sheet: the multi-event ticketing module is offered only
// while the multi-event ticketing is on, as the registry's entry says.
#include <gtest/gtest.h>

#include "app/options_sheet.h"
#include "data/connection.h"
#include "windows_test_session.h"

namespace {

TEST(OptionsModules, MultiEventTicketingSwitchFollowsItsSetting) {
    qm::test::ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    s.open();
    for (const bool enabled : {false, true}) {
        qm::app::OptionsSheet sheet(
            {*s.start.connection, s.context.settings, *s.context.userSettings, s.messages,
             &s.secrets, false, enabled, s.context.installationFile, 30},
            {});
        sheet.load();
        const qm::ui::PanelItem* item = sheet.panel().item(QStringLiteral("Billetteries"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isVisible(), enabled);
        EXPECT_TRUE(sheet.panel().item(QStringLiteral("Cinéma"))->isVisible())
            << "another module's switch";
    }
}

}  // namespace
