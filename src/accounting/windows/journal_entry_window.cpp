#include "accounting/windows/journal_entry_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounting/files/account_history.h"
#include "accounting/files/accounting_context.h"
#include "accounting/windows/account_history_window.h"
#include "accounting/windows/accounting_widgets.h"
#include "activity/windows/band_title.h"
#include "core/services/message_service.h"
#include "core/services/navigator.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::accounting {

using Column = JournalMonthEntry::Column;
using core::Money;

namespace {

constexpr int kColumns = 8;  // Jour .. Echéance

QString money(Money m) {
    return m.isZero() ? QString() : m.toString(Money::Format::Standard);
}

const QColor kBlue(0, 0, 255);

}  // namespace

// A cell opens its editor as soon as it becomes current, so the keys the window acts on (Space
// that fills a cell, Tab on the last cell) reach the editor, not the grid: the editor hands them
// to the window first.
class LineCellDelegate : public QStyledItemDelegate {
public:
    LineCellDelegate(JournalEntryWindow& window, QObject* parent)
        : QStyledItemDelegate(parent), window_(window) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            bool commit = false;
            if (window_.editorKey(editor, static_cast<QKeyEvent*>(event), commit)) {
                if (commit)
                    emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    JournalEntryWindow& window_;
};

void JournalEntrySheet::onMenuAction(const QString& command, bool) {
    window_.onMenuAction(command);
}

void JournalEntrySheet::onMenuRefresh() {
    window_.onMenuRefresh();
}

void JournalEntrySheet::onQuery() {
    window_.queryList();
}

JournalEntryWindow::JournalEntryWindow(AccountingContext& context, core::Services services,
                                       activity::WindowSession session, QWidget* parent)
    : QWidget(parent),
      context_(context),
      services_(services),
      session_(session),
      entry_(context, services),
      sheet_(*this) {
    setObjectName(QStringLiteral("frmComptaSaisieEcritures"));
    setWindowTitle(entry_.caption());
    sheet_.setCaption(entry_.caption());
    sheet_.setNavigatorId(kNavigatorId);

    pages_ = new QStackedWidget;
    auto* listPage = new QWidget;
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(new activity::BandTitle(QStringLiteral("Ecritures")));
    months_ = new QTableWidget(0, 7);
    months_->setObjectName(QStringLiteral("journalMonths"));
    months_->setHorizontalHeaderLabels(
        {QString::fromUtf16(u"Mois et année"), QStringLiteral("Journal"),
         QString::fromUtf16(u"Intitulé"), QStringLiteral("Ecritures"),
         QString::fromUtf16(u"Mvts Débit"), QString::fromUtf16(u"Mvts Crédit"),
         QStringLiteral("Solde")});
    months_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    months_->setSelectionBehavior(QAbstractItemView::SelectRows);
    months_->verticalHeader()->hide();
    connect(months_, &QTableWidget::cellDoubleClicked, this,
            [this] { onMenuAction(QStringLiteral("ID_Saisie")); });
    listLayout->addWidget(months_, 1);
    pages_->addWidget(listPage);

    auto* entryPage = new QWidget;
    auto* entryLayout = new QVBoxLayout(entryPage);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->addWidget(new activity::BandTitle(QStringLiteral("Ecritures")));
    caption_ = new QLabel;
    caption_->setAlignment(Qt::AlignCenter);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    entryLayout->addWidget(caption_);
    grid_ = new QTableWidget(0, kColumns);
    grid_->setObjectName(QStringLiteral("entryLines"));
    QStringList headers;
    for (int c = 0; c < kColumns; ++c) headers << JournalMonthEntry::columnKey(Column(c));
    grid_->setHorizontalHeaderLabels(headers);
    grid_->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    grid_->installEventFilter(this);
    grid_->setItemDelegate(new LineCellDelegate(*this, grid_));
    connect(grid_, &QTableWidget::cellChanged, this, &JournalEntryWindow::cellEdited);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { showTotals(); });
    entryLayout->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    totals_ = new QLabel;
    totals_->setObjectName(QStringLiteral("totals"));
    totals_->setFont(bold);
    account_ = new QLabel;
    account_->setFont(bold);
    bottom->addWidget(totals_);
    bottom->addWidget(account_, 1);
    entryLayout->addLayout(bottom);
    pages_->addWidget(entryPage);
    preview_ = new ui::PreviewView;
    pages_->addWidget(preview_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    entry_.setQuestion(30, session_.quitInProgress);
    // Unsaved lines are asked about before another exercice is chosen; "Annuler" keeps them and
    // the exercice in force.
    context_.addLeaveGuard(this, [this] { return entry_.confirmLeave(); });
    // Another exercice: this window shows none of the previous one's lines.
    connect(&context_, &AccountingContext::exerciceChanged, this, [this] {
        entry_.close();
        sheet_.requestUnload(7100);
    });
    queryList();
    if (session_.statusBar)
        session_.statusBar->countOpenModule(true);
    showTab(1);
}

JournalEntryWindow::~JournalEntryWindow() {
    if (session_.statusBar)
        session_.statusBar->countOpenModule(false);
}

void JournalEntryWindow::queryList() {
    const int current = months_->currentRow();
    rows_ = journalMonthList(context_);
    months_->setRowCount(int(rows_.size()));
    const QLocale french(QLocale::French, QLocale::France);
    for (int r = 0; r < rows_.size(); ++r) {
        const JournalMonthRow& m = rows_[r];
        const QStringList cells{
            french.toString(m.month, QStringLiteral("MMM yyyy")),
            m.journal,
            m.label,
            m.lines ? french.toString(m.lines) : QString(),
            m.lines ? m.debit.toString(Money::Format::Standard) : QString(),
            m.lines ? m.credit.toString(Money::Format::Standard) : QString(),
            m.lines ? (m.debit - m.credit).toString(Money::Format::Standard) : QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            months_->setItem(r, c, item);
        }
    }
    months_->resizeColumnsToContents();
    if (!rows_.isEmpty())
        months_->setCurrentCell(current >= 0 && current < rows_.size() ? current : 0, 0);
}

int JournalEntryWindow::tab() const {
    return pages_->currentIndex() + 1;
}

void JournalEntryWindow::showTab(int tab) {
    pages_->setCurrentIndex(tab - 1);
    sheet_.setMode(ui::FormMode(tab));
    onMenuRefresh();
    if (tab == 2)
        grid_->setFocus(Qt::OtherFocusReason);
    else
        months_->setFocus(Qt::OtherFocusReason);
}

void JournalEntryWindow::onMenuRefresh() {
    if (!session_.band)
        return;
    const bool list = pages_->currentIndex() == 0;
    const bool view = entry_.mode() == JournalMonthEntry::Mode::View;
    static const QStringList all{"ID_Actualiser", "ID_Nouveau",    "ID_Dupliquer", "ID_Modifier",
                                 "ID_Visualiser", "ID_Aperçu",     "ID_Imprimer",  "ID_Pdf",
                                 "ID_Fermer",     "ID_Saisie",     "ID_Exécuter",  "ID_Graphique",
                                 "ID_Annuler",    "ID_Enregistrer"};
    session_.band->enableItems(all, false);
    if (list) {
        session_.band->enableItems({"ID_Actualiser"}, true);
        session_.band->enableItems({"ID_Saisie"}, !session_.readOnlyUser);
        session_.band->enableItems({"ID_Visualiser", "ID_Aperçu"}, !rows_.isEmpty());
    } else if (pages_->currentIndex() == 2) {
        session_.band->enableItems({"ID_Imprimer", "ID_Pdf", "ID_Fermer"}, true);
    } else if (view) {
        session_.band->enableItems({"ID_Fermer", "ID_Actualiser"}, true);
    } else {
        session_.band->enableItems({"ID_Annuler", "ID_Actualiser"}, true);
        session_.band->enableItems({"ID_Enregistrer"},
                                   entry_.isModified() && entry_.totals().balanced());
    }
}

void JournalEntryWindow::onMenuAction(const QString& command) {
    if (command == QLatin1String("ID_Saisie") || command == QLatin1String("ID_Visualiser")) {
        openCurrent(command == QLatin1String("ID_Saisie"));
    } else if (command == QLatin1String("ID_Enregistrer")) {
        const JournalMonthEntry::SaveResult r = entry_.save();
        if (r.saved) {
            queryList();
            showTab(1);
        } else if (r.row >= 0 && r.column) {
            grid_->setCurrentCell(r.row, int(*r.column));
            QApplication::beep();
        }
    } else if (command == QLatin1String("ID_Annuler")) {
        if (entry_.cancel()) {
            queryList();
            showTab(1);
        } else {
            grid_->setFocus(Qt::OtherFocusReason);
        }
        if (session_.quitInProgress && *session_.quitInProgress)
            emit quitContinues();
    } else if (command == QString::fromUtf16(u"ID_Aperçu")) {
        // The centralising list of the journals, month by month.
        if (pages_->currentIndex() == 0 &&
            previewTable(*preview_, *months_, {3, 4, 5, 6}, entry_.caption(),
                         QStringLiteral("Centralisation des journaux\nExercice ") + context_.code(),
                         session_.band))
            showTab(3);
    } else if ((command == QLatin1String("ID_Imprimer") || command == QLatin1String("ID_Pdf")) &&
               pages_->currentIndex() == 2) {
        runPreviewCommand(command, *preview_, services_.message, entry_.caption(), this);
    } else if (command == QLatin1String("ID_Fermer")) {
        if (entry_.mode() == JournalMonthEntry::Mode::View)
            entry_.close();
        showTab(1);
    } else if (command == QLatin1String("ID_Actualiser")) {
        if (pages_->currentIndex() == 0)
            queryList();
        else if (pages_->currentIndex() == 1)
            openHistory();
    } else if (command == QLatin1String("ID_Supprimer")) {
        QList<int> selected;
        for (const QModelIndex& i : grid_->selectionModel()->selectedIndexes())
            if (!selected.contains(i.row()))
                selected << i.row();
        if (selected.isEmpty() && grid_->currentRow() >= 0)
            selected << grid_->currentRow();
        if (entry_.removeLines(selected))
            showLines();
    }
    onMenuRefresh();
}

void JournalEntryWindow::openHistory() {
    // The history of the current line's account, its window brought forward.
    const int r = grid_->currentRow();
    const QString account =
        r >= 0 && r < entry_.lines().size() ? entry_.lines()[r].account.trimmed() : QString();
    if (!services_.navigator)
        return;
    services_.navigator->selectNavigatorItem(AccountHistoryWindow::kNavigatorId);
    if (AccountHistoryWindow* history = AccountHistoryWindow::loaded(context_)) {
        history->showAccount(account);
        history->onHistorique(account);
        history->accountField()->setFocus(Qt::OtherFocusReason);
    }
}

void JournalEntryWindow::openCurrent(bool forEntry) {
    const int r = months_->currentRow();
    if (r < 0 || r >= rows_.size())
        return;
    const JournalMonthRow& m = rows_[r];
    if (!entry_.open(m.journal, m.month, forEntry))
        return;
    const QLocale french(QLocale::French, QLocale::France);
    caption_->setText(m.label + QStringLiteral(" de ") +
                      french.toString(m.month, QStringLiteral("MMMM yyyy")));
    showLines();
    showTab(2);
    const int last = grid_->rowCount() - 1;
    if (last >= 0)
        grid_->setCurrentCell(last, 0);
}

void JournalEntryWindow::showLines() {
    ++filling_;
    grid_->setRowCount(int(entry_.lines().size()));
    for (int r = 0; r < entry_.lines().size(); ++r) showRow(r);
    grid_->setEditTriggers(entry_.mode() == JournalMonthEntry::Mode::Entry
                               ? QAbstractItemView::AllEditTriggers
                               : QAbstractItemView::NoEditTriggers);
    --filling_;
    showTotals();
}

void JournalEntryWindow::showRow(int r) {
    ++filling_;
    const JournalLine& l = entry_.lines()[r];
    const QStringList cells{l.day,   l.account, l.debit,    l.credit,
                            l.piece, l.label,   l.analytic, l.dueDate};
    for (int c = 0; c < kColumns; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c == 2 || c == 3)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (l.type.isEmpty() || l.type == QLatin1String("B"))
            item->setForeground(kBlue);
        if (!entry_.canEdit(r, Column(c))) {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            QFont f = item->font();
            f.setItalic(true);
            item->setFont(f);
        }
        grid_->setItem(r, c, item);
    }
    --filling_;
}

void JournalEntryWindow::cellEdited(int row, int column) {
    if (filling_ || row < 0 || row >= entry_.lines().size())
        return;
    entry_.setCell(row, Column(column), grid_->item(row, column)->text());
    showRow(row);
    showTotals();
    onMenuRefresh();
}

void JournalEntryWindow::showTotals() {
    if (filling_)
        return;
    const JournalMonthEntry::Totals t = entry_.totals();
    const Money balance = t.debit - t.credit;
    totals_->setText(QStringLiteral("Totaux : %1 | %2    Solde : %3")
                         .arg(money(t.debit), money(t.credit), balanceText(balance)));
    totals_->setStyleSheet(balance.isZero()    ? QString()
                           : balance > Money() ? QStringLiteral("color: blue")
                                               : QStringLiteral("color: red"));
    const int r = grid_->currentRow();
    const QString account =
        r >= 0 && r < entry_.lines().size() ? entry_.lines()[r].account : QString();
    const JournalMonthEntry::AccountInfo info = entry_.accountInfo(account);
    account_->setText(info.found ? info.label + QStringLiteral("   ") + balanceText(info.balance)
                                 : QString());
}

bool JournalEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_ || event->type() != QEvent::KeyPress ||
        entry_.mode() != JournalMonthEntry::Mode::Entry)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return QWidget::eventFilter(watched, event);
    const int row = grid_->currentRow(), column = grid_->currentColumn();
    const int last = grid_->rowCount() - 1;
    switch (key->key()) {
        case Qt::Key_Space:
            if (entry_.fillCell(row, Column(column))) {
                showRow(row);
                showTotals();
                onMenuRefresh();
            }
            return true;
        case Qt::Key_Tab:
            if (column == kColumns - 1 && row == last) {
                tabFromLastCell(row);
                return true;
            }
            break;
        case Qt::Key_Backspace:
            if (column == 0 && row == last && row > 0 && entry_.lines()[row].enr == 0) {
                entry_.lines().removeLast();
                showLines();
                grid_->setCurrentCell(row - 1, 0);
                return true;
            }
            break;
        case Qt::Key_Delete:
            onMenuAction(QStringLiteral("ID_Supprimer"));
            return true;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void JournalEntryWindow::tabFromLastCell(int row) {
    if (const std::optional<Column> faulty = entry_.checkLine(row)) {
        grid_->setCurrentCell(row, int(*faulty));
        QApplication::beep();
        return;
    }
    entry_.appendLine();
    showLines();
    grid_->setCurrentCell(row + 1, 0);
}

bool JournalEntryWindow::editorKey(QWidget* editor, QKeyEvent* key, bool& commit) {
    if (entry_.mode() != JournalMonthEntry::Mode::Entry ||
        (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const int row = grid_->currentRow(), column = grid_->currentColumn();
    if (row < 0 || row >= entry_.lines().size())
        return false;
    if (key->key() == Qt::Key_Tab && column == kColumns - 1 && row == grid_->rowCount() - 1) {
        // The typed text is written, then the line is checked as on the grid.
        commit = true;
        QMetaObject::invokeMethod(
            this, [this, row] { tabFromLastCell(row); }, Qt::QueuedConnection);
        return true;
    }
    if (key->key() != Qt::Key_Space)
        return false;
    // Space fills the cell only while nothing is typed in it yet; inside a label it is a space.
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || !(line->text().isEmpty() || line->selectedText() == line->text()))
        return false;
    commit = false;
    QMetaObject::invokeMethod(
        this,
        [this, row, column] {
            if (entry_.fillCell(row, Column(column))) {
                showRow(row);
                showTotals();
                onMenuRefresh();
            }
        },
        Qt::QueuedConnection);
    return true;
}

}  // namespace qm::accounting
