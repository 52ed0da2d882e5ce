#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/menus.h"

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolBox;
class QTreeWidget;
class QTreeWidgetItem;
class QSplitter;

namespace qm::app::windows {

// The navigator of the main window: the folder pane, one tree per group ("Gestion", "Compta",
// "Paramétrage", "Tables") whose items carry navigator ids, and beside it the pane where the
// window of the current item is shown. The current item of the current group is what the
// record commands reach; "Adhérents" also has a tab strip that picks its window.
class Explorer : public QWidget {
    Q_OBJECT

public:
    explicit Explorer(QWidget* parent = nullptr);

    // "Utilisateur :  <name>", over the folder pane.
    void setCaption(const QString& caption);
    QString caption() const;

    void setGroups(const QList<ExplorerGroup>& groups);
    QStringList groupKeys() const;
    QString currentGroupKey() const;
    void setCurrentGroup(const QString& key);
    QTreeWidget* tree(const QString& groupKey) const;
    // The items of a group, as texts with their navigator ids, depth first.
    QList<QPair<QString, int>> itemsOf(const QString& groupKey) const;

    // The navigator id of the current item of the current group; 0 when none.
    int currentId() const;
    // The text of the item of that id, in whichever group holds it; false when none does.
    bool setItemText(int navigatorId, const QString& text);
    // Makes the item of that id current, in whichever group holds it (the current group
    // first); false when no group holds it. Activation follows (itemActivated).
    bool selectItem(int navigatorId);

    // The tab strip "Adhérents": its tabs and the one selected.
    void setMemberTabs(const QStringList& tabs);
    QString selectedTab() const;
    void setSelectedTab(const QString& tab);

    // The pane: the window of the current item.
    void showWindow(QWidget* window);
    QWidget* shownWindow() const;
    QStackedWidget* pane() const { return stack_; }

    // The folder pane: 2 shown, 1 hidden.
    int paneState() const;
    void setPaneState(int state);

signals:
    void itemActivated(int navigatorId);
    void tabChanged(const QString& tab);
    void paneStateChanged(int state);

private:
    void addItems(QTreeWidgetItem* parent, QTreeWidget* tree, const QList<ExplorerItem>& items);
    void onCurrentChanged(QTreeWidgetItem* current);
    void updateTabStrip(int navigatorId);

    QSplitter* splitter_;
    QWidget* folderPane_;
    QLabel* caption_;
    QLabel* folderTitle_;
    QToolBox* groups_;
    QTabBar* tabs_;
    QStackedWidget* stack_;
    QStringList keys_;
    QList<QTreeWidget*> trees_;
    QList<ExplorerGroup> model_;
    bool building_ = false;
};

}  // namespace qm::app::windows
