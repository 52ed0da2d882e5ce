#include <gtest/gtest.h>

#include "ui/model/panel/item_types.h"
#include "ui/model/panel/list_filter_headers.h"
#include "ui/model/panel/panel.h"
#include "ui/model/panel/panel_item.h"

using namespace qm::ui;

namespace {

// Side-bar panel 1 of a registration list, with the options a sheet may define.
struct SideBar {
    Panel panel;
    PanelItem* period;
    PanelItem* state;

    explicit SideBar(bool paymentOptions) {
        period = panel.add(ItemType::ClickableHeading, QStringLiteral("Inscriptions"));
        for (const char* key : {"InscriptionsJour", "InscriptionsSemaine", "InscriptionsMois",
                                "InscriptionsToutes"}) {
            PanelItem* o = panel.add(ItemType::OptionToggle, QString::fromUtf8(key),
                                     QString::fromUtf8(key).mid(12));
            o->setImage(QString::fromUtf8(key) + QStringLiteral(".png"));
        }
        panel.add(ItemType::Heading, QStringLiteral("du_label"), QStringLiteral("du"));
        panel.add(ItemType::TextDropDown, QStringLiteral("InscriptionsDate"));
        state = panel.add(ItemType::ClickableHeading, QStringLiteral("Etat"));
        for (const char* key : {"EtatTout", "EtatenCours", "EtatAccepté"})
            panel.add(ItemType::OptionToggle, QString::fromUtf8(key),
                      QString::fromUtf8(key).mid(4));
        if (paymentOptions) {
            for (const char* key : {"EtatLettresChèque", "EtatVirements", "EtatPrélèvements"})
                panel.add(ItemType::OptionToggle, QString::fromUtf8(key),
                          QString::fromUtf8(key).mid(4));
        }
        panel.add(ItemType::TextDropDown, QStringLiteral("EtatDate"));
    }
    bool enabled(const char* key) { return panel.require(QString::fromUtf8(key)).isEnabled(); }
};

}  // namespace

TEST(ListFilterHeaders, PeriodHeaderShowsTheChoiceAndTheDateFollowsIt) {
    struct Case {
        const char* ticked;  // nullptr: no period option ticked
        const char* caption;
        bool dateEnabled;
    };
    for (const Case& c :
         {Case{"InscriptionsMois", " Mois", true}, Case{"InscriptionsJour", " Jour", true},
          Case{"InscriptionsToutes", " Toutes", false}, Case{nullptr, " Toutes", false}}) {
        SCOPED_TRACE(c.caption);
        SideBar bar(false);
        if (c.ticked)
            bar.panel.setChecked(QString::fromUtf8(c.ticked), true);
        ApplyRegistrationDateFilter(bar.panel, *bar.period);
        EXPECT_EQ(bar.period->caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(bar.enabled("InscriptionsDate"), c.dateEnabled);
        EXPECT_EQ(bar.enabled("du_label"), c.dateEnabled);
        EXPECT_TRUE(bar.panel.redraw());
    }
}

TEST(ListFilterHeaders, PaymentOptionOverridesTheStateAndEnablesItsDate) {
    SideBar bar(true);
    bar.panel.setChecked(QStringLiteral("EtatAccepté"), true);
    bar.panel.setChecked(QStringLiteral("EtatVirements"), true);
    ApplyStateFilter(bar.panel, *bar.state, true);
    EXPECT_EQ(bar.state->caption(), QStringLiteral(" Virements"));
    EXPECT_TRUE(bar.enabled("EtatDate"));

    // Direct debits are consulted only when asked for.
    SideBar debits(true);
    debits.panel.setChecked(QStringLiteral("EtatenCours"), true);
    debits.panel.setChecked(QStringLiteral("EtatPrélèvements"), true);
    ApplyStateFilter(debits.panel, *debits.state, true);
    EXPECT_EQ(debits.state->caption(), QStringLiteral(" enCours"));
    EXPECT_FALSE(debits.enabled("EtatDate"));
    ApplyStateFilter(debits.panel, *debits.state, true, true);
    EXPECT_EQ(debits.state->caption(), QStringLiteral(" Prélèvements"));
    EXPECT_TRUE(debits.enabled("EtatDate"));
}

TEST(ListFilterHeaders, SheetWithoutPaymentOptionsKeepsTheStateDateDisabled) {
    SideBar bar(false);
    bar.panel.setChecked(QStringLiteral("EtatTout"), true);
    ApplyStateFilter(bar.panel, *bar.state, false);
    EXPECT_EQ(bar.state->caption(), QStringLiteral(" Tout"));
    EXPECT_FALSE(bar.enabled("EtatDate"));
}
