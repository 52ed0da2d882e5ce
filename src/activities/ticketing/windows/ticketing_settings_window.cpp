#include "activities/ticketing/windows/ticketing_settings_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "activities/ticketing/ticketing_rules.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/panel/sheet_items.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/panel_view/sheet_style.h"

namespace qm::activities::ticketing {

namespace {

// Twips to pixels at the screen's usual 15 twips a pixel.
int pixels(int twips) {
    return twips / 15;
}

// The genre cell: a list of the genres already given, and any other typed.
class GenreDelegate : public QStyledItemDelegate {
public:
    GenreDelegate(TicketingSettingsForm& form, QObject* parent)
        : QStyledItemDelegate(parent), form_(form) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(form_.genres());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    TicketingSettingsForm& form_;
};

}  // namespace

ShowLinesGrid::ShowLinesGrid(int columns, QWidget* parent) : QTableWidget(0, columns, parent) {}

bool ShowLinesGrid::isEditing() const {
    return state() == QAbstractItemView::EditingState;
}

void ShowLinesGrid::commitEditing() {
    // Leaving the cell hands the editor's text to the grid.
    if (!isEditing())
        return;
    const QModelIndex current = currentIndex();
    setCurrentIndex(QModelIndex());
    setCurrentIndex(current);
}

TicketingSettingsWindow::TicketingSettingsWindow(const activity::ActivityWindowEnvironment& env,
                                                 int navigatorId, QWidget* parent)
    : ProductSettingsWindow(
          env,
          std::make_unique<TicketingSettingsForm>(*env.conn, env.services, ticketingSheet().code),
          QStringLiteral("frmBilletterieParam"), navigatorId, parent),
      form_(static_cast<TicketingSettingsForm*>(&ProductSettingsWindow::form())) {
    duplicateLine_ = new QToolButton;
    duplicateLine_->setText(QStringLiteral(" Dupliquer un spectacle"));
    duplicateLine_->setAutoRaise(true);
    connect(duplicateLine_, &QToolButton::clicked, this, [this] {
        form_->duplicateLine();
        lines_->setFocus(Qt::OtherFocusReason);
    });
    sheetToolbar()->insertWidget(1, duplicateLine_);

    // Below the establishment, the shows or the tariff of one show.
    linesTabs_ = new QTabWidget;
    lines_ = new ShowLinesGrid(int(showColumns().size()));
    QStringList headers;
    for (const ShowColumn& c : showColumns()) headers << c.header;
    lines_->setHorizontalHeaderLabels(headers);
    lines_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < showColumns().size(); ++c) {
        lines_->setColumnWidth(c, pixels(showColumns()[c].width) + 8);
        if (showColumns()[c].kind == ShowColumn::Genre)
            lines_->setItemDelegateForColumn(c, new GenreDelegate(*form_, lines_));
    }
    lines_->setSelectionMode(QAbstractItemView::SingleSelection);
    lines_->installEventFilter(this);
    linesTabs_->addTab(lines_, QStringLiteral("Spectacles"));
    tariffView_ = new ui::PanelView(&form_->tariff(), ui::PanelView::ViewStyle::Record);
    linesTabs_->addTab(tariffView_, QStringLiteral("Tarifs"));
    // The tabs follow the commands "ID_Suivant" and "ID_Précédent".
    linesTabs_->tabBar()->setEnabled(false);
    sheetLayout()->setStretchFactor(productView(), 2);
    sheetLayout()->addWidget(linesTabs_, 3);
    ui::applySheetStyle(form_->tariff());
    connect(lines_, &QTableWidget::cellChanged, this, &TicketingSettingsWindow::cellEdited);
    connect(lines_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!fillingLines_)
            form_->setCurrentLine(row);
    });

    ShowLinesView view;
    view.showLinesTab = [this](int tab) {
        linesTabs_->setCurrentIndex(tab - 1);
        if (tab == 2) {
            tariffView_->setFocus(Qt::OtherFocusReason);
            ui::focusSheetItem(form_->tariff(), QStringLiteral("BILLETTERIE_place_maxi"));
        } else {
            lines_->setFocus(Qt::OtherFocusReason);
        }
    };
    view.linesChanged = [this] { fillLines(); };
    view.commitPendingEdit = [this] {
        tariffView_->commitEdit(true);
        lines_->commitEditing();
    };
    form_->setLinesView(std::move(view));
    fillLines();
}

TicketingSettingsWindow::~TicketingSettingsWindow() {
    // The grid goes with the frame, after this part of the window.
    lines_->removeEventFilter(this);
    disconnect(lines_, nullptr, this, nullptr);
}

void TicketingSettingsWindow::fillLines() {
    if (!lines_)
        return;
    ++fillingLines_;
    const QList<ShowColumn>& columns = showColumns();
    lines_->setRowCount(form_->lineCount());
    const bool editable = form_->editable();
    for (int r = 0; r < form_->lineCount(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            auto* cell = new QTableWidgetItem;
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (columns[c].kind == ShowColumn::Tick) {
                cell->setCheckState(form_->cellTicked(r, columns[c].column) ? Qt::Checked
                                                                            : Qt::Unchecked);
                if (editable)
                    flags |= Qt::ItemIsUserCheckable;
            } else {
                cell->setText(form_->cellText(r, columns[c].column));
                if (editable)
                    flags |= Qt::ItemIsEditable;
            }
            cell->setFlags(flags);
            lines_->setItem(r, c, cell);
        }
    if (form_->currentLine() >= 0)
        lines_->setCurrentCell(form_->currentLine(), qMax(0, lines_->currentColumn()));
    --fillingLines_;
}

void TicketingSettingsWindow::cellEdited(int row, int column) {
    if (fillingLines_ || column < 0 || column >= showColumns().size())
        return;
    const ShowColumn& c = showColumns()[column];
    QTableWidgetItem* cell = lines_->item(row, column);
    form_->setCurrentLine(row);
    if (c.kind == ShowColumn::Tick) {
        form_->setTick(row, c.column, cell->checkState() == Qt::Checked);
        return;
    }
    form_->setCell(row, c.column, cell->text());
    // The cell shows the entry as the form keeps it (a date in full, an unread one emptied).
    ++fillingLines_;
    cell->setText(form_->cellText(row, c.column));
    --fillingLines_;
}

bool TicketingSettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lines_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier &&
            !lines_->isEditing()) {
            form_->deleteLine(lines_->currentRow());
            lines_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TicketingSettingsWindow::onMenuAction(const QString& command) {
    // The tariff's text being typed reaches its item first, as the establishment's does.
    if (command == QLatin1String("ID_Enregistrer") && !tariffView_->commitEdit())
        return;
    if (command == QLatin1String("ID_Annuler"))
        tariffView_->commitEdit(true);
    ProductSettingsWindow::onMenuAction(command);
}

void TicketingSettingsWindow::onMenuRefresh() {
    ProductSettingsWindow::onMenuRefresh();
    ui::CommandBand* band = environment().session.band;
    if (!band || sheet().mode() != ui::SheetMode)
        return;
    // The lines step to the tariff panel and back; no save from the tariff panel.
    ui::updateRecordNavigation(*band, form_->linesTab(), 2);
    if (form_->linesTab() == 2)
        band->enableItems({QStringLiteral("ID_Enregistrer")}, false);
}

activity::ActivityHostedWindow makeTicketingSettingsWindow(
    const activity::ActivityWindowEnvironment& env, int navigatorId, QWidget* parent) {
    return activity::hostProductSettingsWindow(
        new TicketingSettingsWindow(env, navigatorId, parent), env);
}

}  // namespace qm::activities::ticketing
