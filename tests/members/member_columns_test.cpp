#include <gtest/gtest.h>

#include <QHash>

#include "members/member_columns.h"
#include "members/member_settings.h"
#include "ui/model/panel/panel.h"

using namespace qm::members;

namespace {

TEST(MemberColumns, MenuGroupsStoredChoicesAndIncomeGuard) {
    MemberSettings settings;
    settings.serviceCaption = "Direction\nService";
    settings.agencyCaption = "Nom";  // a caption another column has
    const QList<MemberColumn> columns = memberColumns(settings);
    ASSERT_EQ(columns.size(), 101);
    EXPECT_EQ(columns[18].caption, "Direction\nService");
    EXPECT_EQ(columns[16].caption, "Nom (2)");

    const QHash<QString, QString> stored{{"Date Retraite", "-1"},
                                         {"Commune", "2"},
                                         {"Notes", "0"},
                                         {"E-mail", "abc"},
                                         {"Revenus Conjoint", "-1"},
                                         {"Année Revenus", "-1"},
                                         {"Participation", "-1"},
                                         {"Direction\nService", "-1"}};
    qm::ui::Panel bar;
    buildColumnsMenu(
        bar, columns, settings, [&](const QString& c) { return stored.value(c); },
        [](const QString& item) { return item == "REVENU_conjoint"; });

    // Sub-menus in entry order; a menu text shows a line feed as a space.
    QStringList dates;
    for (auto* e : bar.item("ColonnesODDates")->subItems()) dates << e->caption();
    EXPECT_EQ(dates,
              (QStringList{"Date Entrée CE", "Date Entrée Société", "Date Retraite",
                           "Date suspension", "Motif suspension", "Date Sortie", "Motif Sortie",
                           "Date Décès", "Renouv. CCD", "Début CDD", "Fin CDD", "Droits Site CE"}));
    EXPECT_EQ(bar.item("Direction\nService")->caption(), "Direction Service");

    const QList<int> shown = shownColumns(bar, columns);
    for (int n : {0, 1, 3, 10, 31, 18, 44, 82, 100}) EXPECT_TRUE(shown.contains(n)) << n;
    for (int n : {7, 26, 49, 81}) EXPECT_FALSE(shown.contains(n)) << n;  // 81 starts unticked
    EXPECT_FALSE(bar.item("Revenus Conjoint")->isVisible());
    EXPECT_FALSE(bar.item("Subvention")->isVisible());  // no coefficient macro set up
    EXPECT_TRUE(bar.item("Participation")->isVisible());

    // The password guards every income column, the last two included.
    for (int n = 44; n <= 69; ++n) EXPECT_TRUE(columnNeedsPassword(n, columns[n].caption, false));
    EXPECT_FALSE(columnNeedsPassword(70, columns[70].caption, false));
    EXPECT_TRUE(columnNeedsPassword(82, "QF", true));
    EXPECT_FALSE(columnNeedsPassword(82, "QF", false));
}

}  // namespace
