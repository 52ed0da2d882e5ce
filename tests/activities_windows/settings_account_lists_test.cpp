// The account and analytic drop-downs of the settings windows, filled from the accounting the
// shell lends: the accounts of the year in use of each kind, the codes of the year's analytic
// plan; a chosen account splits into its number and its label.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "accounting/ledger_services.h"
#include "activities/activity_fixture.h"
#include "activities/sports_licences/windows/licence_windows.h"
#include "activities/ticketing/windows/ticketing_settings_window.h"
#include "activity/windows/product_settings_window.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/record.h"
#include "ui/model/commands/command_band.h"
#include "ui/widgets/panel_view/entry_list_popup.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class SettingsAccountLists : public activities::test::ActivityDbTest {
protected:
    void SetUp() override {
        ActivityDbTest::SetUp();
        if (IsSkipped())
            return;
        const auto account = [this](const char* year, const char* id, const char* label,
                                    bool customer = false, bool supplier = false) {
            data::Record r(*data::Catalogue::instance().table("COMPTES", data::Db::Compta));
            r.setValue("COMPTE_exercice", year);
            r.setValue("COMPTE_id", id);
            r.setValue("COMPTE_intitule", QString::fromUtf8(label));
            r.setValue("COMPTE_client", customer);
            r.setValue("COMPTE_fournisseur", supplier);
            r.insert(db.conn());
        };
        account("2024", "706100", "Billetterie");
        account("2024", "604000", "Achats de spectacles");
        account("2024", "411000", "Clients", true);
        account("2024", "401000", "Fournisseurs", false, true);
        account("2024", "512000", "Banque");
        account("2023", "706900", "Ancien produit");  // another year
        db.conn().exec(QStringLiteral("UPDATE LICENCE SET COMPTA_dossier = ?"), {"2024"});
        QFile plan(QDir(plans.path()).filePath(QStringLiteral("Quilmera 2024.xml")));
        ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
        plan.write(
            "<?xml version=\"1.0\"?>\n<Plan>\n <Section><Code>CULT</Code>"
            "<Libell\xc3\xa9>Culture</Libell\xc3\xa9></Section>\n <Section><Code>SPORT</Code>"
            "<Libell\xc3\xa9>Sports</Libell\xc3\xa9></Section>\n</Plan>");
    }

    // What the shell lends a window: its band and the accounting over the Compta database.
    activity::ActivityWindowEnvironment environment() {
        activity::ActivityWindowEnvironment env;
        env.conn = &db.conn();
        env.services = services.services();
        env.session.band = &band;
        env.accounting = [this](data::Connection& c) {
            auto lent = std::make_shared<accounting::LedgerServices>(
                c, accounting::LedgerServices::Options{&services.clock, &services.message,
                                                       plans.path(), QStringLiteral("Quilmera")});
            return activity::WindowAccounting{lent, lent.get()};
        };
        return env;
    }

    // The entries the item's list offers once opened with F4.
    static QStringList opened(ui::PanelView* view, const char* key) {
        view->setCurrentIndex(view->indexOf(&view->panel()->require(QString::fromLatin1(key))));
        QTest::keyClick(view, Qt::Key_F4);
        settle();
        auto* popup = qobject_cast<ui::EntryListPopup*>(view->dropDownWindow());
        if (!popup)
            return {QStringLiteral("<no list>")};
        QStringList out;
        for (int i = 0; i < popup->list()->count(); ++i) out << popup->list()->item(i)->text();
        popup->close();
        settle();
        return out;
    }

    QTemporaryDir plans;
    ui::CommandBand band;
};

TEST_P(SettingsAccountLists, TicketingSettingsListTheYearsAccountsAndCodes) {
    if (IsSkipped())
        return;
    activities::ticketing::TicketingSettingsWindow window(environment(), 4661);
    window.resize(1100, 820);
    window.show();
    QApplication::setActiveWindow(&window);
    settle();
    window.sheet().onMenuAction(QStringLiteral("ID_Nouveau"));
    settle();
    ui::PanelView* view = window.productView();
    EXPECT_EQ(opened(view, "BILLETTERIE_produit_compte"),
              QStringList({"604000 -> Achats de spectacles", "706100 -> Billetterie"}));
    EXPECT_EQ(opened(view, "BILLETTERIE_organisme_compte"), QStringList({"411000 -> Clients"}));
    EXPECT_EQ(opened(view, "BILLETTERIE_analytique"),
              QStringList({"", "CULT -> Culture", "SPORT -> Sports"}));
    EXPECT_EQ(opened(view, "BILLETTERIE_analytique2"),
              QStringList({"", "CULT -> Culture", "SPORT -> Sports"}));

    // The chosen entry: the number in the account, the label in its own item.
    ui::PanelItem& account = view->panel()->require("BILLETTERIE_produit_compte");
    view->setCurrentIndex(view->indexOf(&account));
    QTest::keyClick(view, Qt::Key_F4);
    settle();
    auto* popup = qobject_cast<ui::EntryListPopup*>(view->dropDownWindow());
    ASSERT_NE(popup, nullptr);
    QListWidget* list = popup->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    settle();
    EXPECT_EQ(account.text(), "706100");
    EXPECT_EQ(view->panel()->text("BILLETTERIE_produit_intitule"), "Billetterie");
}

TEST_P(SettingsAccountLists, ProductSettingsListTheYearsAccountsAndCodes) {
    if (IsSkipped())
        return;
    activity::ActivityWindowFactory factory;
    activities::sports_licences::registerLicenceWindows(
        [&](int id, activity::ActivityWindowFactory f) {
            if (id == 4701)
                factory = std::move(f);
        });
    ASSERT_TRUE(factory);
    activity::ActivityHostedWindow hosted = factory(environment(), nullptr);
    std::unique_ptr<activity::ProductSettingsWindow> window(
        qobject_cast<activity::ProductSettingsWindow*>(hosted.widget));
    ASSERT_NE(window, nullptr);
    window->resize(900, 700);
    window->show();
    QApplication::setActiveWindow(window.get());
    settle();
    window->sheet().onMenuAction(QStringLiteral("ID_Nouveau"));
    settle();
    ui::PanelView* view = window->productView();
    EXPECT_EQ(opened(view, "LS_analytique"),
              QStringList({"", "CULT -> Culture", "SPORT -> Sports"}));
    EXPECT_EQ(opened(view, "LS_charge_compte"), QStringList({"604000 -> Achats de spectacles"}));
    EXPECT_EQ(opened(view, "LS_organisme_compte"), QStringList({"401000 -> Fournisseurs"}));
}

QM_ON_EVERY_ENGINE(SettingsAccountLists);

}  // namespace
