#include "activity/windows/activity_list_window.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QTableView>
#include <QUrl>

#include "activity/activity_context.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "core/services/user_settings.h"
#include "data/connection.h"
#include "data/query.h"
#include "output/excel_export.h"
#include "output/file_dialogs.h"
#include "output/list_printing.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/list_printable.h"
#include "ui/model/loader/grid_loader.h"
#include "ui/model/panel/panel.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::activity {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kMinimumRowTwips = 255;

}  // namespace

ActivityListWindow::ActivityListWindow(ActivityContext& ctx,
                                       const framework::SheetDescriptor& sheet,
                                       const ListBars& bars, ActivityListForm& form,
                                       ui::ActivityListState& state,
                                       std::function<output::FileChooser*()> files, QObject* parent)
    : QObject(parent),
      ctx_(ctx),
      sheet_(sheet),
      bars_(bars),
      form_(form),
      state_(state),
      files_(std::move(files)) {}

void ActivityListWindow::wire(ui::FormFrame& frame, ui::VsFlexGroup& list,
                              ui::PreviewView& preview) {
    frame_ = &frame;
    list_ = &list;
    preview_ = &preview;
    captions_ = framework::readMemberCaptions(ctx_.conn);
    columns_ = framework::registrationListColumns(ctx_.conn.dialect(), sheet_, captions_, false);
    entries_.clear();
    for (const framework::ListColumnDef& c : columns_) entries_.append(c.entry);

    // The user's choice of columns, kept per list under the window's caption.
    core::UserSettings* settings = ctx_.services.settings;
    const QString key = form_.registryKey;
    framework::buildColumnChooser(*bars_[0], columns_, framework::listChooserGroups(sheet_),
                                  [settings, key](const QString& caption) {
                                      return settings ? settings->value(key, caption) : QString();
                                  });

    form_.columns = &entries_;
    form_.rowHeights = &rowHeights_;
    form_.detailToggle = sheet_.listDetail.key;
    form_.detailColumns = sheet_.listDetail.columns;
    form_.layout = [this] { layoutBars(); };
    form_.printList = [this](bool) { printList(); };
    form_.exportExcel = [this] { exportExcel(); };
    form_.readRowHeights = [this] { readRowHeights(); };
    form_.rowHeightsChanged = [this] { applyRowHeights(); };

    // A typed date queries the list again.
    for (int i = 0; i < 5; ++i)
        connect(bars_[size_t(i)], &ui::Panel::valueChanged, this,
                [this](ui::PanelItem* item, ui::Origin origin) {
                    if (origin == ui::Origin::User && item &&
                        item->key().toLower().contains(QLatin1String("date")) && form_.sheet &&
                        !state_.bBusy)
                        form_.sheet->onMenuAction(QStringLiteral("ID_Actualiser"));
                });
    connect(bars_[3], &ui::Panel::buttonPressed, this, [this](ui::PanelItem* item) {
        output::FileChooser* files = files_ ? files_() : nullptr;
        if (!files || item->key() != QLatin1String("xls"))
            return;
        const QString path = files->choose(output::excelFileRequest(ctx_.conn.target().location()));
        if (!path.isEmpty())
            bars_[3]->setValue(QStringLiteral("xls"), path, ui::Origin::User);
    });
}

bool ActivityListWindow::detailShown() const {
    return !sheet_.listDetail.key.isEmpty() && bars_[0]->isChecked(sheet_.listDetail.key);
}

void ActivityListWindow::load(qint64 currentKey) {
    if (!list_)
        return;
    const bool detail = detailShown();
    // The detail columns are shown exactly while their rows are listed.
    if (!sheet_.listDetail.key.isEmpty())
        for (const QString& column : sheet_.listDetail.columns)
            if (ui::PanelItem* entry = bars_[0]->item(column))
                entry->setChecked(detail);
    columns_ = framework::registrationListColumns(ctx_.conn.dialect(), sheet_, captions_, detail);
    entries_.clear();
    for (const framework::ListColumnDef& c : columns_) entries_.append(c.entry);
    framework::RegistrationListFilters filters =
        readListFilters(bars_, state_, columns_, ctx_.today());
    filters.detail = detail;
    const ui::GridLoadRequest request = framework::buildRegistrationList(
        ctx_.conn.dialect(), sheet_, filters, framework::uncheckedColumns(*bars_[0], columns_),
        captions_);
    ui::GridLoadResult result =
        ui::loadGridFromQuery(ctx_.conn, request, ctx_.services.macros, ctx_.services.message);
    ui::GroupedList& grid = list_->list();
    const int current = std::max(grid.currentColumn(), 0);
    list_->setData(std::move(result.data));
    showListColumns(grid, *bars_[0], sheet_, detail);
    list_->Update();
    grid.setCurrentColumn(current);
    list_->selectRowByKey(currentKey);
}

bool ActivityListWindow::participants() {
    if (!list_ || !preview_)
        return false;
    const qint64 key = list_->list().firstSelectedKey();
    if (key == 0 || !sheet_.hasFormula)
        return false;
    core::StatusService* status = ctx_.services.status;
    if (status)
        status->showProgress(0, QString::fromUtf8("Aperçu en cours"));
    // The show is the registration's own, by its key: two shows of one label stay apart.
    qint64 formula = 0;
    {
        data::Query q = ctx_.conn.query(
            QStringLiteral("SELECT %1 FROM ACTIVITES WHERE Enr = ?").arg(sheet_.formula.column),
            {key});
        if (q.next())
            formula = q.value(0).toLongLong();
    }
    const framework::ParticipantsList list =
        framework::buildParticipantsList(ctx_.conn, sheet_, formula);
    if (list.found) {
        output::Document doc = participantsListDocument(list);
        output::applyPageFrame(doc, output::FrameSettings{});
        preview_->setDocument(std::move(doc));
    }
    if (status)
        status->showStatusMessage();
    return true;
}

void ActivityListWindow::refreshBars() {
    if (ui::PanelItem* button = bars_[0]->item(QStringLiteral("Participants")))
        button->setVisible(participantsOffered(*bars_[0], sheet_));
}

void ActivityListWindow::layoutBars() {
    if (!frame_)
        return;
    for (int i = 2; i <= 4; ++i) frame_->setSideBarTag(i, bars_[size_t(i)]->tag().toString());
}

void ActivityListWindow::printList() {
    if (!list_ || !preview_)
        return;
    const ui::PrintableList printable = ui::printableList(list_->list());
    auto grid = std::make_shared<const output::PrintableGrid>(output::toPrintableGrid(printable));
    std::unique_ptr<output::Document> doc =
        output::printRegistrationList(grid, listReportFilters(bars_, state_, sheet_.caption),
                                      output::FrameSettings{}, ctx_.services.status);
    if (!doc)
        return;
    preview_->setDocument(std::move(*doc));
    if (form_.sheet)
        form_.sheet->setMode(ui::PreviewMode);
}

void ActivityListWindow::exportExcel() {
    if (!list_ || !ctx_.services.message)
        return;
    const QString path = bars_[3]->text(QStringLiteral("xls"));
    ui::GroupedList& grid = list_->list();
    if (path.isEmpty() || grid.recordCount() == 0)
        return;
    const bool withoutTotals =
        bars_[3]->isChecked(QStringLiteral("sans_totalisation")) && grid.displayRowCount() >= 2;
    const output::ExcelExportResult result = output::exportGridToExcel(
        output::toPrintableGrid(ui::printableList(grid)), path, withoutTotals,
        *ctx_.services.message, output::ExcelExportCaller::ActivitySheet);
    if (result.openRequested)
        QDesktopServices::openUrl(QUrl::fromLocalFile(result.path));
}

void ActivityListWindow::readRowHeights() {
    rowHeights_.heights.clear();
    rowHeights_.minimum = kMinimumRowTwips;
    rowHeights_.maximum = 0;
    if (!list_)
        return;
    const QHeaderView* rows = list_->FlexGrid()->verticalHeader();
    for (int r = 0; r < list_->list().displayRowCount(); ++r)
        rowHeights_.heights.push_back(rows->sectionSize(r) * kTwipsPerPixel);
}

void ActivityListWindow::applyRowHeights() {
    if (!list_)
        return;
    QTableView* grid = list_->FlexGrid();
    grid->setUpdatesEnabled(false);
    for (size_t r = 0; r < rowHeights_.heights.size(); ++r)
        grid->setRowHeight(int(r), rowHeights_.heights[r] / kTwipsPerPixel);
    grid->setUpdatesEnabled(true);
}

}  // namespace qm::activity
