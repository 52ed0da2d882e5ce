#include "activities/ticketing/windows/ticketing_settings_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "activities/ticketing/ticketing_rules.h"
#include "activity/windows/band_title.h"
#include "core/french_format.h"
#include "core/services/clock.h"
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

namespace qm::activities::ticketing {

namespace {

constexpr int kClosePage = 4500;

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
    : QWidget(parent), env_(env), sheet_(*this) {
    form_ =
        std::make_unique<TicketingSettingsForm>(*env_.conn, env_.services, ticketingSheet().code);
    const QString caption = form_->caption();
    setObjectName(QStringLiteral("frmBilletterieParam"));
    setWindowTitle(caption);
    sheet_.setCaption(caption);
    sheet_.setNavigatorId(navigatorId);
    form_->setReadOnlyUser(env_.session.readOnlyUser);
    form_->setQuitFlag(env_.session.quitInProgress);

    frame_ = new ui::FormFrame(sheet_, this);

    // The list's side bar: the close item, the caption and the filter.
    auto* listBar = new QWidget;
    auto* listBarLayout = new QHBoxLayout(listBar);
    listBarLayout->setContentsMargins(0, 0, 0, 0);
    auto* close = ui::makeCloseItem();
    close->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
    connect(close, &QToolButton::clicked, this, [this] { sheet_.requestUnload(kClosePage); });
    listBarLayout->addWidget(close);
    listBarLayout->addWidget(new activity::BandTitle(caption), 1);
    current_ = new QRadioButton(QStringLiteral("En cours"));
    all_ = new QRadioButton(QStringLiteral("Toutes"));
    listBarLayout->addWidget(current_);
    listBarLayout->addWidget(all_);
    frame_->addSideBar(listBar);

    list_ = new ui::VsFlexGroup;
    list_->setHostName(objectName());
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

    // The sheet: its toolbar, the establishment, and the shows or the tariff of one show.
    auto* sheetPage = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheetPage);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    auto* toolbar = new QWidget;
    auto* toolLayout = new QHBoxLayout(toolbar);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    sheetTitle_ = new activity::BandTitle(caption);
    toolLayout->addWidget(sheetTitle_, 1);
    duplicateLine_ = new QToolButton;
    duplicateLine_->setText(QStringLiteral(" Dupliquer un spectacle"));
    duplicateLine_->setAutoRaise(true);
    connect(duplicateLine_, &QToolButton::clicked, this, [this] {
        form_->duplicateLine();
        lines_->setFocus(Qt::OtherFocusReason);
    });
    toolLayout->addWidget(duplicateLine_);
    for (const auto& [key, text] :
         {std::pair{"Replier", "Tout replier"}, std::pair{"Déplier", "Tout déplier"}}) {
        auto* button = new QToolButton;
        button->setText(QString::fromUtf8(text));
        button->setAutoRaise(true);
        const QString k = QString::fromUtf8(key);
        connect(button, &QToolButton::clicked, this, [this, k] {
            for (ui::PanelItem* item : form_->product().items())
                if (item->itemType() == ui::ItemType::Group)
                    item->setExpanded(k == QString::fromUtf8("Déplier"));
        });
        toolLayout->addWidget(button);
    }
    action_ = new QLabel;
    toolLayout->addWidget(action_);
    sheetLayout->addWidget(toolbar);
    frame_->setSheetView(sheetPage);

    preview_ = new ui::PreviewView;
    frame_->setPreviewView(preview_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    SettingsView view;
    view.showTab = [this](int tab) { showTab(tab); };
    view.showLinesTab = [this](int tab) {
        if (linesTabs_)
            linesTabs_->setCurrentIndex(tab - 1);
        if (tab == 2 && tariffView_) {
            tariffView_->setFocus(Qt::OtherFocusReason);
            ui::focusSheetItem(form_->tariff(), QStringLiteral("BILLETTERIE_place_maxi"));
        } else if (lines_) {
            lines_->setFocus(Qt::OtherFocusReason);
        }
    };
    view.focusItem = [this](const QString& key) {
        if (!key.isEmpty())
            ui::focusSheetItem(form_->product(), key);
    };
    view.focusSheet = [this] { productView_->setFocus(Qt::OtherFocusReason); };
    view.refreshCommands = [this] { onMenuRefresh(); };
    view.listReloaded = [this] { showList(); };
    view.linesChanged = [this] { fillLines(); };
    view.commitPendingEdit = [this] {
        productView_->commitEdit(true);
        tariffView_->commitEdit(true);
        lines_->commitEditing();
    };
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

    // The panels and the grid exist before the form fills them.
    productView_ = new ui::PanelView(&form_->product(), ui::PanelView::ViewStyle::Record);
    sheetLayout->addWidget(productView_, 2);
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
    sheetLayout->addWidget(linesTabs_, 3);
    connect(lines_, &QTableWidget::cellChanged, this, &TicketingSettingsWindow::cellEdited);
    connect(lines_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!fillingLines_)
            form_->setCurrentLine(row);
    });

    form_->start();
    ui::applySheetStyle(form_->product());
    ui::applySheetStyle(form_->tariff());
    connect(&form_->product(), &ui::Panel::valueChanged, this,
            [this](ui::PanelItem* item, ui::Origin) {
                if (item->key() == QLatin1String("BILLETTERIE_etablissement"))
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

    // The latest establishments first, then as the user sorts.
    ui::GroupedList& grid = list_->list();
    grid.setSortOrder(1, ui::SortOrder::Descending);
    grid.setCurrentColumn(1);
    showList();

    if (env_.session.statusBar)
        env_.session.statusBar->countOpenModule(true);
    showTab(1);
}

TicketingSettingsWindow::~TicketingSettingsWindow() {
    // The frame and its views read the form's panels, which go before QWidget's children.
    delete frame_;
    frame_ = nullptr;
    form_.reset();
    if (env_.session.statusBar)
        env_.session.statusBar->countOpenModule(false);
}

void TicketingSettingsWindow::showList() {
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

void TicketingSettingsWindow::captionChanged() {
    const QString name = form_->product().text(QStringLiteral("BILLETTERIE_etablissement"));
    sheetTitle_->setCaption(name.isEmpty() ? form_->caption() : name);
}

void TicketingSettingsWindow::onMenuAction(const QString& command) {
    // The text being typed reaches its item first. A save stops on a text that does not read
    // (the field keeps the focus with its message); a cancel drops such a text.
    if (command == QLatin1String("ID_Enregistrer") &&
        (!productView_->commitEdit() || !tariffView_->commitEdit()))
        return;
    if (command == QLatin1String("ID_Annuler")) {
        productView_->commitEdit(true);
        tariffView_->commitEdit(true);
    }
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

void TicketingSettingsWindow::showTab(int tab) {
    sheet_.setMode(ui::FormMode(tab));
    if (tab == 1 && list_)
        list_->FlexGrid()->setFocus(Qt::OtherFocusReason);
    if (tab == 1 && list_)
        list_->removeBlankRows();
}

void TicketingSettingsWindow::onMenuRefresh() {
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
    if (state.mode == ui::SheetMode) {
        ui::updateRecordNavigation(band, form_->linesTab(), 2);
        const bool canSave = form_->linesTab() == 1 && form_->isModified() &&
                             form_->mode() != QLatin1String("ID_Visualiser");
        if (canSave || form_->linesTab() == 2)
            band.enableItems({QStringLiteral("ID_Enregistrer")}, canSave);
    }
}

void TicketingSettingsWindow::previewList() {
    output::ListPrintSettings settings;
    if (env_.session.band)
        settings.orientation = env_.session.band->state(QStringLiteral("orPortrait")).checked
                                   ? QPageLayout::Portrait
                                   : QPageLayout::Landscape;
    const QDate today = env_.services.clock ? env_.services.clock->today() : QDate::currentDate();
    settings.title = QStringLiteral("Billetterie au ") +
                     core::frenchLocale().toString(today, QStringLiteral("ddd dd MMM yyyy")) +
                     QStringLiteral("\n\n");
    std::unique_ptr<output::Document> document = output::printList(
        ui::printableList(list_->list()), form_->caption(), output::FrameSettings{}, settings);
    if (document)
        preview_->setDocument(std::move(*document));
}

activity::ActivityHostedWindow makeTicketingSettingsWindow(
    const activity::ActivityWindowEnvironment& env, int navigatorId, QWidget* parent) {
    auto* window = new TicketingSettingsWindow(env, navigatorId, parent);
    QObject::connect(window, &TicketingSettingsWindow::quitContinues, window,
                     [quit = env.quitContinues] {
                         if (quit)
                             quit();
                     });
    return {window, &window->sheet(), &window->form().product(), {}};
}

}  // namespace qm::activities::ticketing
