#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QToolButton>

#include "ui/model/commands/command_modes.h"
#include "ui/model/panel/panel.h"
#include "ui/widgets/panel_view/band_view.h"
#include "ui/widgets/panel_view/command_band_panel.h"

using namespace qm::ui;

// Readable failures: texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kApercu = QString::fromUtf16(u"ID_Aperçu");

// What a user sees of a command on the tool bar: its button shown and clickable.
bool offered(const BandToolBar& bar, const QString& key) {
    QApplication::processEvents();  // the bar lays its buttons out on its next turn
    QAction* action = bar.action(key);
    if (!action)
        return false;
    QWidget* button = bar.widgetForAction(action);
    return action->isVisible() && action->isEnabled() && button && button->isVisible();
}

}  // namespace

TEST(PanelViewBand, CommandsShownAndEnabledFollowTheFormsMode) {
    Panel band;
    fillCommandBand(band);
    BandToolBar bar(&band);
    bar.resize(1200, 40);
    bar.show();
    const QStringList record = {"ID_Actualiser", "ID_Nouveau", "ID_Modifier", "ID_Visualiser",
                                kApercu};
    for (const QString& key : record) EXPECT_FALSE(offered(bar, key)) << "hidden as designed";

    CommandBand states;
    FormCommandState form;
    form.mode = ListMode;
    form.listRows = 4;
    setCommandMode(states, form);
    applyCommandBand(states, band);
    for (const QString& key : record) EXPECT_TRUE(offered(bar, key)) << key.toStdString();
    for (const char* key : {"ID_Annuler", "ID_Enregistrer", "ID_Fermer", "ID_Dupliquer"})
        EXPECT_FALSE(offered(bar, key)) << key;

    form.mode = SheetMode;
    form.currentCommand = "ID_Modifier";
    setCommandMode(states, form);
    applyCommandBand(states, band);
    EXPECT_TRUE(offered(bar, "ID_Annuler"));
    for (const QString& key : record) EXPECT_FALSE(offered(bar, key)) << key.toStdString();
    EXPECT_FALSE(offered(bar, "ID_Enregistrer"));
    bool modified = false;
    markModified(states, modified);
    applyCommandBand(states, band);
    EXPECT_TRUE(offered(bar, "ID_Enregistrer"));

    // The panel itself is the source: a program change shows at once.
    band.item("ID_Annuler")->setEnabled(false);
    EXPECT_FALSE(bar.action("ID_Annuler")->isEnabled());
    EXPECT_TRUE(bar.action("ID_Annuler")->isVisible()) << "disabling alone does not hide";
}

TEST(PanelViewBand, TriggeringAnActionIsTheUsersClick) {
    Panel band;
    fillCommandBand(band);
    QStringList clicks;
    QObject::connect(&band, &Panel::clicked, [&](PanelItem* item) {
        clicks << (item->key().isEmpty() ? item->caption() : item->key());
    });
    for (const char* key : {"ID_Nouveau", "Calculatrice"}) band.item(key)->setVisible(true);
    band.item(kApercu)->setVisible(true);
    BandToolBar bar(&band);

    bar.action("id_NOUVEAU")->trigger();
    EXPECT_EQ(clicks, QStringList({"ID_Nouveau"})) << "keys are found without case";
    EXPECT_EQ(bar.action("ID_Nouveau")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(bar.action("ID_Nouveau")->toolTip(), "Nouveau (Ctrl+N)");

    band.item("ID_Nouveau")->setEnabled(false);
    bar.action("ID_Nouveau")->trigger();
    EXPECT_EQ(clicks.size(), 1) << "a disabled command does not reach the panel";

    // The calculator is a toggle: its tick is the panel's.
    QAction* calculator = bar.action("Calculatrice");
    ASSERT_TRUE(calculator->isCheckable());
    calculator->trigger();
    EXPECT_TRUE(band.isChecked("Calculatrice"));
    EXPECT_TRUE(calculator->isChecked());

    // The preview's orientation options are an exclusive pair under a split button.
    QAction* preview = bar.action(kApercu);
    ASSERT_NE(preview->menu(), nullptr);
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(preview));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    const QList<QAction*> orientations = preview->menu()->actions();
    ASSERT_EQ(orientations.size(), 2);
    EXPECT_TRUE(bar.action("orPortrait")->isChecked());
    orientations[1]->trigger();  // "Paysage", without key
    EXPECT_FALSE(band.isChecked("orPortrait"));
    EXPECT_FALSE(bar.action("orPortrait")->isChecked());
    EXPECT_TRUE(orientations[1]->isChecked());
    EXPECT_EQ(clicks, QStringList({"ID_Nouveau", "Calculatrice", "Paysage"}));
}

TEST(PanelViewBand, MenuItemsRebuiltByTheirHandlersBeforeShowing) {
    Panel menus;
    PanelItem* tools = menus.add(ItemType::DropDownMenu, "Outils", "&Outils");
    tools->addSubItem(ItemType::MenuCommand, "ID_Options", "Op&tions...")->setEnabled(false);
    PanelItem* windows = menus.add(ItemType::DropDownMenu, "ID_Fenetre", "Fe&nêtre");
    int opened = 0;
    QObject::connect(&menus, &Panel::menuOpening, [&](PanelItem* item) {
        if (item != windows)
            return;
        ++opened;
        windows->clearSubItems();
        windows->addSubItem(ItemType::MenuTick, "1", "  1 Accueil Quilmera");
        windows->addSubItem(ItemType::MenuTick, "4501", "  2 Loisirs de courte durée")
            ->setChecked(true);
    });
    QStringList clicks;
    QObject::connect(&menus, &Panel::clicked, [&](PanelItem* item) { clicks << item->key(); });
    BandMenuBar bar(&menus);

    QAction* options = bar.action("ID_Options");
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->isEnabled());
    EXPECT_TRUE(options->isVisible()) << "the menu band greys, it does not hide";

    QMenu* list = bar.action("ID_Fenetre")->menu();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->actions().isEmpty());
    list->popup(QPoint(0, 0));
    list->hide();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(list->actions().size(), 2);
    EXPECT_EQ(list->actions()[1]->text(), "  2 Loisirs de courte durée");
    EXPECT_TRUE(list->actions()[1]->isChecked());

    bar.action("4501")->trigger();
    EXPECT_EQ(clicks, QStringList({"4501"}));

    // Items added to the band come as new menus of the bar.
    menus.add(ItemType::DropDownMenu, "?", "&?");
    EXPECT_EQ(bar.actions().size(), 3);
}

TEST(PanelViewBand, ScreenshotOfTheCommandBand) {
    Panel band;
    fillCommandBand(band);
    CommandBand states;
    FormCommandState form;
    form.listRows = 4;
    form.offerDuplicate = true;
    setCommandMode(states, form);
    applyCommandBand(states, band);
    BandToolBar bar(&band);
    bar.resize(bar.sizeHint().expandedTo(QSize(900, 32)));

    const QDir dir(QString::fromStdString(::testing::TempDir()));
    ASSERT_TRUE(dir.mkpath("quilmera-panel-view"));
    const QString path = dir.filePath("quilmera-panel-view/command_band.png");
    const QImage image = bar.grab().toImage();
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 0);
}
