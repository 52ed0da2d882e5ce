#include "accounting/windows/reference_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounting/files/accounting_context.h"
#include "activity/windows/band_title.h"
#include "core/services/message_service.h"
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
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/panel_view/sheet_style.h"
#include "ui/widgets/window_commands.h"

namespace qm::accounting {

AccountingReferenceWindow::AccountingReferenceWindow(ReferenceKind kind, AccountingContext& context,
                                                     core::Services services,
                                                     activity::WindowSession session,
                                                     QWidget* parent)
    : QWidget(parent),
      context_(context),
      form_(std::make_unique<ReferenceForm>(kind, context, services)),
      services_(services),
      session_(session),
      sheet_(*this) {
    const ReferenceDef& def = form_->definition();
    setObjectName(def.form);
    setWindowTitle(def.caption);
    sheet_.setCaption(def.caption);
    sheet_.setNavigatorId(def.navigatorId);
    form_->setReadOnlyUser(session_.readOnlyUser);
    form_->setQuitFlag(session_.quitInProgress);
    const int fallback = kind == ReferenceKind::Exercices ? 6000 : 7000;

    frame_ = new ui::FormFrame(sheet_, this);
    auto* listBar = new QWidget;
    auto* barLayout = new QHBoxLayout(listBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    auto* close = ui::makeCloseItem();
    connect(close, &QToolButton::clicked, this,
            [this, fallback] { sheet_.requestUnload(fallback); });
    barLayout->addWidget(close);
    barLayout->addWidget(new activity::BandTitle(def.listTitle), 1);
    if (kind == ReferenceKind::Exercices) {
        barLayout->addWidget(new QLabel(QString::fromUtf16(u"Exercice sélectionné : ")));
        selector_ = new QComboBox;
        selector_->setObjectName(QStringLiteral("DOSSIER_exercice"));
        barLayout->addWidget(selector_);
        current_ = new QRadioButton(QStringLiteral("En cours"));
        auto* all = new QRadioButton(QStringLiteral("Tous"));
        current_->setChecked(true);
        barLayout->addWidget(current_);
        barLayout->addWidget(all);
        connect(all, &QRadioButton::toggled, this, [this](bool on) {
            form_->setShowAll(on);
            fillSelector();
        });
        connect(selector_, &QComboBox::textActivated, this, [this](const QString& code) {
            // Refused by a window that keeps its unsaved work: the selector shows the
            // exercice still in force.
            if (!context_.choose(code))
                selector_->setCurrentText(context_.code());
        });
    } else {
        // No accounting window goes on showing the rows of the previous exercice.
        connect(&context_, &AccountingContext::exerciceChanged, this,
                [this, fallback] { sheet_.requestUnload(fallback); });
    }
    frame_->addSideBar(listBar);

    list_ = new ui::VsFlexGroup;
    list_->setHostName(def.form);
    list_->setHost(this);
    list_->setReadOnlyUser(session_.readOnlyUser);
    list_->setStatusBar(session_.statusBar);
    list_->list().setCountLineSuppressed(true);
    list_->groupBar()->hide();
    if (services_.settings)
        list_->applySelectionColours(*services_.settings);
    frame_->setListView(list_);

    auto* sheetPage = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheetPage);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addWidget(new activity::BandTitle(def.sheetTitle));
    frame_->setSheetView(sheetPage);
    preview_ = new ui::PreviewView;
    frame_->setPreviewView(preview_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    ReferenceView view;
    view.showTab = [this](int tab) { showTab(tab); };
    view.focusItem = [this](const QString& key) {
        if (!key.isEmpty())
            ui::focusSheetItem(form_->sheet(), key);
    };
    view.focusSheet = [this] { sheetView_->setFocus(Qt::OtherFocusReason); };
    view.refreshCommands = [this] { onMenuRefresh(); };
    view.listReloaded = [this] {
        showList();
        fillSelector();  // an exercice saved or deleted is offered, or no longer, at once
    };
    view.previewList = [this] { previewList(); };
    view.printPreview = [this] {
        ui::printPreview(*preview_, services_.message, form_->caption());
    };
    view.quitContinues = [this] { emit quitContinues(); };
    form_->setView(std::move(view));
    form_->start();

    sheetView_ = new ui::PanelView(&form_->sheet(), ui::PanelView::ViewStyle::Record);
    ui::applySheetStyle(form_->sheet());
    sheetLayout->addWidget(sheetView_, 1);

    connect(list_, &ui::VsFlexGroup::currentRowChanged, this, [this](int row) {
        if (!loadingList_)
            form_->select(list_->list().rowKey(row));
    });
    const QString group = form_->groupColumn();
    if (!group.isEmpty())
        list_->list().addLevel(group);
    showList();
    fillSelector();
    if (session_.statusBar)
        session_.statusBar->countOpenModule(true);
    showTab(1);
    onMenuRefresh();
}

AccountingReferenceWindow::~AccountingReferenceWindow() {
    delete frame_;
    frame_ = nullptr;
    form_.reset();
    if (session_.statusBar)
        session_.statusBar->countOpenModule(false);
}

void AccountingReferenceWindow::fillSelector() {
    if (!selector_)
        return;
    const QSignalBlocker block(selector_);
    selector_->clear();
    selector_->addItems(context_.exercices(!form_->showAll()));
    selector_->setCurrentText(context_.code());
}

void AccountingReferenceWindow::showList() {
    if (!list_)
        return;
    ++loadingList_;
    list_->setData(form_->rows());
    list_->selectRowByKey(form_->selectedKey());
    --loadingList_;
    const int row = list_->list().currentRow();
    if (row >= 0 && list_->list().rowKey(row) != 0)
        form_->select(list_->list().rowKey(row));
}

void AccountingReferenceWindow::onMenuAction(const QString& command) {
    if (command == QLatin1String("ID_Enregistrer") && sheetView_ && !sheetView_->commitEdit())
        return;
    if (command == QLatin1String("ID_Annuler") && sheetView_)
        sheetView_->commitEdit(true);
    form_->onMenuAction(command);
}

void AccountingReferenceWindow::showTab(int tab) {
    sheet_.setMode(ui::FormMode(tab));
    if (tab == 1 && list_)
        list_->FlexGrid()->setFocus(Qt::OtherFocusReason);
}

void AccountingReferenceWindow::onMenuRefresh() {
    if (!session_.band)
        return;
    ui::FormCommandState state;
    state.mode = sheet_.mode();
    state.listRows = form_->rows().rowCount();
    state.withheld = {QStringLiteral("ID_Dupliquer")};
    state.currentCommand = form_->mode();
    state.modified = form_->isModified();
    state.readOnlyUser = session_.readOnlyUser;
    state.gestionFound = session_.gestionFound;
    ui::setCommandMode(*session_.band, state);
    if (state.mode == ui::SheetMode && form_->isModified() && form_->mode() != "ID_Visualiser")
        session_.band->enableItems({QStringLiteral("ID_Enregistrer")}, true);
}

void AccountingReferenceWindow::previewList() {
    output::ListPrintSettings settings;
    settings.orientation = QPageLayout::Portrait;
    if (session_.band)
        settings.orientation = session_.band->state(QStringLiteral("orPortrait")).checked
                                   ? QPageLayout::Portrait
                                   : QPageLayout::Landscape;
    std::unique_ptr<output::Document> document = output::printList(
        ui::printableList(list_->list()), form_->previewTitle(), output::FrameSettings{}, settings);
    if (document)
        preview_->setDocument(std::move(*document));
}

}  // namespace qm::accounting
