#include "ui/widgets/list_view/vs_flex_group.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/services/user_settings.h"
#include "core/text.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/list_view/group_bar.h"
#include "ui/widgets/list_view/list_cell_delegate.h"
#include "ui/widgets/list_view/list_grid.h"

namespace qm::ui {

namespace {

// Rows measured to size a column: the first screens and the totals line. Enough to size a list
// of any length without reading every record.
constexpr int kSampledRows = 400;

// Colours as the settings store them: red in the low byte, blue in the high one.
std::optional<QColor> storedColour(const QString& text) {
    const qint64 value = qRound64(core::leadingNumber(text));
    if (value < 0 || value > 0xFFFFFF)
        return std::nullopt;  // a system colour index, not a colour
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

}  // namespace

std::optional<SelectionColours> readSelectionColours(const core::UserSettings& settings) {
    const QString section = QStringLiteral("Personnalisation/Ergonomie");
    const QString back = settings.value(section, QStringLiteral("BackColorSel"));
    if (back.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QColor> background = storedColour(back);
    const std::optional<QColor> text =
        storedColour(settings.value(section, QStringLiteral("ForeColorSel")));
    if (!background)
        return std::nullopt;
    return SelectionColours{*background, text.value_or(QColor(Qt::black))};
}

VsFlexGroup::VsFlexGroup(QWidget* parent)
    : QWidget(parent), commands_(list_, &relay_), model_(new ListTableModel(list_, this)) {
    list_.setSortCallback([this](int position) {
        if (traits_.sortCallback && sortHandler_)
            sortHandler_(position);
    });

    grid_ = new ListGrid(*this);
    delegate_ = new ListCellDelegate(grid_);
    grid_->setModel(model_);
    grid_->setItemDelegate(delegate_);
    QHeaderView* header = grid_->horizontalHeader();
    header->setFixedHeight(std::max(twips(350), header->sizeHint().height()));
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);

    bar_ = new GroupBar(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(grid_, 1);
    bar_->relayout();
}

VsFlexGroup::~VsFlexGroup() {
    // The children read the list, which goes before QWidget deletes them.
    list_.setSortCallback({});
    delete grid_;
    delete bar_;
    delete model_;
}

QTableView* VsFlexGroup::FlexGrid() const {
    return grid_;
}

QLabel* VsFlexGroup::Label() const {
    return bar_->hint();
}

int VsFlexGroup::twips(int value) const {
    return qRound(value * logicalDpiY() / 1440.0);
}

// ----- the host

void VsFlexGroup::setHostName(const QString& formName) {
    hostName_ = formName;
    traits_ = listHostTraits(formName);
    list_.setHideCountWhenUngrouped(!traits_.showsKeyAndCount);
    list_.setCountLineSuppressed(traits_.noCountLine);
}

// The commands keep one host for their life; the relay lets the host be set after them.
void VsFlexGroup::HostRelay::onMenuAction(const QString& command) {
    if (host)
        host->onMenuAction(command);
}

bool VsFlexGroup::HostRelay::onListDoubleClick() {
    return host && host->onListDoubleClick();
}

void VsFlexGroup::HostRelay::completePick(const AskingSheet& sheet, const PickedRow& row) {
    if (host)
        host->completePick(sheet, row);
}

void VsFlexGroup::applySelectionColours(const core::UserSettings& settings) {
    const std::optional<SelectionColours> colours = readSelectionColours(settings);
    if (!colours)
        return;
    QPalette palette = grid_->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, colours->background);
        palette.setColor(group, QPalette::HighlightedText, colours->text);
    }
    grid_->setPalette(palette);
}

void VsFlexGroup::setColumnLook(const QString& key, const ColumnLook& look) {
    model_->setColumnLook(key, look);
}

// ----- members

void VsFlexGroup::onDeleteGroup() {
    list_.deleteGroups();
    showList(true);
}

void VsFlexGroup::Update() {
    regroupAndShow();
}

void VsFlexGroup::setData(ListData data) {
    list_.setData(std::move(data));
    showList(true);
}

void VsFlexGroup::selectRowByKey(qint64 key) {
    list_.selectRowByKey(key);
    revealCurrentRow();
}

void VsFlexGroup::appendBlankRow() {
    ListData rows = list_.data();
    const int blank = rows.appendRow(0);
    setData(std::move(rows));
    for (int r = 0; r < list_.displayRowCount(); ++r)
        if (list_.dataRow(r) == blank) {
            list_.setCurrentRow(r);
            break;
        }
    revealCurrentRow();
}

void VsFlexGroup::removeBlankRows() {
    const ListData& data = list_.data();
    std::vector<int> kept;
    for (int r = 0; r < data.rowCount(); ++r)
        if (data.key(r) != 0)
            kept.push_back(r);
    if (int(kept.size()) == data.rowCount())
        return;
    ListData rows = data;
    rows.keepRows(kept);
    setData(std::move(rows));
}

void VsFlexGroup::revealCurrentRow() {
    ++syncing_;
    showCurrentRow();
    const int row = model_->tableRow(list_.currentRow());
    if (row >= 0)
        grid_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
    --syncing_;
    reportCounts();
    emit currentRowChanged(list_.currentRow());
}

void VsFlexGroup::refresh() {
    showList(true);
}

// ----- group bar and header

bool VsFlexGroup::dropHeaderOnBar(int section, int left) {
    const int column = model_->columnAt(section);
    if (column < 0)
        return false;
    const QString caption = list_.data().column(column).key;
    if (!list_.addLevel(caption, bar_->levelForLeft(left))) {
        QApplication::beep();
        return false;
    }
    regroupAndShow();
    return true;
}

void VsFlexGroup::clickHeader(int section) {
    const int column = model_->columnAt(section);
    if (column < 0)
        return;
    list_.clickHeader(column);
    showList(true);
}

void VsFlexGroup::dropHeaderOnColumn(int section, int targetSection) {
    const int column = model_->columnAt(section);
    if (column < 0 || targetSection < 0 || targetSection >= list_.columnCount())
        return;
    if (section == targetSection) {
        clickHeader(section);
        return;
    }
    list_.dropHeaderOnColumn(column, targetSection);
    showList(true);
}

void VsFlexGroup::clickGroupButton(int level) {
    if (level < 0 || level >= list_.levelCount())
        return;
    list_.clickGroupButton(level);
    showList(true);
}

void VsFlexGroup::dropGroupButtonOnBar(int level, int left) {
    if (level < 0 || level >= list_.levelCount())
        return;
    list_.moveLevel(level, bar_->levelForLeft(left, level));
    regroupAndShow();
}

void VsFlexGroup::dropGroupButtonOnColumn(int level, int targetSection) {
    if (level < 0 || level >= list_.levelCount())
        return;
    list_.dropLevelOnColumn(level, targetSection);
    showList(true);
}

void VsFlexGroup::setOutlineDepth(int depth) {
    list_.setOutlineDepth(depth);
    showList(false);
}

void VsFlexGroup::toggleGroup(int group) {
    if (group < 0 || size_t(group) >= list_.groups().size())
        return;
    list_.setGroupExpanded(group, !list_.isGroupExpanded(group));
    showList(false);
}

// ----- showing the list

void VsFlexGroup::regroupAndShow() {
    list_.regroup();
    showList(true);
}

void VsFlexGroup::showList(bool resize) {
    ++syncing_;
    model_->reload();
    applyColumns();
    if (resize)
        sizeColumns();
    sizeRows();
    bar_->relayout();
    showCurrentRow();
    --syncing_;
    reportCounts();
    emit currentRowChanged(list_.currentRow());
}

void VsFlexGroup::applyColumns() {
    for (int section = 0; section < list_.columnCount(); ++section)
        grid_->setColumnHidden(section, !list_.isColumnShown(list_.columnAt(section)));
    QHeaderView* header = grid_->horizontalHeader();
    const int column = list_.currentColumn();
    const SortOrder order =
        column >= 0 && column < list_.columnCount() ? list_.sortOrder(column) : SortOrder::None;
    if (order == SortOrder::None || !list_.isColumnShown(column))
        header->setSortIndicator(-1, Qt::AscendingOrder);
    else
        header->setSortIndicator(list_.positionOf(column), order == SortOrder::Descending
                                                               ? Qt::DescendingOrder
                                                               : Qt::AscendingOrder);
}

void VsFlexGroup::sizeColumns() {
    QFont boldFont = grid_->font();
    boldFont.setBold(true);
    const QFontMetrics plain(grid_->font());
    const QFontMetrics bold(boldFont);
    const QFontMetrics headerMetrics(grid_->horizontalHeader()->font());
    const int rows = model_->rowCount();
    std::vector<int> sample;
    for (int r = 0; r < std::min(rows, kSampledRows); ++r) sample.push_back(r);
    if (rows > kSampledRows)
        sample.push_back(rows - 1);

    for (int section = 0; section < list_.columnCount(); ++section) {
        if (grid_->isColumnHidden(section))
            continue;
        const ListColumn& column = list_.data().column(list_.columnAt(section));
        if (column.type == ListColumnType::Image) {
            grid_->setColumnWidth(section,
                                  twips(column.imageKind == ImageKind::Photo ? 2000 : 1200));
            continue;
        }
        const bool barcodes = column.type == ListColumnType::Barcode && list_.barcodeFontReady();
        // Room for the header's sort mark.
        int width = headerMetrics.horizontalAdvance(column.key) + 20;
        for (int r : sample) {
            const QModelIndex index = model_->index(r, section);
            const auto kind = DisplayRow::Kind(index.data(ListTableModel::KindRole).toInt());
            if (barcodes && kind == DisplayRow::Kind::Data) {
                // Code 39: sixteen modules a character, with the start and stop characters.
                const QString code = index.data(ListTableModel::BarcodeRole).toString();
                if (!code.isEmpty())
                    width = std::max(width, (int(code.size()) + 2) * 16 + 12);
                continue;
            }
            const QString text = index.data().toString();
            int w = (kind == DisplayRow::Kind::Data ? plain : bold).horizontalAdvance(text);
            if (index.data(ListTableModel::CaptionColumnRole).toBool())
                w += (index.data(ListTableModel::LevelRole).toInt() + 1) *
                         ListCellDelegate::indentation() +
                     6;
            width = std::max(width, w);
        }
        grid_->setColumnWidth(section, width + twips(250));
    }
}

void VsFlexGroup::sizeRows() {
    bool pictures = false;
    bool barcodes = false;
    for (int c = 0; c < list_.columnCount(); ++c) {
        if (!list_.isColumnShown(c))
            continue;
        const ListColumnType type = list_.data().column(c).type;
        pictures = pictures || type == ListColumnType::Image;
        barcodes = barcodes || (type == ListColumnType::Barcode && list_.barcodeFontReady());
    }
    if (!pictures && !barcodes)
        return;
    const int barcodeColumn = list_.columnIndex(QString::fromUtf16(kBarcodeColumnKey));
    const int normal = grid_->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < model_->rowCount(); ++r) {
        const int row = model_->displayRow(r);
        if (!list_.isDataRow(row))
            continue;
        int height = pictures ? list_.pictureRowHeight(row) : 0;
        if (barcodes && barcodeColumn >= 0 && list_.isColumnShown(barcodeColumn) &&
            !list_.cellText(row, barcodeColumn).trimmed().isEmpty())
            height = std::max(height, 1155);
        const int pixels = twips(height);
        if (pixels > normal)
            grid_->setRowHeight(r, pixels);
    }
}

void VsFlexGroup::showCurrentRow() {
    QItemSelectionModel* selection = grid_->selectionModel();
    const int current = list_.currentRow();
    int row = model_->tableRow(current);
    if (row < 0 && current >= 0) {
        // Folded away: its closed heading becomes current.
        row = model_->tableRowAtOrBefore(current);
        if (row >= 0)
            list_.setCurrentRow(model_->displayRow(row));
    }
    if (row < 0) {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    int section = 0;
    while (section < list_.columnCount() - 1 && grid_->isColumnHidden(section)) ++section;
    const QModelIndex index = model_->index(row, section);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void VsFlexGroup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The page that shows this list again shows its counts again.
    reportCounts();
}

void VsFlexGroup::reportCounts() {
    if (!statusBar_)
        return;
    // The lines of records and headings, with the header row; the totals line is not one.
    int lines = list_.displayRowCount();
    if (lines > 0 && list_.displayRow(lines - 1).kind == DisplayRow::Kind::Total)
        --lines;
    ListCounts counts;
    counts.rows = lines + 1;
    counts.currentRow = qMin(list_.currentRow() + 1, lines);
    counts.records = list_.recordCount();
    statusBar_->showRecordCount(&counts);
}

// ----- from the grid

void VsFlexGroup::gridCurrentChanged(int tableRow) {
    if (syncing_)
        return;
    const int row = model_->displayRow(tableRow);
    if (row < 0)
        return;
    list_.setCurrentRow(row);
    gridSelectionChanged();
    reportCounts();
    emit currentRowChanged(row);
}

void VsFlexGroup::gridSelectionChanged() {
    if (syncing_)
        return;
    list_.clearSelection();
    const QItemSelection selection = grid_->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        for (int r = range.top(); r <= range.bottom(); ++r)
            list_.setRowSelected(model_->displayRow(r), true);
}

void VsFlexGroup::gridDoubleClicked(int tableRow) {
    const int row = model_->displayRow(tableRow);
    if (row < 0)
        return;
    const DisplayRow& line = list_.displayRow(row);
    // A heading has no record to open: it folds, unless a pick waits for a record.
    if (line.kind == DisplayRow::Kind::Group && commands_.pendingPick().isEmpty()) {
        toggleGroup(line.index);
        return;
    }
    commands_.doubleClick();
}

void VsFlexGroup::gridKeyDown(int& keyCode, bool shift) {
    commands_.keyDown(keyCode, shift);
}

void VsFlexGroup::gridRightClicked(const QPoint& globalPos) {
    if (traits_.popupMenu && list_.displayRowCount() >= 1)
        emit popupRequested(globalPos);
}

}  // namespace qm::ui
