#include "accounting/windows/processing_validation_window.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "accounting/files/accounting_context.h"
#include "accounting/processing/entry_numbering.h"
#include "accounting/windows/accounting_widgets.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "ui/model/commands/command_band.h"

namespace qm::accounting {

using core::Money;
using processing::JournalMonth;

namespace {

const QString kCaption = QStringLiteral("Validation du Brouillard");
constexpr int kJournalRole = Qt::UserRole;
constexpr int kMonthRole = Qt::UserRole + 1;

QString money(Money m) {
    return m.toString(Money::Format::Standard);
}

// Orders two journal-months of one month by a column of the grid.
bool before(const JournalMonth& a, const JournalMonth& b, int column) {
    switch (column) {
        case DraftValidationWindow::Label:
            return QString::localeAwareCompare(a.label, b.label) < 0;
        case DraftValidationWindow::Lines:
            return a.lines < b.lines;
        case DraftValidationWindow::Debit:
            return a.debit < b.debit;
        case DraftValidationWindow::Credit:
            return a.credit < b.credit;
        case DraftValidationWindow::Balance:
            return a.balance() < b.balance();
        default:
            return a.journal < b.journal;
    }
}

}  // namespace

DraftValidationWindow::DraftValidationWindow(AccountingContext& context, core::Services services,
                                             activity::WindowSession session, QWidget* parent)
    : QWidget(parent),
      context_(context),
      services_(services),
      session_(session),
      sheet_(*this, QStringLiteral("frmComptaValidationBrouillard"), kCaption, kNavigatorId),
      lock_(context, services, session, sheet_, kCaption, 7209) {
    auto* bar = new WindowBar(kCaption);
    connect(bar, &WindowBar::clicked, this, [this](const QString& key) {
        if (key == QLatin1String("ID_Unload"))
            sheet_.requestUnload(7209);
    });
    grid_ = new QTableWidget(0, ColumnCount);
    grid_->setObjectName(QStringLiteral("fa"));
    grid_->setHorizontalHeaderLabels({QString(), QStringLiteral("Mois et année"),
                                      QStringLiteral("Journal"), QStringLiteral("Intitulé"),
                                      QStringLiteral("Ecritures"), QStringLiteral("Mvts Débit"),
                                      QStringLiteral("Mvts Crédit"), QStringLiteral("Solde")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->setSortIndicatorShown(true);
    grid_->setColumnWidth(0, 16);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == 0)
            return;
        const Qt::SortOrder order = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        sortBy(column, order);
    });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { validateSelection(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(grid_, 1);

    connect(&context_, &AccountingContext::exerciceChanged, this,
            [this] { sheet_.requestUnload(7209); });
    if (lock_.isHeld()) {
        loadJournalMonths();
        onMenuRefresh();
    }
}

DraftValidationWindow::~DraftValidationWindow() = default;

void DraftValidationWindow::loadJournalMonths() {
    const AccountingFolder& f = context_.folder();
    WindowLedger ledger(context_, services_);
    months_ = processing::LoadJournalMonths(*ledger, context_.code(), f.startDate, f.endDate);
    sortBy(sortColumn_, sortOrder_);
}

void DraftValidationWindow::sortBy(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    grid_->horizontalHeader()->setSortIndicator(column, order);

    QList<QList<JournalMonth>> groups;
    for (const JournalMonth& m : months_) {
        if (groups.isEmpty() || groups.last().first().month != m.month)
            groups.append(QList<JournalMonth>());
        groups.last().append(m);
    }
    const bool down = order == Qt::DescendingOrder;
    if (column == Month && down)
        std::reverse(groups.begin(), groups.end());
    if (column != Month)
        for (QList<JournalMonth>& g : groups)
            std::stable_sort(g.begin(), g.end(), [&](const JournalMonth& a, const JournalMonth& b) {
                return down ? before(b, a, column) : before(a, b, column);
            });

    const QLocale french(QLocale::French, QLocale::France);
    grid_->clearContents();
    grid_->setRowCount(0);
    auto addRow = [&](const QStringList& cells, int kind, const JournalMonth* m) {
        // kind: 0 a journal-month, 1 a month's subtotal, 2 the totals
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells.value(c));
            item->setTextAlignment((c >= Lines ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
            if (kind != 0 && c >= Lines) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setForeground(kind == 2 && c == Lines ? Qt::red : Qt::blue);
            }
            grid_->setItem(row, c, item);
        }
        if (m) {
            grid_->item(row, Month)->setData(kJournalRole, m->journal);
            grid_->item(row, Month)->setData(kMonthRole, m->month);
        }
    };
    int allLines = 0;
    Money allDebit, allCredit;
    for (const QList<JournalMonth>& g : groups) {
        int lines = 0;
        Money debit, credit;
        for (const JournalMonth& m : g) {
            addRow({QString(), french.toString(m.month, QStringLiteral("MMM yyyy")), m.journal,
                    m.label, french.toString(m.lines), money(m.debit), money(m.credit),
                    money(m.balance())},
                   0, &m);
            lines += m.lines;
            debit += m.debit;
            credit += m.credit;
        }
        addRow({QString(), QString(), QString(), QString(), QString::number(lines), money(debit),
                money(credit), money(debit - credit)},
               1, nullptr);
        allLines += lines;
        allDebit += debit;
        allCredit += credit;
    }
    addRow({QString(), QStringLiteral("Totaux"), QString(), QString(), QString::number(allLines),
            money(allDebit), money(allCredit), money(allDebit - allCredit)},
           2, nullptr);
    grid_->resizeColumnsToContents();
    for (int c = 1; c < ColumnCount; ++c) grid_->setColumnWidth(c, grid_->columnWidth(c) + 14);
    if (!months_.isEmpty()) {
        grid_->setCurrentCell(0, Month);
        grid_->scrollToTop();
    }
}

void DraftValidationWindow::onMenuRefresh() {
    offerExecuteOnly(session_.band);
}

void DraftValidationWindow::onMenuAction(const QString& command) {
    if (command == QStringLiteral("ID_Exécuter"))
        validateSelection();
}

void DraftValidationWindow::say(const QString& text) {
    if (services_.message)
        services_.message->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok, kCaption, 30);
}

void DraftValidationWindow::validateSelection() {
    if (!lock_.isHeld())
        return;
    const AccountingFolder& f = context_.folder();
    processing::DraftSelection selection{context_.code(), f.startDate, f.endDate, {}};
    // The subtotal and total rows carry no journal-month: they are passed over.
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows(Month)) {
        const QTableWidgetItem* item = grid_->item(index.row(), Month);
        if (item && item->data(kJournalRole).isValid())
            selection.journalMonths.append(
                {item->data(kJournalRole).toString(), item->data(kMonthRole).toDate()});
    }
    if (selection.journalMonths.isEmpty()) {
        loadJournalMonths();
        return;
    }
    if (services_.status)
        services_.status->showProgress(0, QStringLiteral("Transfert écritures de brouillard"));
    auto ready = [this] {
        if (services_.status)
            services_.status->showStatusMessage();
    };
    try {
        WindowLedger ledger(context_, services_);
        // Everything is checked and asked before anything is written.
        const QStringList faults = processing::CheckDrafts(*ledger, selection);
        if (!faults.isEmpty()) {
            ready();
            say(QStringLiteral("Les écritures ne peuvent être validées :\n\n") +
                faults.join(QLatin1Char('\n')));
        } else {
            ready();
            const core::MsgAnswer answer =
                services_.message
                    ? services_.message->timedMsgBox(
                          QStringLiteral(
                              "Voulez-vous valider les écritures des journaux sélectionnés ?"),
                          core::MsgKind::YesNo, core::MsgAnswer::No, QStringLiteral("Confirmation"),
                          30)
                    : core::MsgAnswer::No;
            if (answer == core::MsgAnswer::Yes) {
                if (services_.status)
                    services_.status->showProgress(
                        50, QStringLiteral("Transfert écritures de brouillard"));
                processing::ValidateDrafts(*ledger, selection, ledger->today());
                if (services_.status)
                    services_.status->showProgress(100);
                ready();
            }
        }
    } catch (const processing::Refused& refused) {
        ready();
        say(refused.message());
    } catch (const std::exception& e) {
        ready();
        say(QStringLiteral("La validation a échoué :\n\n") + QString::fromUtf8(e.what()));
    }
    loadJournalMonths();
}

}  // namespace qm::accounting
