#include "ui/widgets/panel_view/band_view.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace qm::ui {

QIcon standardBandImage(const QString& imageKey) {
    static const QHash<QString, QStyle::StandardPixmap> pictures = {
        {QStringLiteral("Nouveau"), QStyle::SP_FileIcon},
        {QStringLiteral("Dupliquer"), QStyle::SP_FileLinkIcon},
        {QStringLiteral("Modifier"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("Visualiser"), QStyle::SP_FileDialogContentsView},
        {QString::fromUtf16(u"Aperçu"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("Graphique"), QStyle::SP_FileDialogListView},
        {QString::fromUtf16(u"Précédent"), QStyle::SP_ArrowBack},
        {QStringLiteral("Suivant"), QStyle::SP_ArrowForward},
        {QStringLiteral("Annuler"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("Enregistrer"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("Imprimer"), QStyle::SP_DriveFDIcon},
        {QStringLiteral("PDF"), QStyle::SP_FileDialogEnd},
        {QStringLiteral("Email"), QStyle::SP_DirLinkIcon},
        {QStringLiteral("Fermer"), QStyle::SP_DialogCloseButton},
        {QString::fromUtf16(u"Exécuter"), QStyle::SP_MediaPlay},
        {QStringLiteral("Actualiser"), QStyle::SP_BrowserReload},
        {QStringLiteral("Supprimer"), QStyle::SP_TrashIcon},
        {QStringLiteral("Info"), QStyle::SP_MessageBoxInformation},
        {QStringLiteral("Calculatrice"), QStyle::SP_ComputerIcon},
        {QStringLiteral("Assistant"), QStyle::SP_DialogHelpButton},
    };
    const auto found = pictures.constFind(imageKey);
    if (found == pictures.cend() || !QApplication::style())
        return {};
    return QApplication::style()->standardIcon(*found);
}

namespace {

bool isMenuType(int type) {
    return type == ItemType::DropDownMenu || type == ItemType::SplitButton;
}

bool isSeparatorType(int type) {
    return type == ItemType::Spacer || type == ItemType::Separator;
}

}  // namespace

BandActions::BandActions(Panel* panel, QObject* parent)
    : QObject(parent), panel_(panel), images_(standardBandImage) {
    if (panel) {
        connect(panel, &Panel::itemsChanged, this, &BandActions::rebuild);
        connect(panel, &Panel::propertyChanged, this, &BandActions::onPropertyChanged);
        connect(panel, &QObject::destroyed, this, &BandActions::rebuild);
    }
    rebuild();
}

BandActions::~BandActions() {
    for (auto& menu : menus_) menu.reset();
}

void BandActions::setImageProvider(ImageProvider provider) {
    images_ = std::move(provider);
    for (auto it = byAction_.cbegin(); it != byAction_.cend(); ++it)
        refresh(const_cast<QAction*>(it.key()), *it.value());
}

QAction* BandActions::action(const QString& key) const {
    if (!panel_ || key.isEmpty())
        return nullptr;
    const PanelItem* item = panel_->item(key);
    return item ? byItem_.value(item) : nullptr;
}

void BandActions::rebuild() {
    for (QAction* a : std::as_const(top_)) {
        forget(a);
        a->deleteLater();
    }
    top_.clear();
    if (panel_)
        for (PanelItem* item : panel_->items()) top_.append(makeAction(item));
    emit rebuilt();
}

QAction* BandActions::makeAction(PanelItem* item) {
    auto* action = new QAction(this);
    byItem_.insert(item, action);
    byAction_.insert(action, item);
    const int type = item->itemType();
    if (isSeparatorType(type))
        action->setSeparator(true);
    else if (isTickType(type))
        action->setCheckable(true);
    if (isMenuType(type) || item->subItemCount() > 0) {
        menus_.push_back(std::make_unique<QMenu>());
        QMenu* menu = menus_.back().get();
        fillMenu(menu, item);
        action->setMenu(menu);
        // The item's handlers may rebuild its items before the menu shows (the window list).
        connect(menu, &QMenu::aboutToShow, this, [this, action] {
            if (PanelItem* owner = byAction_.value(action); owner && panel_)
                panel_->userOpenMenu(owner);
        });
    }
    connect(action, &QAction::triggered, this, [this, action] { onTriggered(action); });
    refresh(action, *item);
    return action;
}

void BandActions::fillMenu(QMenu* menu, PanelItem* owner) {
    for (QAction* old : menu->actions()) {
        menu->removeAction(old);
        forget(old);
        old->deleteLater();
    }
    for (PanelItem* sub : owner->subItems()) menu->addAction(makeAction(sub));
}

void BandActions::forget(QAction* action) {
    if (PanelItem* item = byAction_.take(action))
        byItem_.remove(item);
    if (QMenu* menu = action->menu()) {
        for (QAction* sub : menu->actions()) {
            forget(sub);
            sub->deleteLater();
        }
        for (auto it = menus_.begin(); it != menus_.end(); ++it) {
            if (it->get() != menu)
                continue;
            it->release()->deleteLater();
            menus_.erase(it);
            break;
        }
    }
}

void BandActions::refresh(QAction* action, const PanelItem& item) {
    ++syncing_;
    const QString caption = item.caption();
    const QIcon icon = images_ ? images_(item.image()) : QIcon();
    action->setText(caption);
    action->setIcon(icon);
    QString tip = item.tooltip();
    if (tip.isEmpty())
        tip = QString(caption).remove('&').trimmed();
    action->setToolTip(tip);
    action->setStatusTip(item.description());
    action->setShortcut(QKeySequence::fromString(item.shortcut(), QKeySequence::PortableText));
    action->setObjectName(item.key());
    action->setData(item.key());
    action->setEnabled(item.isEnabled());
    const bool nothingToShow =
        !action->isSeparator() && caption.trimmed().isEmpty() && icon.isNull();
    action->setVisible(item.isVisible() && !nothingToShow);
    if (action->isCheckable())
        action->setChecked(item.isChecked());
    --syncing_;
}

void BandActions::onPropertyChanged(PanelItem* item, ItemProperty property) {
    QAction* action = byItem_.value(item);
    if (!action)
        return;
    if (property == ItemProperty::Type) {
        rebuild();
        return;
    }
    if (property == ItemProperty::SubItems) {
        if (QMenu* menu = action->menu())
            fillMenu(menu, item);
        else
            rebuild();
        return;
    }
    refresh(action, *item);
}

void BandActions::onTriggered(QAction* action) {
    if (syncing_ || !panel_)
        return;
    PanelItem* item = byAction_.value(action);
    if (!item)
        return;
    panel_->userClick(item);
    // The tick is the panel's: an action that Qt ticked on its own takes the item's back.
    if (PanelItem* still = byAction_.value(action); still && action->isCheckable()) {
        ++syncing_;
        action->setChecked(still->isChecked());
        --syncing_;
    }
}

BandToolBar::BandToolBar(Panel* panel, QWidget* parent)
    : QToolBar(parent), actions_(new BandActions(panel, this)) {
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    setMovable(false);
    connect(actions_, &BandActions::rebuilt, this, &BandToolBar::addBandActions);
    addBandActions();
    // As high with no command shown as with all of them: what lies under the band stays put
    // from one page to the next.
    QToolButton probe;
    probe.setToolButtonStyle(toolButtonStyle());
    probe.setIconSize(iconSize());
    probe.setAutoRaise(true);
    probe.setIcon(standardBandImage(QStringLiteral("Enregistrer")));
    probe.setText(QStringLiteral(" Enregistrer"));
    const int frame = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this);
    const int margin = style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, this);
    setMinimumHeight(probe.sizeHint().height() + 2 * (frame + margin) + contentsMargins().top() +
                     contentsMargins().bottom());
}

void BandToolBar::addBandActions() {
    clear();
    for (QAction* action : actions_->topActions()) {
        addAction(action);
        const PanelItem* item = actions_->itemOf(action);
        if (!item || !action->menu())
            continue;
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setPopupMode(item->itemType() == ItemType::SplitButton
                                     ? QToolButton::MenuButtonPopup
                                     : QToolButton::InstantPopup);
    }
}

BandMenuBar::BandMenuBar(Panel* panel, QWidget* parent)
    : QMenuBar(parent), actions_(new BandActions(panel, this)) {
    connect(actions_, &BandActions::rebuilt, this, &BandMenuBar::addBandActions);
    addBandActions();
}

void BandMenuBar::addBandActions() {
    clear();
    addActions(actions_->topActions());
}

}  // namespace qm::ui
