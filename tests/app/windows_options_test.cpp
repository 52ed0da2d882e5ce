#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSet>
#include <deque>

#include "app/demo/demo_data.h"
#include "app/ini_user_settings.h"
#include "app/option_catalogue.h"
#include "app/options_sheet.h"
#include "app/secret_store.h"
#include "app/windows/options_window.h"
#include "app/windows/small_dialogs.h"
#include "data/connection.h"
#include "data/password_hash.h"
#include "ui/model/dates/sheet_date_items.h"
#include "windows_test_session.h"

using namespace qm::app;
using namespace qm::app::windows;
using qm::core::MsgAnswer;
using qm::test::ShellSession;

namespace {

class WindowsOptions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.login(QStringLiteral("admin")));
        s.open();
    }
    // The headless sheet over the session's stores, with scripted service passwords.
    std::unique_ptr<OptionsSheet> sheet(bool accountingOnly = false) {
        OptionsSheet::Context c{s.start.connection.operator*(),
                                s.context.settings,
                                *s.context.userSettings,
                                s.messages,
                                &s.secrets,
                                accountingOnly,
                                false,
                                s.context.installationFile,
                                30};
        OptionsSheet::Dialogs d;
        d.askServicePassword = [this]() -> std::optional<QString> {
            if (typed.empty())
                return std::nullopt;
            const QString t = typed.front();
            typed.pop_front();
            return t;
        };
        auto sheet = std::make_unique<OptionsSheet>(std::move(c), std::move(d));
        sheet->load();
        return sheet;
    }
    QVariant licence(const char* column) {
        return s.start.connection->scalar(
            QStringLiteral("SELECT %1 FROM LICENCE").arg(QString::fromUtf8(column)));
    }

    ShellSession s;
    std::deque<QString> typed;
};

}  // namespace

TEST_F(WindowsOptions, CatalogueHasItsSevenGroupsAndUniqueKeys) {
    EXPECT_EQ(optionGroups(),
              (QStringList{QStringLiteral(" Ergonomie"), QStringLiteral(" Licence"),
                           QStringLiteral(" Logos"), QStringLiteral(" Adhérents"),
                           QStringLiteral(" Modules"), QStringLiteral(" Comptabilité"),
                           QStringLiteral(" Répertoires")}));
    QSet<QString> keys;
    int income = 0;
    int modules = 0;
    for (const OptionDef& d : optionCatalogue()) {
        if (!d.key.isEmpty()) {
            EXPECT_FALSE(keys.contains(d.key.toLower())) << qPrintable(d.key);
        }
        keys.insert(d.key.toLower());
        income += (d.flags & kInverted) ? 1 : 0;
        modules += d.store == OptionStore::Modules ? 1 : 0;
        // Every kept column is a column of its table.
        if (d.store == OptionStore::Row || d.store == OptionStore::Options) {
            const QString table =
                d.store == OptionStore::Row ? QStringLiteral("LICENCE") : QStringLiteral("OPTIONS");
            EXPECT_TRUE(s.start.connection->liveColumns(table).contains(d.key, Qt::CaseInsensitive))
                << qPrintable(d.key);
        }
    }
    EXPECT_EQ(income, 28);
    EXPECT_EQ(modules, moduleList().size());
}

TEST_F(WindowsOptions, LoadsEachStoreAndSavesItBack) {
    OptionsWindow window(s.context, s.messages);
    qm::ui::Panel& p = window.sheet().panel();
    window.sheet().expandGroups(true);
    window.resize(700, 900);
    const QDir captures(QString::fromStdString(::testing::TempDir()));
    captures.mkpath(QStringLiteral("quilmera-captures"));
    window.grab().save(captures.filePath(QStringLiteral("quilmera-captures/options.png")));
    window.sheet().expandGroups(false);
    EXPECT_EQ(p.text(QStringLiteral("LICENCE_nom")), demo::kDemoOrganisation);
    EXPECT_TRUE(p.isChecked(QStringLiteral("Billetterie"))) << "the user's module switch";
    EXPECT_FALSE(p.item(QStringLiteral("Multi-activités"))->isVisible());
    EXPECT_EQ(p.text(QStringLiteral("TIMEOUT_app")), QStringLiteral("30"));
    EXPECT_EQ(p.text(QStringLiteral("OD_age_mini")), QString()) << "0 shows empty";
    EXPECT_EQ(p.text(QStringLiteral("GMAIL_PASSWORD")), QString());
    EXPECT_TRUE(p.isChecked(QStringLiteral("ERGONOMIE_Expanded_Gestion")));

    p.setValue(QStringLiteral("LICENCE_nom"), QStringLiteral("CSE Modifié"), qm::ui::Origin::User);
    p.setValue(QStringLiteral("TIMEOUT"), QStringLiteral("15"), qm::ui::Origin::User);
    p.setChecked(QStringLiteral("Cinéma"), true, qm::ui::Origin::User);
    EXPECT_TRUE(p.isChecked(QStringLiteral("REVENU_rci"))) << "a false column shows the field";
    p.setChecked(QStringLiteral("REVENU_impot"), false, qm::ui::Origin::User);
    p.setChecked(QStringLiteral("OD_exterieur"), true, qm::ui::Origin::User);
    p.setValue(QStringLiteral("GMAIL_PASSWORD"), QStringLiteral("secret-smtp"),
               qm::ui::Origin::User);
    // Two options rows left by an older version become one.
    s.start.connection->exec(QStringLiteral("INSERT INTO OPTIONS (OD_photo) VALUES (1)"));
    s.start.connection->exec(QStringLiteral("INSERT INTO OPTIONS (OD_photo) VALUES (0)"));

    ASSERT_TRUE(window.save());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(licence("LICENCE_nom").toString(), QStringLiteral("CSE Modifié"));
    EXPECT_EQ(licence("TIMEOUT").toInt(), 15);
    EXPECT_EQ(licence("REVENU_rci").toInt(), 0) << "a ticked income box stores false";
    EXPECT_EQ(licence("REVENU_impot").toInt(), 1) << "an unticked one true";
    EXPECT_TRUE(licence("GMAIL_PASSWORD").isNull()) << "never in the database";
    EXPECT_EQ(s.secrets.values.value(kMailPasswordKey), QStringLiteral("secret-smtp"));
    EXPECT_EQ(s.start.connection->scalar(QStringLiteral("SELECT COUNT(*) FROM OPTIONS")).toInt(),
              1);
    EXPECT_EQ(
        s.start.connection->scalar(QStringLiteral("SELECT OD_exterieur FROM OPTIONS")).toInt(), 1);
    EXPECT_EQ(s.context.settings.organisationName(), QStringLiteral("CSE Modifié"))
        << "the settings are reloaded";
    EXPECT_EQ(s.userSettings->value(kActivitesSection, QStringLiteral("Cinéma")),
              QStringLiteral("-1"));
    EXPECT_EQ(s.userSettings->value(kActivitesSection, QStringLiteral("Multi-activités")),
              QStringLiteral("0"))
        << "a module hidden by the settings is written off";
}

TEST_F(WindowsOptions, IncomePasswordsMustMatchAndAreKeptHashed) {
    auto o = sheet();
    qm::ui::Panel& p = o->panel();
    p.setChecked(QStringLiteral("OD_revenus"), true, qm::ui::Origin::User);
    p.setValue(QStringLiteral("PWD"), QStringLiteral("revenus"), qm::ui::Origin::User);
    p.setValue(QStringLiteral("PWD2"), QStringLiteral("autre"), qm::ui::Origin::User);
    p.setValue(QStringLiteral("LICENCE_nom"), QStringLiteral("Pas enregistré"),
               qm::ui::Origin::User);
    EXPECT_FALSE(o->save());
    EXPECT_EQ(s.messages.lastText(), QStringLiteral("Les mots de passe ne sont pas identiques !"));
    EXPECT_EQ(s.messages.requests().back().title, QStringLiteral("Vérification"));
    EXPECT_NE(licence("LICENCE_nom").toString(), QStringLiteral("Pas enregistré"));

    p.setValue(QStringLiteral("PWD2"), QStringLiteral("revenus"), qm::ui::Origin::User);
    ASSERT_TRUE(o->save());
    const QString stored = licence("PWD").toString();
    EXPECT_TRUE(qm::data::isPasswordHash(stored));
    EXPECT_TRUE(qm::data::verifyPassword(QStringLiteral("revenus"), stored));

    // Opened again: a mark stands for the stored password, which a save keeps.
    auto again = sheet();
    EXPECT_EQ(again->panel().text(QStringLiteral("PWD")), OptionsSheet::keptPasswordMark());
    ASSERT_TRUE(again->save());
    EXPECT_EQ(licence("PWD").toString(), stored);

    // Both emptied: no password.
    again->panel().setValue(QStringLiteral("PWD"), QString(), qm::ui::Origin::User);
    again->panel().setValue(QStringLiteral("PWD2"), QString(), qm::ui::Origin::User);
    ASSERT_TRUE(again->save());
    EXPECT_TRUE(licence("PWD").isNull());
}

TEST_F(WindowsOptions, WithoutAccountingNeedsTheServicePassword) {
    auto o = sheet();
    qm::ui::Panel& p = o->panel();
    qm::ui::PanelItem* item = p.item(QStringLiteral("QMR_sans_compta"));
    ASSERT_FALSE(item->isChecked());

    typed = {QStringLiteral("faux")};  // then cancelled
    p.userClick(item);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(s.messages.lastText(),
              QStringLiteral("Nom d'utilisateur ou mot de passe incorrect !"));

    typed = {QStringLiteral("faux"), demo::kDemoServicePassword};
    p.userClick(item);
    EXPECT_TRUE(item->isChecked());
    // It can only be the stored setting or its opposite.
    typed = {demo::kDemoServicePassword};
    p.userClick(item);
    EXPECT_TRUE(item->isChecked());
}

TEST_F(WindowsOptions, ListsLabelsAndButtons) {
    auto o = sheet();
    qm::ui::Panel& p = o->panel();
    qm::ui::PanelItem* delay = p.item(QStringLiteral("VINDRAXON_temporisation"));
    ASSERT_TRUE(p.userOpenList(delay));
    const QStringList entries = delay->entryCaptions();
    EXPECT_EQ(entries.size(), 57);
    EXPECT_EQ(entries.first(), QStringLiteral("2"));
    EXPECT_EQ(entries.at(1), QStringLiteral("2,5"));
    EXPECT_EQ(entries.last(), QStringLiteral("30"));

    qm::ui::PanelItem* format = p.item(QStringLiteral("MODULE_OD_colonne_format2"));
    ASSERT_TRUE(p.userOpenList(format));
    EXPECT_EQ(format->entryCaptions().first(), QString());

    qm::ui::PanelItem* interim = p.item(QStringLiteral("OD_interim2"));
    ASSERT_TRUE(p.userOpenList(interim));
    p.userChooseEntry(interim, interim->entryByCaption(QStringLiteral("Prestataire")));
    EXPECT_EQ(p.item(QStringLiteral("OD_interim"))->caption(), QStringLiteral(" Prestataires"));

    p.setValue(QStringLiteral("TIMEOUT"), QStringLiteral("5"));
    p.userPressButton(p.item(QStringLiteral("TIMEOUT")));
    EXPECT_EQ(p.text(QStringLiteral("TIMEOUT")), QStringLiteral("60"));
    p.setValue(QStringLiteral("TIMEOUT_app"), QString());
    p.userPressButton(p.item(QStringLiteral("TIMEOUT_app")));
    EXPECT_EQ(p.text(QStringLiteral("TIMEOUT_app")), QStringLiteral("30"));
}

TEST_F(WindowsOptions, AccountingOnlyUserKeepsNoModuleSwitches) {
    auto o = sheet(true);
    EXPECT_FALSE(o->panel().isChecked(QStringLiteral("Billetterie")));
    o->panel().setChecked(QStringLiteral("Cinéma"), true, qm::ui::Origin::User);
    ASSERT_TRUE(o->save());
    EXPECT_FALSE(s.userSettings->contains(kActivitesSection, QStringLiteral("Cinéma")));
    EXPECT_EQ(s.userSettings->value(kActivitesSection, QStringLiteral("Billetterie")),
              QStringLiteral("-1"));
}

// On a 1366 × 768 screen with a desktop panel, the window and its title bar stay on screen
// whatever the main window's height, and the sheet scrolls inside.
TEST_F(WindowsOptions, FitsASmallScreen) {
    const QRect screen(0, 0, 1366, 768 - 40);
    OptionsWindow window(s.context, s.messages);
    window.sheet().expandGroups(true);
    fitOnScreen(&window, QSize(640, 900), screen);
    EXPECT_LE(window.height() + 36, screen.height());
    EXPECT_GE(window.y(), 32) << "room for the title bar";
    EXPECT_TRUE(screen.contains(window.geometry()));
    EXPECT_GT(window.height(), 600) << "as tall as the screen allows";
    window.show();
    qApp->processEvents();
    const QDir captures(QString::fromStdString(::testing::TempDir()));
    captures.mkpath(QStringLiteral("quilmera-captures"));
    EXPECT_TRUE(window.grab().save(
        captures.filePath(QStringLiteral("quilmera-captures/options-1366x768.png"))));

    AboutDialog about;
    fitOnScreen(&about, about.sizeHint(), screen);
    EXPECT_TRUE(screen.contains(about.geometry()));
    EXPECT_GT(about.width(), about.fontMetrics().horizontalAdvance(about.windowTitle()) + 100)
        << "the title is not cut";
    about.show();
    qApp->processEvents();
    EXPECT_TRUE(
        about.grab().save(captures.filePath(QStringLiteral("quilmera-captures/about.png"))));
}

// The choice between the day picker and typed dates follows the user's "Calendrier2": read
// when the main window opens, set again at once by the save of the options.
TEST_F(WindowsOptions, CalendarPreferenceIsReadAtStartAndFollowsTheSave) {
    EXPECT_FALSE(qm::ui::sheetDatesTypedOnly());
    s.userSettings->setValue(kErgonomieSection, QStringLiteral("Calendrier2"),
                             QStringLiteral("-1"));
    ASSERT_TRUE(s.userSettings->sync());
    s.open();
    EXPECT_TRUE(qm::ui::sheetDatesTypedOnly());

    OptionsWindow window(s.context, s.messages);
    qm::ui::Panel& p = window.sheet().panel();
    EXPECT_TRUE(p.isChecked(QStringLiteral("ERGONOMIE_calendrier2")));
    p.setChecked(QStringLiteral("ERGONOMIE_calendrier2"), false, qm::ui::Origin::User);
    ASSERT_TRUE(window.save());
    EXPECT_FALSE(qm::ui::sheetDatesTypedOnly());
    EXPECT_EQ(s.userSettings->value(kErgonomieSection, QStringLiteral("Calendrier2")),
              QStringLiteral("0"));
}
