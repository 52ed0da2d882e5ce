#pragma once

#include <QHash>
#include <QList>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <memory>
#include <vector>

#include "ui/model/panel/panel.h"
#include "ui/widgets/panel_view/panel_model.h"

class QAction;
class QMenu;

namespace qm::ui {

// Pictures for the band's image keys ("Nouveau", "Enregistrer", "Fermer"…) from the style's
// standard icons; a null icon for a key without one.
QIcon standardBandImage(const QString& imageKey);

// The QActions of a band: one per item of the panel and per menu item under it, in step with the
// panel (caption, tooltip, description as status tip, shortcut, picture, enabled, shown, ticked).
// Triggering an action is the user's click on its item (userClick); a menu about to open is the
// item's drop-down (userOpenMenu), whose handlers may rebuild the menu's items first.
//
// Kinds: separators (103, 104) become separators; drop-down menus (105) an action with a menu;
// split buttons (106) a clickable action with a menu; ticks and options (101, 102, 201, 202 and
// the sheets' 500 to 699) checkable actions; every other kind a plain action. An item without
// caption or picture (the grab handle) has nothing to show and stays hidden.
class BandActions : public QObject {
    Q_OBJECT

public:
    explicit BandActions(Panel* panel, QObject* parent = nullptr);
    ~BandActions() override;

    Panel* panel() const { return panel_; }
    void setImageProvider(ImageProvider provider);

    // The action of an item or menu item, its key compared without case; null when none.
    QAction* action(const QString& key) const;
    QAction* action(const PanelItem* item) const { return byItem_.value(item); }
    PanelItem* itemOf(const QAction* action) const { return byAction_.value(action); }
    // The actions of the panel's top items, in band order.
    QList<QAction*> topActions() const { return top_; }

signals:
    // The top actions were made anew (items added or removed): views add them again.
    void rebuilt();

private:
    void rebuild();
    QAction* makeAction(PanelItem* item);
    void fillMenu(QMenu* menu, PanelItem* owner);
    void forget(QAction* action);
    void refresh(QAction* action, const PanelItem& item);
    void onPropertyChanged(PanelItem* item, ItemProperty property);
    void onTriggered(QAction* action);

    QPointer<Panel> panel_;
    ImageProvider images_;
    QList<QAction*> top_;
    QHash<const PanelItem*, QAction*> byItem_;
    QHash<const QAction*, PanelItem*> byAction_;
    std::vector<std::unique_ptr<QMenu>> menus_;
    int syncing_ = 0;
};

// A band drawn as a tool bar: the command band of the main window and of every form.
class BandToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit BandToolBar(Panel* panel, QWidget* parent = nullptr);
    BandActions* bandActions() const { return actions_; }
    QAction* action(const QString& key) const { return actions_->action(key); }

private:
    void addBandActions();
    BandActions* actions_;
};

// A band drawn as a menu bar: the menu band, its drop-down menus (105) as the bar's menus.
class BandMenuBar : public QMenuBar {
    Q_OBJECT

public:
    explicit BandMenuBar(Panel* panel, QWidget* parent = nullptr);
    BandActions* bandActions() const { return actions_; }
    QAction* action(const QString& key) const { return actions_->action(key); }

private:
    void addBandActions();
    BandActions* actions_;
};

}  // namespace qm::ui
