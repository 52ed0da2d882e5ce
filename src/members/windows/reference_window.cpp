#include "members/windows/reference_window.h"

#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "activity/windows/band_title.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "output/document_render.h"
#include "output/list_printing.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/model/list/list_printable.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/group_bar.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/panel_view/band_view.h"
#include "ui/widgets/panel_view/command_band_panel.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/panel_view/sheet_style.h"
#include "ui/widgets/window_commands.h"

namespace qm::members {

ReferenceWindow::ReferenceWindow(std::unique_ptr<LookupTableForm> form, core::Services services,
                                 activity::WindowSession session, QWidget* parent)
    : QWidget(parent),
      form_(std::move(form)),
      services_(services),
      session_(session),
      sheet_(*this) {
    const LookupTableDef& def = form_->definition();
    const QString title = def.title.isEmpty() ? def.caption : def.title;
    setObjectName(def.form);
    setWindowTitle(def.caption);
    sheet_.setCaption(def.caption);
    sheet_.setNavigatorId(def.navigatorId);
    form_->setReadOnlyUser(session_.readOnlyUser);
    form_->setQuitFlag(session_.quitInProgress);

    frame_ = new ui::FormFrame(sheet_, this);
    // The list's bar: the close item and the title.
    auto* listBar = new QWidget;
    auto* listBarLayout = new QHBoxLayout(listBar);
    listBarLayout->setContentsMargins(0, 0, 0, 0);
    listBarLayout->setSpacing(0);
    closeButton_ = ui::makeCloseItem();
    connect(closeButton_, &QToolButton::clicked, this, [this] {
        // The shell shows the previous window, else the page "Tables", and closes this one.
        sheet_.requestUnload(kTablesPageId);
    });
    listBarLayout->addWidget(closeButton_);
    listTitle_ = new activity::BandTitle(title);
    listBarLayout->addWidget(listTitle_, 1);
    frame_->addSideBar(listBar);

    list_ = new ui::VsFlexGroup;
    list_->setHostName(def.form);
    list_->setHost(this);
    list_->setReadOnlyUser(session_.readOnlyUser);
    list_->setStatusBar(session_.statusBar);
    list_->groupBar()->hide();
    list_->list().setCountLineSuppressed(true);
    if (services_.settings)
        list_->applySelectionColours(*services_.settings);
    for (const LookupColumn& c : def.columns)
        list_->setColumnLook(c.caption, {c.format, c.alignment | Qt::AlignVCenter});
    frame_->setListView(list_);

    auto* sheetPage = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheetPage);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    sheetTitle_ = new activity::BandTitle(title);
    sheetLayout->addWidget(sheetTitle_);
    frame_->setSheetView(sheetPage);

    preview_ = new ui::PreviewView;
    frame_->setPreviewView(preview_);
    frame_->mainTabs()->setTabVisible(2, def.preview);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    LookupView view;
    view.showTab = [this](int tab) { showTab(tab); };
    view.focusItem = [this](const QString& key) {
        if (!key.isEmpty())
            ui::focusSheetItem(form_->sheet(), key);
    };
    view.focusSheet = [this] { sheetView_->setFocus(Qt::OtherFocusReason); };
    view.refreshCommands = [this] { onMenuRefresh(); };
    view.listReloaded = [this] { showList(); };
    view.previewList = [this] { previewList(); };
    view.printPreview = [this] {
        ui::printPreview(*preview_, services_.message, form_->caption());
    };
    view.savePreviewAsPdf = [this] {
        ui::savePreviewAsPdf(*preview_, this, form_->connection().target().folder,
                             services_.message, form_->caption());
    };
    view.quitContinues = [this] { emit quitContinues(); };
    form_->setView(std::move(view));
    form_->start();

    // The sheet's view is made once the form has built its items.
    sheetView_ = new ui::PanelView(&form_->sheet(), ui::PanelView::ViewStyle::Record);
    ui::applySheetStyle(form_->sheet());
    sheetLayout->addWidget(sheetView_, 1);

    connect(list_, &ui::VsFlexGroup::currentRowChanged, this, [this](int row) {
        if (!loadingList_)
            form_->select(list_->list().rowKey(row));
    });

    // The list in the order of its first column.
    ui::GroupedList& grid = list_->list();
    grid.setSortOrder(0, ui::SortOrder::Ascending);
    grid.setCurrentColumn(0);
    showList();

    if (session_.statusBar)
        session_.statusBar->countOpenModule(true);
    showTab(1);
    onMenuRefresh();
}

ReferenceWindow::~ReferenceWindow() {
    // The frame and its views read the sheet and the panel, which go before QWidget's children.
    delete frame_;
    frame_ = nullptr;
    form_.reset();
    if (session_.statusBar)
        session_.statusBar->countOpenModule(false);
}

void ReferenceWindow::showList() {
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

void ReferenceWindow::onMenuAction(const QString& command) {
    // The text being typed reaches its item first. A save stops on a text that does not read
    // (the field keeps the focus with its message); a cancel drops such a text.
    if (command == QLatin1String("ID_Enregistrer") && sheetView_ && !sheetView_->commitEdit())
        return;
    if (command == QLatin1String("ID_Annuler") && sheetView_)
        sheetView_->commitEdit(true);
    form_->onMenuAction(command);
}

void ReferenceWindow::showTab(int tab) {
    sheet_.setMode(ui::FormMode(tab));
    if (tab == 1 && list_)
        list_->FlexGrid()->setFocus(Qt::OtherFocusReason);
}

void ReferenceWindow::onMenuRefresh() {
    if (!session_.band)
        return;
    ui::FormCommandState state;
    state.mode = sheet_.mode();
    state.listRows = form_->rows().rowCount();
    state.withheld = {QStringLiteral("ID_Dupliquer")};
    if (!form_->definition().preview)
        state.withheld << QString::fromUtf8("ID_Aperçu");
    state.currentCommand = form_->mode();
    state.modified = form_->isModified();
    state.readOnlyUser = session_.readOnlyUser;
    state.gestionFound = session_.gestionFound;
    ui::setCommandMode(*session_.band, state);
    if (state.mode == ui::SheetMode && form_->isModified() && form_->mode() != "ID_Visualiser")
        session_.band->enableItems({QStringLiteral("ID_Enregistrer")}, true);
    session_.band->enableItems({ui::kDeleteCommand},
                               state.mode == ui::ListMode && state.listRows > 0 &&
                                   !session_.readOnlyUser && session_.gestionFound);
}

void ReferenceWindow::previewList() {
    const LookupTableDef& def = form_->definition();
    output::ListPrintSettings settings;
    settings.orientation = QPageLayout::Portrait;
    if (!def.portraitPreview && session_.band)
        settings.orientation = session_.band->state(QStringLiteral("orPortrait")).checked
                                   ? QPageLayout::Portrait
                                   : QPageLayout::Landscape;
    std::unique_ptr<output::Document> document = output::printList(
        ui::printableList(list_->list()), def.caption, output::FrameSettings{}, settings);
    if (document)
        preview_->setDocument(std::move(*document));
}

}  // namespace qm::members
