#include "accounting/windows/account_history_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounting/files/account_history.h"
#include "accounting/files/accounting_context.h"
#include "accounting/windows/accounting_widgets.h"
#include "core/services/message_service.h"
#include "core/services/navigator.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::accounting {

using core::Money;

namespace {

QList<QPointer<AccountHistoryWindow>>& loadedWindows() {
    static QList<QPointer<AccountHistoryWindow>> windows;
    return windows;
}

QString amount(Money m) {
    return m.isZero() ? QString() : m.toString(Money::Format::Standard);
}

// The account list asks for its entries each time it opens.
class AccountField : public QComboBox {
public:
    std::function<void()> opening;
    void showPopup() override {
        if (opening)
            opening();
        QComboBox::showPopup();
    }
};

}  // namespace

void AccountHistorySheet::onMenuAction(const QString& command, bool) {
    window_.onMenuAction(command);
}

void AccountHistorySheet::onMenuRefresh() {
    window_.onMenuRefresh();
}

AccountHistoryWindow::AccountHistoryWindow(AccountingContext& context, core::Services services,
                                           activity::WindowSession session, QWidget* parent)
    : QWidget(parent), context_(context), services_(services), session_(session), sheet_(*this) {
    setObjectName(QStringLiteral("frmComptaHistorique"));
    const QString caption = QStringLiteral("Historique des comptes");
    setWindowTitle(caption);
    sheet_.setCaption(caption);
    sheet_.setNavigatorId(kNavigatorId);

    bar_ = new WindowBar(QStringLiteral("Historique "));
    type_ = new QComboBox;
    type_->setObjectName(QStringLiteral("HISTORIQUE_histo"));
    type_->setToolTip(QStringLiteral("Liste des types de comptes"));
    type_->addItem(QStringLiteral("Plan comptable"), Chart);
    type_->addItem(QStringLiteral("Client"), Customers);
    type_->addItem(QStringLiteral("Fournisseur"), Suppliers);
    type_->addItem(QStringLiteral("Tous les comptes"), All);
    type_->setCurrentIndex(3);
    auto* field = new AccountField;
    field->opening = [this] { fillAccounts(); };
    account_ = field;
    account_->setObjectName(QStringLiteral("HISTORIQUE_compte"));
    account_->setEditable(true);
    account_->setInsertPolicy(QComboBox::NoInsert);
    account_->setMinimumContentsLength(36);
    account_->setToolTip(QStringLiteral("Sélectionner le compte à visualiser"));
    connect(account_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (filling_)
            return;
        // Only "code - label" starts the history: a number typed by hand does not.
        const qsizetype dash = text.indexOf(QStringLiteral(" - "));
        if (dash > 0)
            onHistorique(text.left(dash));
    });
    auto* barLayout = static_cast<QHBoxLayout*>(bar_->layout());
    barLayout->insertWidget(barLayout->count() - 1, type_);
    barLayout->insertWidget(barLayout->count() - 1, new QLabel(QStringLiteral(" Compte : ")));
    barLayout->insertWidget(barLayout->count() - 1, account_);
    bar_->addButton(QStringLiteral("COMPTA_historique"), QStringLiteral("Saisie des écritures "),
                    QStringLiteral("Saisie des écriture (F5)"));
    connect(bar_, &WindowBar::clicked, this, [this](const QString& key) {
        if (key == QLatin1String("ID_Unload"))
            sheet_.requestUnload(7000);
        else if (key == QLatin1String("COMPTA_historique") && services_.navigator)
            services_.navigator->selectNavigatorItem(7200);
    });

    grid_ = new QTableWidget(0, 11);
    grid_->setObjectName(QStringLiteral("fg"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Mois/Année"), QStringLiteral("Date"), QStringLiteral("Journal"),
         QStringLiteral("Libellé"), QStringLiteral("Pièce"), QStringLiteral("Débit"),
         QStringLiteral("Crédit"), QStringLiteral("Solde"), QStringLiteral("Analytique"),
         QStringLiteral("Let."), QStringLiteral("Type")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    // A month's total row folds and unfolds its lines.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        const QTableWidgetItem* first = grid_->item(row, 0);
        if (!first || !first->font().bold() || first->text().isEmpty())
            return;
        const bool hide = !(row + 1 < grid_->rowCount() && grid_->isRowHidden(row + 1));
        for (int r = row + 1; r < grid_->rowCount(); ++r) {
            const QTableWidgetItem* i = grid_->item(r, 0);
            if (i && i->font().bold())
                break;
            grid_->setRowHidden(r, hide);
        }
    });
    preview_ = new ui::PreviewView;
    pages_ = new QStackedWidget;
    pages_->addWidget(grid_);
    pages_->addWidget(preview_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar_);
    layout->addWidget(pages_, 1);

    connect(&context_, &AccountingContext::exerciceChanged, this,
            [this] { sheet_.requestUnload(7000); });
    loadedWindows().append(this);
    if (session_.statusBar)
        session_.statusBar->countOpenModule(true);
    showTab(1);
}

AccountHistoryWindow::~AccountHistoryWindow() {
    loadedWindows().removeAll(this);
    if (session_.statusBar)
        session_.statusBar->countOpenModule(false);
}

AccountHistoryWindow* AccountHistoryWindow::loaded(const AccountingContext& context) {
    for (const QPointer<AccountHistoryWindow>& w : loadedWindows())
        if (w && &w->context_ == &context)
            return w;
    return nullptr;
}

int AccountHistoryWindow::tab() const {
    return pages_->currentIndex() + 1;
}

void AccountHistoryWindow::fillAccounts() {
    filling_ = true;
    const QString text = account_->currentText();
    account_->clear();
    for (const auto& [code, label] : historyAccounts(context_, type_->currentData().toInt()))
        account_->addItem(code + QStringLiteral(" - ") + label, code);
    account_->setEditText(text);
    filling_ = false;
}

void AccountHistoryWindow::showAccount(const QString& account) {
    const QString code = account.trimmed();
    if (code.isEmpty())
        return;
    const AccountingFolder& f = context_.folder();
    const int type = code.contains(f.customerRoot)   ? Customers
                     : code.contains(f.supplierRoot) ? Suppliers
                                                     : Chart;
    type_->setCurrentIndex(type_->findData(type));
    filling_ = true;
    account_->setEditText(code);
    filling_ = false;
}

void AccountHistoryWindow::onHistorique(const QString& account) {
    const QString code = account.trimmed();
    if (code.isEmpty())
        return;
    shown_ = code;
    const QList<HistoryRow> rows = accountHistory(context_, code);
    grid_->setUpdatesEnabled(false);
    grid_->clearContents();
    grid_->setRowCount(int(rows.size()));
    const QLocale french(QLocale::French, QLocale::France);
    for (int r = 0; r < rows.size(); ++r) {
        const HistoryRow& h = rows[r];
        const bool line = h.kind == HistoryRow::Kind::Line;
        const QStringList cells{
            h.kind == HistoryRow::Kind::Total ? QString() : h.month,
            line ? french.toString(h.date, QStringLiteral("dd/MM/yyyy")) : QString(),
            h.journal,
            h.label,
            h.piece,
            amount(h.debit),
            amount(h.credit),
            h.balance,
            h.analytic,
            h.lettering,
            h.type};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 5 && c <= 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else if (c >= 8)
                item->setTextAlignment(Qt::AlignCenter);
            if (!line) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                if (h.kind == HistoryRow::Kind::Month)
                    item->setBackground(QColor(225, 225, 225));
            }
            grid_->setItem(r, c, item);
        }
    }
    grid_->resizeColumnsToContents();
    grid_->setUpdatesEnabled(true);
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
    focusContent();
}

void AccountHistoryWindow::showTab(int tab) {
    pages_->setCurrentIndex(tab - 1);
    sheet_.setMode(ui::FormMode(tab));
    onMenuRefresh();
}

void AccountHistoryWindow::focusContent() {
    if (pages_->currentIndex() == 0)
        grid_->setFocus(Qt::OtherFocusReason);
    else
        preview_->setFocus(Qt::OtherFocusReason);
}

void AccountHistoryWindow::onMenuRefresh() {
    if (!session_.band)
        return;
    static const QStringList all{
        "ID_Actualiser",  "ID_Précédent",  "ID_Suivant",    "ID_Séparation2", "ID_Imprimer",
        "ID_Pdf",         "ID_Fermer",     "ID_Modifier",   "ID_Saisie",      "ID_Annuler",
        "ID_Enregistrer", "ID_Visualiser", "ID_Séparation", "ID_Exécuter",    "ID_Graphique",
        "ID_Nouveau",     "ID_Dupliquer",  "ID_Aperçu"};
    session_.band->enableItems(all, false);
    if (pages_->currentIndex() == 0)
        session_.band->enableItems({QStringLiteral("ID_Aperçu")}, true);
    else
        session_.band->enableItems({"ID_Imprimer", "ID_Pdf", "ID_Fermer"}, true);
}

void AccountHistoryWindow::onMenuAction(const QString& command) {
    if (command == QLatin1String("ID_Actualiser")) {
        focusContent();
    } else if (command == QString::fromUtf16(u"ID_Aperçu")) {
        const QString title = QStringLiteral("Historique du compte ") + shown_ +
                              QStringLiteral("\nExercice ") + context_.code();
        if (previewTable(*preview_, *grid_, {5, 6, 7}, windowTitle(), title, session_.band))
            showTab(2);
    } else if (runPreviewCommand(command, *preview_, services_.message, windowTitle(), this)) {
    } else if (command == QLatin1String("ID_Fermer")) {
        showTab(1);
        focusContent();
    }
}

}  // namespace qm::accounting
