#include "activity/windows/seasons_form.h"

#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "activity/stamps.h"
#include "activity/windows/band_title.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "data/catalogue/catalogue.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/model/panel/input_checks.h"
#include "ui/model/panel/sheet_items.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/group_bar.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/panel_view/sheet_style.h"

namespace qm::activity {

namespace {

const QString kStart = QStringLiteral("SAISON_date_debut");

const data::TableDef& saisons() {
    return *data::Catalogue::instance().table(QStringLiteral("SAISONS"));
}

QString colStart() {
    return QString::fromUtf8("Date début");
}
QString colEnd() {
    return QStringLiteral("Date fin");
}
QString colYear() {
    return QString::fromUtf8("Année");
}
QString colSeason() {
    return QStringLiteral("Saison");
}

}  // namespace

// ----- the window interface

SeasonsSheet::SeasonsSheet(SeasonsForm& form) : form_(form) {}

void SeasonsSheet::onMenuAction(const QString& command, bool) {
    form_.onMenuAction(command);
}

void SeasonsSheet::onMenuRefresh() {
    form_.onMenuRefresh();
}

void SeasonsSheet::onQuery() {
    form_.onQuery();
}

void SeasonsSheet::onModeChanged(ui::FormMode, ui::Origin origin) {
    if (origin == ui::Origin::User)
        form_.userTabChanged();
}

// ----- the window

SeasonsForm::SeasonsForm(ActivityContext& ctx, const SeasonsFormDef& def, WindowSession session,
                         QWidget* parent)
    : QWidget(parent), ctx_(ctx), def_(def), session_(session), sheet_(*this) {
    setObjectName(def_.form);
    setWindowTitle(def_.caption());
    sheet_.setCaption(def_.caption());
    sheet_.setNavigatorId(def_.navigatorId);
    buildSeasonSheet(panel_, def_);
    // Each field takes what its column keeps: the label's one character, dates, counts, amounts.
    ui::applyColumnLimits(panel_, saisons());
    window_ = std::make_unique<SeasonsWindow>(ctx_, panel_, def_.code, def_.caption());

    frame_ = new ui::FormFrame(sheet_, this);
    // A seasons window has no preview.
    frame_->mainTabs()->setTabVisible(2, false);
    listTitle_ = new BandTitle(def_.caption());
    frame_->addSideBar(listTitle_);

    // A plain list: no group bar, no totals line; a click on a header still sorts it.
    list_ = new ui::VsFlexGroup;
    list_->setHostName(def_.form);
    list_->setHost(this);
    list_->setReadOnlyUser(session_.readOnlyUser);
    list_->setStatusBar(session_.statusBar);
    list_->groupBar()->hide();
    list_->list().setCountLineSuppressed(true);
    if (ctx_.services.settings)
        list_->applySelectionColours(*ctx_.services.settings);
    const QString dateFormat = QStringLiteral("dd MMM yyyy");
    list_->setColumnLook(colStart(), {dateFormat, Qt::AlignLeft});
    list_->setColumnLook(colEnd(), {dateFormat, Qt::AlignLeft});
    list_->setColumnLook(colYear(), {QString(), Qt::AlignHCenter});
    list_->setColumnLook(colSeason(), {QString(), Qt::AlignHCenter});
    frame_->setListView(list_);

    auto* sheetPage = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheetPage);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    sheetTitle_ = new BandTitle(def_.caption());
    sheetView_ = new ui::PanelView(&panel_, ui::PanelView::ViewStyle::Record);
    ui::applySheetStyle(panel_);
    sheetLayout->addWidget(sheetTitle_);
    sheetLayout->addWidget(sheetView_, 1);
    frame_->setSheetView(sheetPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    connect(list_, &ui::VsFlexGroup::currentRowChanged, this, [this](int row) {
        if (!loadingList_)
            window_->select(list_->list().rowKey(row));
    });
    connect(&panel_, &ui::Panel::valueChanged, this, [this] { itemChanged(); });
    // The record is modified from the first key typed, not once the field is left.
    connect(&panel_, &ui::Panel::textTyped, this, [this] { itemChanged(); });
    connect(&panel_, &ui::Panel::inputRefused, this, [this](ui::PanelItem*, const QString& text) {
        if (ctx_.services.message)
            ctx_.services.message->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                               QString::fromUtf8("Contrôle"), 30);
    });
    connect(&panel_, &ui::Panel::checkedChanged, this,
            [this](ui::PanelItem* item, ui::Origin origin) {
                const QString& mode = window_->mode();
                if (origin == ui::Origin::User && (mode.isEmpty() || mode == kView)) {
                    // Only looked at: the tick goes back.
                    item->setChecked(!item->isChecked());
                    return;
                }
                itemChanged();
            });
    connect(&panel_, &ui::Panel::editStarting, this, [this](ui::PanelItem*, ui::EditStart& edit) {
        const QString& mode = window_->mode();
        if (mode.isEmpty() || mode == kView)
            ui::flagViewMode(kView, edit);
    });
    connect(&panel_, &ui::Panel::editEnded, this,
            [this](ui::PanelItem* item) { FormatSeasonItem(*item, def_.datesAsTyped); });

    // The latest seasons first.
    loadList();
    ui::GroupedList& grid = list_->list();
    const int start = grid.columnIndex(colStart());
    grid.setSortOrder(start, ui::SortOrder::Descending);
    grid.setCurrentColumn(start);
    ++loadingList_;
    list_->Update();
    list_->selectRowByKey(window_->selectedKey());
    --loadingList_;

    if (session_.statusBar)
        session_.statusBar->countOpenModule(true);
    showState();
}

SeasonsForm::~SeasonsForm() {
    // The frame and its views read the sheet and the panel, which go before QWidget's children.
    delete frame_;
    frame_ = nullptr;
    window_.reset();
    if (session_.statusBar)
        session_.statusBar->countOpenModule(false);
}

void SeasonsForm::onQuery() {
    window_->onQuery();
    loadList();
}

void SeasonsForm::loadList() {
    ui::ListData data({ui::ListColumn::date(colStart()), ui::ListColumn::date(colEnd()),
                       ui::ListColumn::integer(colYear(), ui::ListTotal::None),
                       ui::ListColumn::text(colSeason())});
    for (const SeasonRow& r : window_->rows()) {
        const int row = data.appendRow(r.enr);
        if (r.start.isValid())
            data.setDate(row, 0, r.start);
        if (r.end.isValid())
            data.setDate(row, 1, r.end);
        data.setValue(row, 2, r.year);
        data.setText(row, 3, r.season);
    }
    const qint64 key = window_->selectedKey();
    ++loadingList_;
    list_->setData(std::move(data));
    list_->selectRowByKey(key);
    --loadingList_;
    window_->select(list_->list().rowKey(list_->list().currentRow()));
}

void SeasonsForm::onMenuAction(const QString& command) {
    if (ctx_.services.status)
        ctx_.services.status->showStatusMessage();
    // The text being typed reaches its item first. A save stops on a text that does not read
    // (the field keeps the focus with its message); a cancel drops such a text.
    if (command == QLatin1String("ID_Enregistrer") && !sheetView_->commitEdit())
        return;
    if (command == QLatin1String("ID_Annuler"))
        sheetView_->commitEdit(true);
    const bool quitting = session_.quitInProgress && *session_.quitInProgress;
    const bool wasDirty = window_->isDirty();
    const int wasTab = window_->tab();
    window_->HandleSeasonsCommand(command, quitting);

    bool quitGoesOn = false;
    if (quitting && command == QLatin1String("ID_Annuler")) {
        // Only a cancel that ended the edit by itself (clean sheet, or the countdown's No) lets
        // the quit go on; any answer of the user keeps the program open.
        quitGoesOn = window_->mode().isEmpty() && (!wasDirty || window_->quitMustGoOn());
        if (!quitGoesOn)
            *session_.quitInProgress = false;
    }
    loadList();
    showState();
    if (wasTab == 1 && window_->tab() == 2)
        ui::focusSheetItem(panel_, kStart);
    if (quitGoesOn)
        emit quitContinues();
}

void SeasonsForm::showState() {
    if (!window_->isDirty())
        modifiedMark_ = false;
    sheet_.setMode(ui::FormMode(window_->tab()));
    if (window_->tab() == 1)
        list_->FlexGrid()->setFocus(Qt::OtherFocusReason);
    onMenuRefresh();
}

void SeasonsForm::onMenuRefresh() {
    if (!session_.band)
        return;
    ui::FormCommandState state;
    state.mode = sheet_.mode();
    state.listRows = int(window_->rows().size());
    state.withheld = {QString::fromUtf8("ID_Aperçu")};
    state.currentCommand = window_->mode();
    state.offerDuplicate = true;
    state.modified = window_->isDirty();
    state.readOnlyUser = session_.readOnlyUser;
    state.gestionFound = session_.gestionFound;
    ui::setCommandMode(*session_.band, state);
    if (state.mode == ui::SheetMode && window_->isDirty())
        session_.band->enableItems({QStringLiteral("ID_Enregistrer")}, true);
}

void SeasonsForm::itemChanged() {
    const bool was = window_->isDirty();
    window_->itemChanged();
    if (!was && window_->isDirty() && session_.band)
        ui::markModified(*session_.band, modifiedMark_);
}

void SeasonsForm::userTabChanged() {
    // The tabs follow the commands: a tab clicked by the user goes back to the window's own.
    if (sheet_.mode() == window_->tab())
        return;
    QMetaObject::invokeMethod(
        this, [this] { sheet_.setMode(ui::FormMode(window_->tab())); }, Qt::QueuedConnection);
}

}  // namespace qm::activity
