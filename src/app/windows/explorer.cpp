#include "app/windows/explorer.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qm::app::windows {

namespace {

constexpr int kIdRole = Qt::UserRole;

// The pictures of the image lists, by what the item holds.
QIcon pictureOf(const ExplorerItem& item) {
    QStyle* style = QApplication::style();
    if (!item.children.isEmpty())
        return style->standardIcon(item.expanded ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon);
    return style->standardIcon(item.id == 0 ? QStyle::SP_FileLinkIcon : QStyle::SP_FileIcon);
}

}  // namespace

Explorer::Explorer(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter_);

    folderPane_ = new QWidget(splitter_);
    auto* folder = new QVBoxLayout(folderPane_);
    folder->setContentsMargins(2, 2, 2, 2);
    caption_ = new QLabel(folderPane_);
    caption_->setObjectName(QStringLiteral("explorerCaption"));
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    folderTitle_ = new QLabel(folderPane_);
    groups_ = new QToolBox(folderPane_);
    folder->addWidget(caption_);
    folder->addWidget(folderTitle_);
    folder->addWidget(groups_, 1);

    auto* right = new QWidget(splitter_);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    tabs_ = new QTabBar(right);
    tabs_->setVisible(false);
    tabs_->setExpanding(false);
    stack_ = new QStackedWidget(right);
    rightLayout->addWidget(tabs_);
    rightLayout->addWidget(stack_, 1);

    splitter_->addWidget(folderPane_);
    splitter_->addWidget(right);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({260, 900});

    connect(groups_, &QToolBox::currentChanged, this, [this](int index) {
        if (building_ || index < 0 || index >= model_.size())
            return;
        folderTitle_->setText(model_.at(index).folderTitle);
        QTreeWidget* t = trees_.value(index);
        if (t && t->currentItem())
            onCurrentChanged(t->currentItem());
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int) {
        if (!building_)
            emit tabChanged(selectedTab());
    });
}

void Explorer::setCaption(const QString& caption) {
    caption_->setText(caption);
}

QString Explorer::caption() const {
    return caption_->text();
}

void Explorer::setGroups(const QList<ExplorerGroup>& groups) {
    building_ = true;
    while (groups_->count() > 0) {
        QWidget* page = groups_->widget(0);
        groups_->removeItem(0);
        delete page;
    }
    trees_.clear();
    keys_.clear();
    model_ = groups;
    for (const ExplorerGroup& g : groups) {
        auto* tree = new QTreeWidget(groups_);
        tree->setObjectName(QStringLiteral("explorer_") + g.key);
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(true);
        tree->setToolTip(g.hint);
        addItems(nullptr, tree, g.items);
        connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
            if (!building_)
                onCurrentChanged(current);
        });
        // A click on the current item shows its window again (after another group was used).
        connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
            if (!building_)
                onCurrentChanged(item);
        });
        groups_->addItem(tree, g.caption);
        trees_ << tree;
        keys_ << g.key;
    }
    if (!model_.isEmpty())
        folderTitle_->setText(model_.first().folderTitle);
    building_ = false;
}

void Explorer::addItems(QTreeWidgetItem* parent, QTreeWidget* tree,
                        const QList<ExplorerItem>& items) {
    for (const ExplorerItem& i : items) {
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        node->setText(0, i.text);
        node->setData(0, kIdRole, i.id);
        node->setIcon(0, pictureOf(i));
        addItems(node, tree, i.children);
        node->setExpanded(i.expanded);
    }
}

QStringList Explorer::groupKeys() const {
    return keys_;
}

QString Explorer::currentGroupKey() const {
    const int i = groups_->currentIndex();
    return i >= 0 && i < keys_.size() ? keys_.at(i) : QString();
}

void Explorer::setCurrentGroup(const QString& key) {
    const int i = keys_.indexOf(key);
    if (i >= 0)
        groups_->setCurrentIndex(i);
}

QTreeWidget* Explorer::tree(const QString& groupKey) const {
    const int i = keys_.indexOf(groupKey);
    return i >= 0 ? trees_.at(i) : nullptr;
}

QList<QPair<QString, int>> Explorer::itemsOf(const QString& groupKey) const {
    QList<QPair<QString, int>> out;
    QTreeWidget* t = tree(groupKey);
    if (!t)
        return out;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
        out.append({node->text(0), node->data(0, kIdRole).toInt()});
        for (int c = 0; c < node->childCount(); ++c) walk(node->child(c));
    };
    for (int i = 0; i < t->topLevelItemCount(); ++i) walk(t->topLevelItem(i));
    return out;
}

int Explorer::currentId() const {
    const int i = groups_->currentIndex();
    QTreeWidget* t = trees_.value(i);
    QTreeWidgetItem* item = t ? t->currentItem() : nullptr;
    return item ? item->data(0, kIdRole).toInt() : 0;
}

bool Explorer::setItemText(int navigatorId, const QString& text) {
    for (QTreeWidget* t : trees_)
        for (QTreeWidgetItem* node :
             t->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
            if (node->data(0, kIdRole).toInt() == navigatorId) {
                node->setText(0, text);
                return true;
            }
    return false;
}

bool Explorer::selectItem(int navigatorId) {
    const int current = groups_->currentIndex();
    QList<int> order;
    if (current >= 0)
        order << current;
    for (int i = 0; i < trees_.size(); ++i)
        if (i != current)
            order << i;
    for (int i : order) {
        QTreeWidget* t = trees_.at(i);
        const QList<QTreeWidgetItem*> found =
            t->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
        for (QTreeWidgetItem* node : found) {
            if (node->data(0, kIdRole).toInt() != navigatorId)
                continue;
            building_ = true;
            groups_->setCurrentIndex(i);
            folderTitle_->setText(model_.value(i).folderTitle);
            building_ = false;
            if (t->currentItem() == node)
                onCurrentChanged(node);
            else
                t->setCurrentItem(node);
            return true;
        }
    }
    return false;
}

void Explorer::onCurrentChanged(QTreeWidgetItem* current) {
    if (!current)
        return;
    const int id = current->data(0, kIdRole).toInt();
    updateTabStrip(id);
    emit itemActivated(id);
}

void Explorer::setMemberTabs(const QStringList& tabs) {
    building_ = true;
    while (tabs_->count() > 0) tabs_->removeTab(0);
    for (const QString& t : tabs) tabs_->addTab(t);
    building_ = false;
}

QString Explorer::selectedTab() const {
    return tabs_->currentIndex() >= 0 ? tabs_->tabText(tabs_->currentIndex()) : QString();
}

void Explorer::setSelectedTab(const QString& tab) {
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->tabText(i) == tab)
            tabs_->setCurrentIndex(i);
}

void Explorer::updateTabStrip(int navigatorId) {
    tabs_->setVisible(navigatorId == 100 && tabs_->count() > 1);
}

void Explorer::showWindow(QWidget* window) {
    if (!window)
        return;
    if (stack_->indexOf(window) < 0)
        stack_->addWidget(window);
    stack_->setCurrentWidget(window);
}

QWidget* Explorer::shownWindow() const {
    return stack_->currentWidget();
}

int Explorer::paneState() const {
    return folderPane_->isHidden() ? 1 : 2;
}

void Explorer::setPaneState(int state) {
    const bool shown = state == 2;
    if (folderPane_->isHidden() == !shown)
        return;
    folderPane_->setVisible(shown);
    emit paneStateChanged(paneState());
}

}  // namespace qm::app::windows
