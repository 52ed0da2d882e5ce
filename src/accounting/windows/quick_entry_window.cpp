#include "accounting/windows/quick_entry_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounting/analytic_plan.h"
#include "accounting/files/account_history.h"
#include "accounting/files/accounting_context.h"
#include "accounting/windows/accounting_widgets.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"

namespace qm::accounting {

using core::Money;

namespace {

constexpr int kAnalyticRow = 6;
constexpr int kAccountColumn = 0, kAmountColumn = 1, kLabelColumn = 2, kAnalyticColumn = 3;

bool hasHeaderExtras(QuickKind kind) {
    return kind == QuickKind::Sales || kind == QuickKind::Purchases;
}

QString money(Money m) {
    return m.isZero() ? QString() : m.toString(Money::Format::Standard);
}

// "|code\tlabel|code\tlabel" as a list of pairs.
QList<std::pair<QString, QString>> pickPairs(const QString& pick) {
    QList<std::pair<QString, QString>> pairs;
    for (const QString& entry : pick.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype tab = entry.indexOf(QLatin1Char('\t'));
        pairs.append(tab < 0 ? std::pair{entry, QString()}
                             : std::pair{entry.left(tab), entry.mid(tab + 1)});
    }
    return pairs;
}

}  // namespace

void QuickEntrySheet::onMenuAction(const QString& command, bool) {
    window_.onMenuAction(command);
}

void QuickEntrySheet::onMenuRefresh() {
    window_.onMenuRefresh();
}

QuickEntryWindow::QuickEntryWindow(QuickKind kind, AccountingContext& context,
                                   core::Services services, activity::WindowSession session,
                                   QWidget* parent)
    : QWidget(parent),
      entry_(kind, context, services),
      context_(context),
      services_(services),
      session_(session),
      sheet_(*this) {
    const QuickDef& def = entry_.definition();
    setObjectName(def.form);
    setWindowTitle(def.caption);
    sheet_.setCaption(def.caption);
    sheet_.setNavigatorId(def.navigatorId);

    QString barCaption = def.caption;
    barCaption.remove(QStringLiteral("Saisie des "));
    bar_ = new WindowBar(barCaption);
    bar_->addButton(QStringLiteral("Option1"), QStringLiteral("Efface les données"));
    connect(bar_, &WindowBar::clicked, this, &QuickEntryWindow::barClicked);

    header_ = new QTableWidget(headerRows(), 1);
    header_->setObjectName(QStringLiteral("fa"));
    QStringList captions{QStringLiteral("Journal :"), QStringLiteral("Date :"),
                         def.headerAccountCaption,    QStringLiteral("Montant :"),
                         QStringLiteral("Libellé :"), QStringLiteral("Pièce :")};
    if (hasHeaderExtras(kind))
        captions << QStringLiteral("Analytique") << QStringLiteral("N° de pointage :")
                 << QStringLiteral("Echéance");
    header_->setVerticalHeaderLabels(captions);
    header_->horizontalHeader()->hide();
    header_->horizontalHeader()->setStretchLastSection(true);
    header_->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header_->setFixedWidth(420);
    header_->setFixedHeight(header_->verticalHeader()->defaultSectionSize() * headerRows() + 4);
    header_->setItemDelegate(new CodeListDelegate(
        [this](const QModelIndex& index) {
            CodeList list;
            const QuickKind k = entry_.definition().kind;
            switch (index.row()) {
                case 0:
                    list.entries = entry_.journals();
                    // Sales choose among the sales journals only; the others take a typed code
                    // when the year has none.
                    list.refuse = k == QuickKind::Sales && list.entries.isEmpty();
                    list.typed = k == QuickKind::Payments;
                    break;
                case 2:
                    showAccountBalance(entry_.header().account, true);
                    list.entries = entry_.headerAccounts();
                    break;
                case kAnalyticRow:
                    list.entries = pickPairs(
                        PickAnalyticCode(context_.analyticPlanFile(), false, services_.message));
                    list.typed = true;
                    break;
                default:
                    break;
            }
            return list;
        },
        header_));
    for (int r = 0; r < headerRows(); ++r) header_->setItem(r, 0, new QTableWidgetItem);
    connect(header_, &QTableWidget::cellChanged, this, &QuickEntryWindow::headerEdited);
    header_->installEventFilter(this);

    QStringList columns{def.lineAccountCaption, QStringLiteral("Montant"),
                        QStringLiteral("Libellé"), QStringLiteral("Analytique")};
    if (!hasHeaderExtras(kind))
        columns << QStringLiteral("N° de pointage");
    lines_ = new QTableWidget(def.lineCount, lineColumns());
    lines_->setObjectName(QStringLiteral("fa2"));
    lines_->setHorizontalHeaderLabels(columns);
    lines_->setColumnWidth(kAccountColumn, 120);
    lines_->setColumnWidth(kAmountColumn, 110);
    lines_->setColumnWidth(kLabelColumn, 220);
    lines_->setItemDelegate(new CodeListDelegate(
        [this](const QModelIndex& index) {
            CodeList list;
            if (!headerValid_ && !headerComplete()) {
                list.refuse = true;
                return list;
            }
            if (index.column() == kAccountColumn)
                list.entries = entry_.lineAccounts();
            else if (index.column() == kAnalyticColumn &&
                     hasHeaderExtras(entry_.definition().kind)) {
                list.entries = pickPairs(
                    PickAnalyticCode(context_.analyticPlanFile(), false, services_.message));
                list.typed = true;
            }
            return list;
        },
        lines_));
    for (int r = 0; r < def.lineCount; ++r)
        for (int c = 0; c < lineColumns(); ++c) {
            auto* item = new QTableWidgetItem;
            if (c == kAmountColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lines_->setItem(r, c, item);
        }
    connect(lines_, &QTableWidget::cellChanged, this, &QuickEntryWindow::lineEdited);
    connect(lines_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (filling_ || row < 0)
            return;
        if (session_.statusBar) {
            const ui::ListCounts counts{lines_->rowCount(), row, lines_->rowCount()};
            session_.statusBar->showRecordCount(&counts);
        }
        showAccountBalance(entry_.lines()[row].account, false);
    });
    lines_->installEventFilter(this);

    totals_ = new QTableWidget(2, 5);
    totals_->setObjectName(QStringLiteral("fa3"));
    totals_->horizontalHeader()->hide();
    totals_->verticalHeader()->hide();
    totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totals_->setFocusPolicy(Qt::NoFocus);
    totals_->setColumnWidth(0, 90);
    totals_->setColumnWidth(1, 110);
    totals_->setColumnWidth(2, 110);
    totals_->setColumnWidth(3, 12);
    totals_->horizontalHeader()->setStretchLastSection(true);
    totals_->setFixedHeight(totals_->verticalHeader()->defaultSectionSize() * 2 + 4);
    QFont bold = totals_->font();
    bold.setBold(true);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFont(bold);
            item->setTextAlignment(c == 0  ? Qt::AlignRight | Qt::AlignVCenter
                                   : c < 3 ? Qt::AlignRight | Qt::AlignVCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter);
            totals_->setItem(r, c, item);
        }
    totals_->item(0, 0)->setText(QStringLiteral("Totaux :"));
    totals_->item(1, 0)->setText(QStringLiteral("Solde :"));
    totals_->setSpan(1, 1, 1, 2);
    totals_->item(1, 1)->setTextAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar_);
    layout->addWidget(header_);
    layout->addWidget(lines_, 1);
    layout->addWidget(totals_);

    // Another exercice: the entry typed for the previous one goes with the window.
    connect(&context_, &AccountingContext::exerciceChanged, this,
            [this] { sheet_.requestUnload(7100); });
    if (session_.statusBar)
        session_.statusBar->countOpenModule(true);
    header_->setCurrentCell(0, 0);
}

QuickEntryWindow::~QuickEntryWindow() {
    if (session_.statusBar)
        session_.statusBar->countOpenModule(false);
}

int QuickEntryWindow::headerRows() const {
    return hasHeaderExtras(entry_.definition().kind) ? 9 : 6;
}

int QuickEntryWindow::lineColumns() const {
    return hasHeaderExtras(entry_.definition().kind) ? 4 : 5;
}

QString& QuickEntryWindow::headerField(int row) {
    QuickHeader& h = entry_.header();
    QString* fields[] = {&h.journal, &h.date,     &h.account,  &h.amount, &h.label,
                         &h.piece,   &h.analytic, &h.pointage, &h.dueDate};
    return *fields[row];
}

QString& QuickEntryWindow::lineField(int line, int column) {
    QuickLine& l = entry_.lines()[line];
    QString* fields[] = {&l.account, &l.amount, &l.label, &l.analytic, &l.pointage};
    return *fields[column];
}

void QuickEntryWindow::headerEdited(int row, int) {
    if (filling_)
        return;
    const QString text = header_->item(row, 0)->text().trimmed();
    if (row == 3)
        entry_.setHeaderAmount(text);
    else
        headerField(row) = text;
    entry_.setModified();
    if (row == 2 && hasHeaderExtras(entry_.definition().kind)) {
        // The account's analytic rule: its default code, a code to pick, or none.
        const QuickEntry::AccountPanel panel = entry_.accountPanel(text, true);
        QString& analytic = headerField(kAnalyticRow);
        if (!panel.found || !panel.analytic)
            analytic.clear();
        else if (!panel.defaultAnalytic.isEmpty())
            analytic = panel.defaultAnalytic;
    }
    showEntry();
    if (row == 2 || row == 3)
        refreshTotals(entry_.header().account, true);
}

void QuickEntryWindow::lineEdited(int row, int column) {
    if (filling_)
        return;
    const QString text = lines_->item(row, column)->text().trimmed();
    if (column == kAmountColumn)
        entry_.setLineAmount(row, text);
    else
        lineField(row, column) = text;
    entry_.setModified();
    showEntry();
    if (column == kAmountColumn)
        refreshTotals(entry_.lines()[row].account, false);
}

void QuickEntryWindow::showEntry() {
    ++filling_;
    const QuickKind kind = entry_.definition().kind;
    for (int r = 0; r < headerRows(); ++r) header_->item(r, 0)->setText(headerField(r));
    if (hasHeaderExtras(kind)) {
        const QuickEntry::AccountPanel panel = entry_.accountPanel(entry_.header().account, true);
        setCellLocked(header_->item(kAnalyticRow, 0),
                      !panel.found || !panel.analytic || !panel.defaultAnalytic.isEmpty());
    }
    for (int r = 0; r < lines_->rowCount(); ++r)
        for (int c = 0; c < lineColumns(); ++c) lines_->item(r, c)->setText(lineField(r, c));
    --filling_;
}

void QuickEntryWindow::refreshTotals(const QString& account, bool headerMode) {
    showAccountBalance(account, headerMode);
    const QuickEntry::Totals t = entry_.totals();
    for (int c : {1, 2}) totals_->item(0, c)->setText({});
    totals_->item(1, 1)->setText({});
    if (!t.debit.isZero() || !t.credit.isZero()) {
        totals_->item(0, 1)->setText(money(t.debit));
        totals_->item(0, 2)->setText(money(t.credit));
        const Money s = t.debit - t.credit;
        totals_->item(1, 1)->setText(balanceText(s));
        totals_->item(1, 1)->setForeground(s.isZero()    ? QColor(Qt::black)
                                           : s > Money() ? QColor(0, 0, 255)
                                                         : QColor(255, 0, 0));
    }
    if (entry_.isModified())
        onMenuRefresh();
}

void QuickEntryWindow::showAccountBalance(const QString& account, bool headerMode) {
    for (int r = 0; r < 2; ++r) {
        totals_->item(r, 4)->setText({});
        for (int c : {3, 4}) totals_->item(r, c)->setBackground(QBrush());
    }
    const QuickEntry::AccountPanel panel = entry_.accountPanel(account, headerMode);
    if (!headerMode) {
        // The line's analytic cell follows its account: the default code, a code to type, none.
        const int row = lines_->currentRow();
        if (row >= 0 && row < entry_.lines().size() &&
            entry_.lines()[row].account.trimmed() == account.trimmed()) {
            QString& analytic = entry_.lines()[row].analytic;
            bool locked = true;
            if (panel.found && panel.analytic) {
                if (panel.defaultAnalytic.isEmpty())
                    locked = false;
                else
                    analytic = panel.defaultAnalytic;
            } else if (panel.found) {
                analytic.clear();
            }
            ++filling_;
            lines_->item(row, kAnalyticColumn)->setText(analytic);
            setCellLocked(lines_->item(row, kAnalyticColumn), locked);
            --filling_;
        }
    }
    if (!panel.found)
        return;
    totals_->item(0, 4)->setText(panel.label);
    totals_->item(1, 4)->setText(panel.balance.isZero() ? Money().toString(Money::Format::Standard)
                                                        : balanceText(panel.balance));
    const QColor colour = panel.balance.isZero()    ? QColor(Qt::white)
                          : panel.balance > Money() ? QColor(192, 255, 192)
                                                    : QColor(255, 192, 192);
    for (int r = 0; r < 2; ++r)
        for (int c : {3, 4}) totals_->item(r, c)->setBackground(colour);
}

bool QuickEntryWindow::headerComplete() {
    const std::optional<int> faulty = entry_.checkHeader();
    headerValid_ = !faulty;
    return headerValid_;
}

void QuickEntryWindow::focusHeader(int row) {
    header_->setCurrentCell(row, 0);
    header_->scrollToItem(header_->item(row, 0));
    header_->setFocus(Qt::OtherFocusReason);
}

void QuickEntryWindow::onMenuRefresh() {
    if (!session_.band)
        return;
    static const QStringList all{"ID_Précédent",  "ID_Suivant",  "ID_Séparation2", "ID_Aperçu",
                                 "ID_Imprimer",   "ID_Pdf",      "ID_Fermer",      "ID_Modifier",
                                 "ID_Saisie",     "ID_Annuler",  "ID_Enregistrer", "ID_Visualiser",
                                 "ID_Séparation", "ID_Exécuter", "ID_Nouveau",     "ID_Dupliquer",
                                 "ID_Graphique"};
    session_.band->enableItems(all, false);
    session_.band->enableItems({QStringLiteral("ID_Enregistrer")}, entry_.totals().balanced());
}

void QuickEntryWindow::onMenuAction(const QString& command) {
    if (command != QLatin1String("ID_Enregistrer"))
        return;
    const QuickEntry::SaveResult r = entry_.save();
    if (r.headerRow) {
        focusHeader(*r.headerRow);
        QApplication::beep();
    } else if (r.lineCell) {
        lines_->setCurrentCell(r.lineCell->first, r.lineCell->second - 1);
        lines_->setFocus(Qt::OtherFocusReason);
        QApplication::beep();
    } else if (r.saved) {
        showEntry();
        for (int r2 = 0; r2 < lines_->rowCount(); ++r2)
            setCellLocked(lines_->item(r2, kAnalyticColumn), false);
        header_->setCurrentCell(0, 0);
        lines_->setCurrentCell(0, 0);
    }
    if (services_.status)
        services_.status->showStatusMessage();
    onMenuRefresh();
    if (!r.headerRow && !r.lineCell)
        focusHeader(r.saved ? 0 : header_->currentRow() < 0 ? 0 : header_->currentRow());
}

void QuickEntryWindow::barClicked(const QString& key) {
    if (key == QLatin1String("ID_Unload")) {
        sheet_.requestUnload(7100);
    } else if (key == QLatin1String("Option1")) {
        if (services_.message->timedMsgBox(
                QStringLiteral("Voulez-vous effacer la saisie en cours ?"), core::MsgKind::YesNo,
                core::MsgAnswer::No, QStringLiteral("Confirmation"), 30) != core::MsgAnswer::Yes)
            return;
        const bool modified = entry_.isModified();
        entry_.clear();
        if (modified)
            entry_.setModified();
        showEntry();
        for (int r = 0; r < lines_->rowCount(); ++r)
            setCellLocked(lines_->item(r, kAnalyticColumn), false);
        onMenuRefresh();
        focusHeader(0);
    }
}

bool QuickEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == lines_) {
        // The lines are reached only under a complete header.
        const std::optional<int> faulty = entry_.checkHeader();
        headerValid_ = !faulty;
        if (faulty) {
            QMetaObject::invokeMethod(
                this, [this, row = *faulty] { focusHeader(row); }, Qt::QueuedConnection);
            QApplication::beep();
        } else if (lines_->currentRow() >= 0) {
            showAccountBalance(entry_.lines()[lines_->currentRow()].account, false);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain =
        !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (watched == header_) {
        const int row = header_->currentRow();
        if (key->key() == Qt::Key_Space && row == 1) {
            const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
            header_->item(1, 0)->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
            return true;
        }
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Down) && plain &&
            row == headerRows() - 1) {
            lines_->setFocus(Qt::TabFocusReason);
            if (lines_->currentRow() < 0)
                lines_->setCurrentCell(0, 0);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == lines_) {
        const int row = lines_->currentRow(), column = lines_->currentColumn();
        if (key->key() == Qt::Key_Space && row >= 0) {
            if (column == kAmountColumn) {
                entry_.fillLineAmount(row);
                showEntry();
                refreshTotals(entry_.lines()[row].account, false);
                return true;
            }
            if (column == kLabelColumn) {
                entry_.fillLineLabel(row);
                showEntry();
                return true;
            }
        }
        const bool back = key->key() == Qt::Key_Up || key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && !plain);
        if (back && row == 0 && column == kAccountColumn) {
            focusHeader(headerRows() - 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qm::accounting
