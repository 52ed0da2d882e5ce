#include "activity/windows/product_settings_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "activity/accounting_services.h"
#include "activity/windows/band_title.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "output/document_render.h"
#include "output/list_printing.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/model/list/list_printable.h"
#include "ui/model/panel/sheet_items.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/group_bar.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/panel_view/band_view.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/panel_view/sheet_style.h"
#include "ui/widgets/window_commands.h"

namespace qm::activity {

namespace {

constexpr int kClosePage = 4500;

}  // namespace

ProductSettingsWindow::ProductSettingsWindow(const ActivityWindowEnvironment& env,
                                             std::unique_ptr<ProductSettingsForm> form,
                                             const QString& objectName, int navigatorId,
                                             QWidget* parent)
    : QWidget(parent), env_(env), form_(std::move(form)), sheet_(*this) {
    const QString caption = form_->caption();
    setObjectName(objectName);
    setWindowTitle(caption);
    sheet_.setCaption(caption);
    sheet_.setNavigatorId(navigatorId);
    form_->setReadOnlyUser(env_.session.readOnlyUser);
    form_->setQuitFlag(env_.session.quitInProgress);
    form_->setPickLists([accounting = windowAccounting(env_).services](PickList list) {
        if (list == PickList::AnalyticCodes)
            return accounting->analyticEntries().join(QLatin1Char(';'));
        const AccountList accounts = list == PickList::CustomerAccounts   ? AccountList::Customer
                                     : list == PickList::ExpenseAccounts  ? AccountList::Expense
                                     : list == PickList::SupplierAccounts ? AccountList::Supplier
                                                                          : AccountList::Operating;
        return accounting->accountEntries(accounts).join(QLatin1Char(';'));
    });

    frame_ = new ui::FormFrame(sheet_, this);

    // The list's side bar: the close item, the caption and the filter.
    auto* listBar = new QWidget;
    auto* listBarLayout = new QHBoxLayout(listBar);
    listBarLayout->setContentsMargins(0, 0, 0, 0);
    auto* close = ui::makeCloseItem();
    close->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
    connect(close, &QToolButton::clicked, this, [this] { requestClose(); });
    listBarLayout->addWidget(close);
    listBarLayout->addWidget(new BandTitle(caption), 1);
    current_ = new QRadioButton(QStringLiteral("En cours"));
    all_ = new QRadioButton(QStringLiteral("Toutes"));
    listBarLayout->addWidget(current_);
    listBarLayout->addWidget(all_);
    frame_->addSideBar(listBar);

    list_ = new ui::VsFlexGroup;
    list_->setHostName(objectName);
    list_->setHost(this);
    list_->setReadOnlyUser(env_.session.readOnlyUser);
    list_->setStatusBar(env_.session.statusBar);
    list_->groupBar()->hide();
    list_->list().setCountLineSuppressed(true);
    if (env_.services.settings)
        list_->applySelectionColours(*env_.services.settings);
    const QString dates = QStringLiteral("dd MMM yyyy");
    list_->setColumnLook(QString::fromUtf8("Date début"), {dates, Qt::AlignLeft});
    list_->setColumnLook(QStringLiteral("Date fin"), {dates, Qt::AlignLeft});
    frame_->setListView(list_);

    // The sheet: its title bar and the product's items.
    auto* sheetPage = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheetPage);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    auto* toolbar = new QWidget;
    auto* toolLayout = new QHBoxLayout(toolbar);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    sheetTitle_ = new BandTitle(caption);
    toolLayout->addWidget(sheetTitle_, 1);
    for (const auto& [key, text] :
         {std::pair{"Replier", "Tout replier"}, std::pair{"Déplier", " Tout déplier"}}) {
        auto* button = new QToolButton;
        button->setText(QString::fromUtf8(text));
        button->setAutoRaise(true);
        const bool open = QString::fromUtf8(key) == QString::fromUtf8("Déplier");
        connect(button, &QToolButton::clicked, this, [this, open] {
            for (ui::PanelItem* item : form_->panel().items())
                if (item->itemType() == ui::ItemType::Group)
                    item->setExpanded(open);
        });
        toolLayout->addWidget(button);
    }
    action_ = new QLabel;
    toolLayout->addWidget(action_);
    sheetLayout->addWidget(toolbar);
    frame_->setSheetView(sheetPage);
    toolLayout_ = toolLayout;
    sheetLayout_ = sheetLayout;

    preview_ = new ui::PreviewView;
    frame_->setPreviewView(preview_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    ProductSettingsView view;
    view.showTab = [this](int tab) { showTab(tab); };
    view.focusItem = [this](const QString& key) {
        if (!key.isEmpty())
            ui::focusSheetItem(form_->panel(), key);
    };
    view.focusSheet = [this] { productView_->setFocus(Qt::OtherFocusReason); };
    view.refreshCommands = [this] { onMenuRefresh(); };
    view.listReloaded = [this] { showList(); };
    view.commitPendingEdit = [this] { productView_->commitEdit(true); };
    view.previewList = [this] { previewList(); };
    view.printPreview = [this] {
        ui::printPreview(*preview_, env_.services.message, form_->caption());
    };
    view.savePreviewAsPdf = [this] {
        ui::savePreviewAsPdf(*preview_, this, env_.conn->target().folder, env_.services.message,
                             form_->caption());
    };
    view.quitContinues = [this] { emit quitContinues(); };
    form_->setView(std::move(view));

    // The panel exists before the form fills it.
    productView_ = new ui::PanelView(&form_->panel(), ui::PanelView::ViewStyle::Record);
    sheetLayout->addWidget(productView_, 1);

    form_->start();
    ui::applySheetStyle(form_->panel());
    // A text with a drop-down that is no date picker opens its list (button, F4).
    for (ui::PanelItem* item : form_->panel().items())
        if (item->itemType() == ui::ItemType::TextDropDown &&
            item->dropDown() == ui::DropDown::None)
            item->setDropDown(ui::DropDown::List);
    connect(&form_->panel(), &ui::Panel::valueChanged, this,
            [this](ui::PanelItem* item, ui::Origin) {
                if (item->key() == form_->setup().nameColumn)
                    captionChanged();
            });

    (form_->currentOnly() ? current_ : all_)->setChecked(true);
    connect(current_, &QRadioButton::toggled, this, [this](bool on) {
        form_->setCurrentOnly(on);
        onMenuRefresh();
    });
    connect(list_, &ui::VsFlexGroup::currentRowChanged, this, [this](int row) {
        if (!loadingList_)
            form_->select(list_->list().rowKey(row));
    });

    // The latest products first, then as the user sorts.
    ui::GroupedList& grid = list_->list();
    grid.setSortOrder(1, ui::SortOrder::Descending);
    grid.setCurrentColumn(1);
    showList();

    if (env_.session.statusBar)
        env_.session.statusBar->countOpenModule(true);
    showTab(1);
}

ProductSettingsWindow::~ProductSettingsWindow() {
    // The frame and its views read the form's panel, which goes before QWidget's children.
    delete frame_;
    frame_ = nullptr;
    form_.reset();
    if (env_.session.statusBar)
        env_.session.statusBar->countOpenModule(false);
}

void ProductSettingsWindow::requestClose() {
    productView_->commitEdit(true);
    if (!form_->closeEdit())
        return;
    sheet_.requestUnload(kClosePage);
}

void ProductSettingsWindow::showList() {
    if (!list_)
        return;
    ++loadingList_;
    list_->setData(form_->rows());
    list_->selectRowByKey(form_->selectedKey());
    --loadingList_;
    const int row = list_->list().currentRow();
    if (row >= 0)
        form_->select(list_->list().rowKey(row));
}

void ProductSettingsWindow::captionChanged() {
    const QString name = form_->panel().text(form_->setup().nameColumn);
    sheetTitle_->setCaption(name.isEmpty() ? form_->caption() : name);
}

void ProductSettingsWindow::onMenuAction(const QString& command) {
    // The text being typed reaches its item first. A save stops on a text that does not read
    // (the field keeps the focus with its message); a cancel drops such a text.
    if (command == QLatin1String("ID_Enregistrer") && !productView_->commitEdit())
        return;
    if (command == QLatin1String("ID_Annuler"))
        productView_->commitEdit(true);
    // An "ID_Nouveau" shows an empty selected row until the save or the cancel.
    const bool adds =
        command == QLatin1String("ID_Nouveau") || (command == QLatin1String("ID_Dupliquer") &&
                                                   form_->tab() == 1 && form_->selectedKey() != 0);
    form_->onMenuAction(command);
    if (adds && form_->inEdit()) {
        ++loadingList_;
        list_->appendBlankRow();
        --loadingList_;
    }
    const QString& mode = form_->mode();
    action_->setText(mode.isEmpty() ? QString() : mode.mid(3));
}

void ProductSettingsWindow::showTab(int tab) {
    sheet_.setMode(ui::FormMode(tab));
    if (tab == 1 && list_) {
        list_->FlexGrid()->setFocus(Qt::OtherFocusReason);
        list_->removeBlankRows();
    }
}

void ProductSettingsWindow::onMenuRefresh() {
    if (!env_.session.band)
        return;
    ui::CommandBand& band = *env_.session.band;
    ui::FormCommandState state;
    state.mode = sheet_.mode();
    state.listRows = form_->rows().rowCount();
    state.currentCommand = form_->mode();
    state.offerDuplicate = true;
    state.modified = form_->isModified();
    state.readOnlyUser = env_.session.readOnlyUser;
    state.gestionFound = env_.session.gestionFound;
    ui::setCommandMode(band, state);
    if (state.mode == ui::SheetMode && form_->isModified() &&
        form_->mode() != QLatin1String("ID_Visualiser"))
        band.enableItems({QStringLiteral("ID_Enregistrer")}, true);
}

void ProductSettingsWindow::previewList() {
    output::ListPrintSettings settings;
    settings.orientation = QPageLayout::Portrait;
    if (env_.session.band && !form_->setup().portraitPreview &&
        !env_.session.band->state(QStringLiteral("orPortrait")).checked)
        settings.orientation = QPageLayout::Landscape;
    settings.title = form_->previewTitle();
    std::unique_ptr<output::Document> document = output::printList(
        ui::printableList(list_->list()), form_->caption(), output::FrameSettings{}, settings);
    if (document)
        preview_->setDocument(std::move(*document));
}

ActivityHostedWindow hostProductSettingsWindow(ProductSettingsWindow* window,
                                               const ActivityWindowEnvironment& env) {
    QObject::connect(window, &ProductSettingsWindow::quitContinues, window,
                     [quit = env.quitContinues] {
                         if (quit)
                             quit();
                     });
    return {window, &window->sheet(), &window->form().panel(), {}};
}

}  // namespace qm::activity
