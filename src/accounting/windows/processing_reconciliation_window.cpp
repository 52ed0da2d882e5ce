#include "accounting/windows/processing_reconciliation_window.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounting/files/accounting_context.h"
#include "accounting/processing/entry_numbering.h"
#include "accounting/windows/accounting_widgets.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "rules/expression.h"
#include "rules/text_helpers.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/dates/date_services.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::accounting {

using core::Money;
using core::MsgAnswer;
using core::MsgKind;

namespace {

const QString kCaption = QStringLiteral("Rapprochement Bancaire");
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kArrow = QStringLiteral("->");

enum SummaryRow { Book = 0, Statement, Difference, Unpointed, NotPosted, Final };

QString currency(Money m) {
    return m.toString(Money::Format::Currency);
}

QTableWidgetItem* cell(QTableWidget* grid, int row, int column, const QString& text,
                       Qt::Alignment align = Qt::AlignLeft, bool bold = false) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    if (bold) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
    grid->setItem(row, column, item);
    return item;
}

}  // namespace

ReconciliationWindow::ReconciliationWindow(AccountingContext& context, core::Services services,
                                           activity::WindowSession session, QWidget* parent)
    : QWidget(parent),
      context_(context),
      services_(services),
      session_(session),
      sheet_(*this, QStringLiteral("frmComptaRapprochementBancaire"), kCaption, kNavigatorId),
      lock_(context, services, session, sheet_, kCaption, 7209) {
    pages_ = new QStackedWidget;
    pages_->setObjectName(QStringLiteral("SSActiveTabs1"));
    pages_->addWidget(buildSelection());
    pages_->addWidget(buildReconciliation());
    preview_ = new ui::PreviewView;
    preview_->setObjectName(QStringLiteral("vp"));
    pages_->addWidget(preview_);
    connect(pages_, &QStackedWidget::currentChanged, this, [this] { onMenuRefresh(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    connect(&context_, &AccountingContext::exerciceChanged, this,
            [this] { sheet_.requestUnload(7209); });
}

ReconciliationWindow::~ReconciliationWindow() = default;

QWidget* ReconciliationWindow::buildSelection() {
    auto* page = new QWidget;
    auto* side = new WindowBar(kCaption);
    connect(side, &WindowBar::clicked, this, [this](const QString& key) {
        if (key == QStringLiteral("ID_Unload"))
            sheet_.requestUnload(7209);
    });
    auto* chooser = new FillOnOpenCombo;
    chooser->opening = [this] { fillAccounts(); };
    account_ = chooser;
    account_->setObjectName(QStringLiteral("Compte"));
    account_->setEditable(true);
    account_->setInsertPolicy(QComboBox::NoInsert);
    account_->setMinimumContentsLength(30);
    connect(account_, &QComboBox::textActivated, this, [this] { accountChosen(); });
    connect(account_->lineEdit(), &QLineEdit::editingFinished, this, [this] { accountChosen(); });
    title_ = new QLineEdit;
    title_->setObjectName(QStringLiteral("Intitulé"));
    title_->setReadOnly(true);
    title_->setFocusPolicy(Qt::NoFocus);
    date_ = new QLineEdit;
    date_->setObjectName(QStringLiteral("Date"));
    const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
    date_->setText(today.toString(kDateFormat));
    connect(date_, &QLineEdit::editingFinished, this, [this] {
        const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
        date_->setText(ui::normaliseDateText(date_->text().trimmed(), today));
    });
    statement_ = new QLineEdit;
    statement_->setObjectName(QStringLiteral("Extrait"));
    connect(statement_, &QLineEdit::editingFinished, this, [this] {
        const QString text = statement_->text().trimmed();
        if (text.isEmpty() || text == statement_->property("formatted").toString())
            return;
        const QString shown =
            rules::formatExpressionAmount(text, false, Money::Format::Currency, true);
        statement_->setText(shown);
        statement_->setProperty("formatted", shown);
    });
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("SmartUI2"));
    auto* form = new QFormLayout(sheet);
    form->addRow(QStringLiteral("Compte bancaire :"), account_);
    form->addRow(QStringLiteral("Intitulé :"), title_);
    form->addRow(QStringLiteral("Date Rapprochement : "), date_);
    form->addRow(QStringLiteral("Solde de l'extrait bancaire :"), statement_);
    for (QWidget* w : {static_cast<QWidget*>(title_), static_cast<QWidget*>(date_),
                       static_cast<QWidget*>(statement_)})
        w->setMaximumWidth(360);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(side);
    layout->addWidget(sheet);
    layout->addStretch(1);
    return page;
}

QWidget* ReconciliationWindow::buildReconciliation() {
    auto* page = new QWidget;
    auto* bar = new QLabel(kCaption);
    bar->setObjectName(QStringLiteral("SmartUI1_1"));
    QFont bold = bar->font();
    bold.setBold(true);
    bar->setFont(bold);
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor(142, 190, 245));
    bar->setPalette(p);
    bar->setContentsMargins(6, 4, 6, 4);

    summary_ = new QTableWidget(6, 6);
    summary_->setObjectName(QStringLiteral("VSFlexGrid1"));
    summary_->horizontalHeader()->hide();
    summary_->verticalHeader()->hide();
    summary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    summary_->setSelectionMode(QAbstractItemView::NoSelection);
    summary_->setFocusPolicy(Qt::NoFocus);
    const QStringList labels{
        QStringLiteral("Solde Comptable :"),      QStringLiteral("-Solde de l'extrait bancaire :"),
        QStringLiteral("Différence :"),           QStringLiteral("+ non Débitées/Créditées :"),
        QStringLiteral("+ non Comptabilisées :"), QStringLiteral("Solde Final :")};
    for (int r = 0; r < 6; ++r) {
        cell(summary_, r, 1, labels[r], Qt::AlignRight);
        QTableWidgetItem* v = cell(summary_, r, 2, QStringLiteral("0"), Qt::AlignRight,
                                   r == Difference || r == Final);
        v->setBackground(palette().button());
        if (r == Final)
            v->setForeground(QColor(0, 0, 255));
    }
    cell(summary_, 1, 4, QStringLiteral("Compte :"), Qt::AlignRight);
    cell(summary_, 4, 4, QStringLiteral("Date Rapprochement:"), Qt::AlignRight);
    cell(summary_, 1, 5, QString(), Qt::AlignLeft, true);
    cell(summary_, 2, 5, QStringLiteral("BANQUE"), Qt::AlignLeft, true);
    cell(summary_, 4, 5, QString(), Qt::AlignLeft, true);
    summary_->setColumnWidth(0, 7);
    summary_->setColumnWidth(1, 180);
    summary_->setColumnWidth(2, 130);
    summary_->setColumnWidth(3, 7);
    summary_->horizontalHeader()->setStretchLastSection(true);
    summary_->setFixedHeight(6 * summary_->rowHeight(0) + 4);

    inner_ = new QTabWidget;
    inner_->setObjectName(QStringLiteral("SSActiveTabs2"));
    const QStringList captions{QStringLiteral("&Ecritures non pointées"),
                               QStringLiteral("Ecritures &pointées")};
    for (int i = 0; i < 2; ++i) {
        auto* list = new QTableWidget(0, ListColumns);
        list->setObjectName(QStringLiteral("fa2_%1").arg(i));
        list->setHorizontalHeaderLabels({QString(), QStringLiteral("Ligne"), QStringLiteral("Date"),
                                         QStringLiteral("Montant"), QStringLiteral("Pièce"),
                                         QStringLiteral("Libellé")});
        list->setColumnHidden(ListEnr, true);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->verticalHeader()->hide();
        list->horizontalHeader()->setStretchLastSection(true);
        list->installEventFilter(this);
        connect(list, &QTableWidget::cellDoubleClicked, this, [this, i] { moveSelected(i); });
        lists_[i] = list;
        inner_->addTab(list, captions[i]);
    }

    // The operations of the statement missing from the books, posted into the bank's journal.
    auto* posting = new QWidget;
    auto* postBar = new QWidget;
    postBar->setObjectName(QStringLiteral("SmartUI1_2"));
    auto* pb = new QHBoxLayout(postBar);
    pb->setContentsMargins(4, 2, 4, 2);
    pb->addStretch(1);
    transfer_ = new QToolButton;
    transfer_->setObjectName(QStringLiteral("Transfert"));
    transfer_->setText(QStringLiteral("Transfert"));
    connect(transfer_, &QToolButton::clicked, this, [this] { transfer(); });
    pb->addWidget(transfer_);
    posts_ = new QTableWidget(1, PostColumns);
    posts_->setObjectName(QStringLiteral("fa4"));
    posts_->setHorizontalHeaderLabels({QStringLiteral("Ligne"), QStringLiteral("Date"),
                                       QStringLiteral("Compte"), QStringLiteral("Débit"),
                                       QStringLiteral("Crédit"), QStringLiteral("Pièce"),
                                       QStringLiteral("Analytique"), QStringLiteral("Libellé")});
    posts_->verticalHeader()->hide();
    posts_->horizontalHeader()->setStretchLastSection(true);
    posts_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    posts_->installEventFilter(this);
    connect(posts_, &QTableWidget::cellChanged, this,
            [this](int row, int column) { postingEdited(row, column); });
    auto* pl = new QVBoxLayout(posting);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(postBar);
    pl->addWidget(posts_, 1);
    inner_->addTab(posting, QStringLiteral("Ecritures à imputer"));
    connect(inner_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab < 2)
            lists_[tab]->setFocus(Qt::OtherFocusReason);
        else
            posts_->setFocus(Qt::OtherFocusReason);
    });

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(summary_);
    layout->addWidget(inner_, 1);
    return page;
}

int ReconciliationWindow::page() const {
    return pages_->currentIndex();
}

QString ReconciliationWindow::finalText() const {
    return summary_->item(Final, 2)->text();
}

void ReconciliationWindow::fillAccounts() {
    const QString text = account_->currentText();
    account_->clear();
    WindowLedger ledger(context_, services_);
    for (const auto& [code, title] : processing::ReconciledAccounts(*ledger, context_.code()))
        account_->addItem(code + QLatin1Char(' ') + kArrow + QLatin1Char(' ') + title);
    account_->setEditText(text);
}

void ReconciliationWindow::accountChosen() {
    const QString text = account_->currentText();
    const qsizetype arrow = text.indexOf(kArrow);
    if (arrow < 0)
        return;  // a number typed by hand stays as typed
    title_->setText(text.mid(arrow + kArrow.size()).trimmed());
    account_->setEditText(text.left(arrow).trimmed());
}

void ReconciliationWindow::showPage(Page page) {
    pages_->setCurrentIndex(page);
    if (page == Selection)
        focusSelectionPanel();
}

void ReconciliationWindow::onMenuRefresh() {
    if (!session_.band)
        return;
    session_.band->enableItems(
        {"ID_Nouveau", "ID_Dupliquer", "ID_Modifier", "ID_Séparation", "ID_Visualiser", "ID_Aperçu",
         "ID_Précédent", "ID_Suivant", "ID_Séparation2", "ID_Imprimer", "ID_Pdf", "ID_Fermer",
         "ID_Annuler", "ID_Enregistrer", "ID_Exécuter", "ID_Actualiser", "ID_Graphique",
         "ID_Saisie"},
        false);
    switch (page()) {
        case Selection:
            session_.band->enableItems({QStringLiteral("ID_Exécuter")}, true);
            break;
        case Reconciliation:
            session_.band->enableItems({QStringLiteral("ID_Aperçu"), QStringLiteral("ID_Annuler")},
                                       true);
            session_.band->enableItems({QStringLiteral("ID_Enregistrer")}, figures_.final.isZero());
            break;
        default:
            session_.band->enableItems({QStringLiteral("ID_Imprimer"), QStringLiteral("ID_Pdf"),
                                        QStringLiteral("ID_Fermer")},
                                       true);
    }
}

void ReconciliationWindow::onMenuAction(const QString& command) {
    if (command == QStringLiteral("ID_Exécuter") && page() == Selection) {
        loadReconciliation();
    } else if (command == QStringLiteral("ID_Annuler") && page() == Reconciliation) {
        cancel();
    } else if (command == QStringLiteral("ID_Enregistrer") && page() == Reconciliation) {
        if (figures_.final.isZero() && save())
            showPage(Selection);
    } else if (command == QStringLiteral("ID_Aperçu") && page() == Reconciliation) {
        printStatement();
    } else if (command == QStringLiteral("ID_Fermer") && page() == Preview) {
        preview_->clearDocument();
        showPage(Reconciliation);
        focusSelectionPanel();
    } else if (page() == Preview) {
        runPreviewCommand(command, *preview_, services_.message, kCaption, this);
    }
}

void ReconciliationWindow::loadReconciliation() {
    accountChosen();
    const QString account = account_->currentText().trimmed();
    const QDate day = QDate::fromString(date_->text().trimmed(), kDateFormat);
    if (account.isEmpty() || !day.isValid())
        return;
    // "Extrait" as the currency it stands for.
    const QString typed = statement_->text().trimmed();
    if (!typed.isEmpty() && typed != statement_->property("formatted").toString()) {
        const QString shown =
            rules::formatExpressionAmount(typed, false, Money::Format::Currency, true);
        statement_->setText(shown);
        statement_->setProperty("formatted", shown);
    }
    statementBalance_ = rules::parseAmountMoney(statement_->text());
    {
        WindowLedger ledger(context_, services_);
        load_ = processing::LoadReconciliation(*ledger, account, day);
    }
    loadedAccount_ = account;
    loadedDay_ = day;
    modified_ = false;
    summary_->item(Book, 2)->setText(currency(load_.book));
    summary_->item(Statement, 2)->setText(statement_->text());
    summary_->item(Difference, 2)->setText(currency(load_.book - statementBalance_));
    summary_->item(1, 5)->setText(account);
    summary_->item(2, 5)->setText(title_->text());
    summary_->item(4, 5)->setText(date_->text());
    summary_->resizeColumnToContents(4);
    editingPost_ = true;
    for (int c = PostLine; c < PostColumns; ++c)
        cell(posts_, 0, c, c == PostLine ? QStringLiteral("1") : QString(),
             c == PostLine || c == PostDebit || c == PostCredit ? Qt::AlignRight : Qt::AlignLeft);
    posts_->item(0, PostLine)->setFlags(Qt::ItemIsEnabled);
    editingPost_ = false;
    posts_->setCurrentCell(0, PostDate);
    fillLists();
    if (load_.entries.isEmpty())
        return;  // nothing to point: the selection stays
    renumber();
    showPage(Reconciliation);
    inner_->setCurrentIndex(0);
    lists_[0]->setFocus(Qt::OtherFocusReason);
}

void ReconciliationWindow::fillLists() {
    for (int i = 0; i < 2; ++i) {
        QTableWidget* list = lists_[i];
        list->setUpdatesEnabled(false);
        list->clearContents();
        list->setRowCount(int(load_.entries.size()));
        for (int r = 0; r < load_.entries.size(); ++r) {
            const processing::ReconciliationEntry& e = load_.entries[r];
            cell(list, r, ListEnr, QString::number(e.enr));
            cell(list, r, ListLine, QString(), Qt::AlignRight);
            cell(list, r, ListDate, e.date.toString(kDateFormat), Qt::AlignHCenter);
            cell(list, r, ListAmount, e.amount.toString(Money::Format::Hash), Qt::AlignRight);
            cell(list, r, ListPiece, e.piece);
            cell(list, r, ListLabel, e.label);
            list->setRowHidden(r, e.pointed != (i == 1));
        }
        list->resizeColumnsToContents();
        list->setUpdatesEnabled(true);
        for (int r = 0; r < list->rowCount(); ++r)
            if (!list->isRowHidden(r)) {
                list->setCurrentCell(r, ListLine);
                break;
            }
    }
}

bool ReconciliationWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int i = 0; i < 2; ++i)
            if (watched == lists_[i] &&
                (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
                moveSelected(i);
                return true;
            }
        // Space in the date column puts the statement's day.
        if (watched == posts_ && key == Qt::Key_Space && posts_->currentColumn() == PostDate &&
            posts_->currentRow() >= 0) {
            posts_->item(posts_->currentRow(), PostDate)->setText(date_->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReconciliationWindow::moveSelected(int source) {
    modified_ = true;
    QTableWidget* from = lists_[source];
    QTableWidget* to = lists_[1 - source];
    QList<int> rows;
    for (const QModelIndex& index : from->selectionModel()->selectedRows())
        if (!from->isRowHidden(index.row()))
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    if (!rows.isEmpty()) {
        to->clearSelection();
        from->clearSelection();
        for (int r : rows) {
            load_.entries[r].pointed = source == 0;
            from->setRowHidden(r, true);
            to->setRowHidden(r, false);
            to->selectionModel()->select(to->model()->index(r, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // The next visible row below the last one moved, else the nearest above.
        int next = -1;
        for (int r = rows.last() + 1; r < from->rowCount() && next < 0; ++r)
            if (!from->isRowHidden(r))
                next = r;
        for (int r = rows.last() - 1; r >= 0 && next < 0; --r)
            if (!from->isRowHidden(r))
                next = r;
        if (next >= 0)
            from->setCurrentCell(next, ListLine);
        to->scrollToItem(to->item(rows.last(), ListLine), QAbstractItemView::PositionAtTop);
    }
    renumber();
    onMenuRefresh();
}

void ReconciliationWindow::renumber() {
    computeTotals();
    for (QTableWidget* list : lists_) {
        int n = 0;
        for (int r = 0; r < list->rowCount(); ++r)
            if (!list->isRowHidden(r))
                list->item(r, ListLine)->setText(QString::number(++n));
    }
}

Money ReconciliationWindow::pendingPosts() const {
    Money sum;
    for (const processing::PostingRow& r : postingRows()) sum += r.debit - r.credit;
    return sum;
}

QList<processing::PostingRow> ReconciliationWindow::postingRows() const {
    QList<processing::PostingRow> rows;
    auto text = [this](int r, int c) {
        const QTableWidgetItem* item = posts_->item(r, c);
        return item ? item->text().trimmed() : QString();
    };
    for (int r = 0; r < posts_->rowCount(); ++r) {
        processing::PostingRow p;
        p.date = QDate::fromString(text(r, PostDate), kDateFormat);
        p.account = text(r, PostAccount);
        p.debit = rules::parseAmountMoney(text(r, PostDebit));
        p.credit = rules::parseAmountMoney(text(r, PostCredit));
        p.piece = text(r, PostPiece);
        p.analytic = text(r, PostAnalytic);
        p.label = text(r, PostLabel);
        rows << p;
    }
    return rows;
}

void ReconciliationWindow::postingEdited(int row, int column) {
    if (editingPost_)
        return;
    editingPost_ = true;
    QTableWidgetItem* item = posts_->item(row, column);
    if (item && (column == PostDebit || column == PostCredit)) {
        // An amount is kept positive in its column; it empties the other one.
        const QString shown =
            rules::formatExpressionAmount(item->text().trimmed(), true, Money::Format::Standard);
        item->setText(shown);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!shown.isEmpty())
            if (QTableWidgetItem* other =
                    posts_->item(row, column == PostDebit ? PostCredit : PostDebit))
                other->setText(QString());
        computeTotals();
    } else if (item && column == PostDate) {
        const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
        item->setText(ui::normaliseDateText(item->text().trimmed(), today));
    } else if (item) {
        item->setText(item->text().trimmed());
    }
    editingPost_ = false;
}

void ReconciliationWindow::computeTotals() {
    figures_ = processing::ComputeReconciliation(load_.book, statementBalance_, load_.entries,
                                                 load_.statement, pendingPosts());
    summary_->item(Unpointed, 2)->setText(currency(figures_.unpointed));
    summary_->item(NotPosted, 2)->setText(currency(figures_.notPosted));
    summary_->item(Final, 2)->setText(currency(figures_.final));
    if (session_.band && page() == Reconciliation)
        session_.band->enableItems({QStringLiteral("ID_Enregistrer")}, figures_.final.isZero());
}

processing::ReconciliationSave ReconciliationWindow::saveRequest() const {
    processing::ReconciliationSave s;
    s.account = loadedAccount_;
    s.day = loadedDay_;
    s.statementBalance = statementBalance_;
    s.pendingPosts = pendingPosts();
    s.entries = load_.entries;
    s.statement = load_.statement;
    return s;
}

void ReconciliationWindow::say(const QString& text) {
    if (services_.message)
        services_.message->timedMsgBox(text, MsgKind::Ok, MsgAnswer::Ok, kCaption, 30);
}

bool ReconciliationWindow::save() {
    if (services_.status)
        services_.status->showProgress(0, QStringLiteral("Validation en cours"));
    bool saved = false;
    try {
        WindowLedger ledger(context_, services_);
        processing::SaveReconciliation(*ledger, saveRequest());
        saved = true;
    } catch (const processing::Refused& refused) {
        say(refused.message());
    } catch (const std::exception& e) {
        say(QStringLiteral("Le rapprochement n'a pas été enregistré :\n\n") +
            QString::fromUtf8(e.what()));
    }
    if (services_.status)
        services_.status->showStatusMessage();
    if (saved)
        modified_ = false;
    return saved;
}

void ReconciliationWindow::transfer() {
    if (context_.code().isEmpty() || loadedAccount_.isEmpty())
        return;
    const QList<processing::PostingRow> rows = postingRows();
    try {
        WindowLedger ledger(context_, services_);
        // The row at fault is named rather than passed over in silence.
        const QString problem = processing::CheckPostingRows(*ledger, loadedAccount_, rows);
        if (!problem.isEmpty()) {
            say(problem);
            return;
        }
        if (services_.status)
            services_.status->showProgress(0, QStringLiteral("Validation en cours"));
        processing::TransferPostings(*ledger, saveRequest(), rows);
    } catch (const processing::Refused& refused) {
        say(refused.message());
        return;
    } catch (const std::exception& e) {
        say(QStringLiteral("Le transfert n'a pas été fait :\n\n") + QString::fromUtf8(e.what()));
        return;
    }
    if (services_.status)
        services_.status->showStatusMessage();
    loadReconciliation();
    modified_ = false;
    focusSelectionPanel();
}

void ReconciliationWindow::cancel() {
    bool* quitting = session_.quitInProgress;
    if (modified_) {
        const SaveAnswer answer =
            askToSaveChanges(services_.message, kCaption, questionSeconds_, quitting);
        if (answer == SaveAnswer::Stay) {
            focusSelectionPanel();
            return;
        }
        if (answer == SaveAnswer::Save) {
            // Saved only when the statement is explained to the cent; otherwise the pointing
            // stays on screen with the reason.
            if (save())
                showPage(Selection);
            return;
        }
    }
    modified_ = false;
    showPage(Selection);
    if (quitting && *quitting)
        emit quitContinues();
}

void ReconciliationWindow::printStatement() {
    if (services_.status)
        services_.status->showProgress(0, QStringLiteral("Edition du Rapprochement bancaire"));
    preview_->setDocument(processing::ReconciliationStatementDocument(
        context_.code(), loadedAccount_, title_->text(), date_->text(), figures_, load_.entries));
    showPage(Preview);
    if (services_.status)
        services_.status->showStatusMessage();
}

void ReconciliationWindow::focusSelectionPanel() {
    if (page() == Selection)
        account_->setFocus(Qt::OtherFocusReason);
    else if (page() == Reconciliation)
        lists_[0]->setFocus(Qt::OtherFocusReason);
}

}  // namespace qm::accounting
