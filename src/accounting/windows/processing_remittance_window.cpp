#include "accounting/windows/processing_remittance_window.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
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
#include "rules/settings_reads.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/dates/date_services.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::accounting {

using core::Money;
using core::MsgAnswer;
using core::MsgKind;

namespace {

const QString kCaption = QStringLiteral("Remise de chèques");
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kNotPointed = QStringLiteral(" Ecritures non pointées");

}  // namespace

RemittanceWindow::RemittanceWindow(AccountingContext& context, core::Services services,
                                   activity::WindowSession session, QWidget* parent)
    : QWidget(parent),
      context_(context),
      services_(services),
      session_(session),
      sheet_(*this, QStringLiteral("frmComptaRemiseChèques"), kCaption, kNavigatorId),
      lock_(context, services, session, sheet_, kCaption, 7209) {
    auto* side = new WindowBar(kCaption);
    pointage_ = side->addButton(QStringLiteral("Pointage"), kNotPointed,
                                QStringLiteral("Cliquer pour afficher les écritures non pointées"));
    pointage_->setCheckable(true);
    connect(side, &WindowBar::clicked, this, [this](const QString& key) {
        if (key == QStringLiteral("ID_Unload"))
            sheet_.requestUnload(7209);
        else if (key == QStringLiteral("Pointage"))
            switchPointage();
    });

    // The header: the day, the bank, the number and the label of the remittance.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("SmartUI1_1"));
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(4, 2, 4, 2);
    date_ = new QLineEdit;
    date_->setObjectName(QStringLiteral("date"));
    date_->setMaximumWidth(100);
    auto* banks = new FillOnOpenCombo;
    banks->opening = [this] { fillBanks(); };
    bank_ = banks;
    bank_->setObjectName(QStringLiteral("banque"));
    bank_->setToolTip(QStringLiteral("Banque de la remise des chèques"));
    bank_->setMinimumContentsLength(24);
    number_ = new QComboBox;
    number_->setObjectName(QStringLiteral("numero"));
    for (int n = 1; n <= 30; ++n) number_->addItem(QString::number(n));
    label_ = new QLineEdit;
    label_->setObjectName(QStringLiteral("libelle"));
    h->addWidget(new QLabel(QStringLiteral("Date :")));
    h->addWidget(date_);
    h->addSpacing(12);
    h->addWidget(new QLabel(QStringLiteral("Banque :")));
    h->addWidget(bank_);
    h->addSpacing(12);
    h->addWidget(new QLabel(QStringLiteral("Numéro de bordereau :")));
    h->addWidget(number_);
    h->addSpacing(12);
    h->addWidget(new QLabel(QStringLiteral("Libellé de la pièce :")));
    h->addWidget(label_, 1);

    grid_ = new QTableWidget(0, ColumnCount);
    grid_->setObjectName(QStringLiteral("fa"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Pointage"), QStringLiteral("Date"),
                                      QStringLiteral("Libellé"), QStringLiteral("Analytique"),
                                      QStringLiteral("Montant"), QStringLiteral("N° du Chèque"),
                                      QString()});
    grid_->setColumnHidden(Enr, true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row) { toggleRow(row); });

    // The totals under the list; they are shown, never typed.
    auto* totals = new QWidget;
    totals->setObjectName(QStringLiteral("SmartUI2"));
    auto* t = new QHBoxLayout(totals);
    t->setContentsMargins(4, 2, 4, 2);
    total_ = new QLabel(QStringLiteral(" 0,00 "));
    total_->setObjectName(QStringLiteral("total"));
    count_ = new QLabel(QStringLiteral(" 0 "));
    count_->setObjectName(QStringLiteral("nombre"));
    t->addWidget(new QLabel(QStringLiteral("Montant de la remise :")));
    t->addWidget(total_);
    t->addSpacing(24);
    t->addWidget(new QLabel(QStringLiteral("Nombre de chèques pointés :")));
    t->addWidget(count_);
    t->addStretch(1);

    auto* list = new QWidget;
    auto* l = new QVBoxLayout(list);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(header);
    l->addWidget(grid_, 1);
    l->addWidget(totals);
    preview_ = new ui::PreviewView;
    preview_->setObjectName(QStringLiteral("vp"));
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("SSActiveTabs1"));
    pages_->addTab(list, QStringLiteral("Chèques"));
    pages_->addTab(preview_, QStringLiteral("Aperçu"));
    connect(pages_, &QTabWidget::currentChanged, this, [this] { onMenuRefresh(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(side);
    layout->addWidget(pages_, 1);

    // Opening: today, the default bank, remittance 1.
    const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
    lastDate_ = today.toString(kDateFormat);
    date_->setText(lastDate_);
    fillBanks();
    {
        WindowLedger ledger(context_, services_);
        const auto [code, title] = processing::DefaultRemittanceBank(*ledger, context_.code());
        bank_->setCurrentIndex(code.isEmpty() ? -1 : bank_->findData(code));
    }
    number_->setCurrentIndex(0);
    connect(date_, &QLineEdit::editingFinished, this, [this] { dateEdited(); });
    connect(bank_, &QComboBox::currentIndexChanged, this, [this] { keyChanged(true); });
    connect(number_, &QComboBox::currentIndexChanged, this, [this] { keyChanged(false); });
    loading_ = false;
    loadChequeList();
    connect(&context_, &AccountingContext::exerciceChanged, this,
            [this] { sheet_.requestUnload(7209); });
}

RemittanceWindow::~RemittanceWindow() = default;

bool RemittanceWindow::isPreviewShown() const {
    return pages_->currentIndex() == 1;
}

processing::RemittanceKey RemittanceWindow::key() const {
    return {QDate::fromString(date_->text().trimmed(), kDateFormat), bankCode(),
            number_->currentIndex() + 1};
}

QString RemittanceWindow::bankCode() const {
    return bank_->currentData().toString();
}

void RemittanceWindow::fillBanks() {
    const QString code = bankCode();
    const bool was = loading_;
    loading_ = true;
    bank_->clear();
    WindowLedger ledger(context_, services_);
    for (const auto& [id, title] : processing::RemittanceBanks(*ledger, context_.code()))
        bank_->addItem(title, id);
    bank_->setCurrentIndex(code.isEmpty() ? -1 : bank_->findData(code));
    loading_ = was;
}

void RemittanceWindow::dateEdited() {
    if (loading_)
        return;
    const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
    const QString text = ui::normaliseDateText(date_->text().trimmed(), today);
    // Text that is no date keeps the list as it is.
    if (!QDate::fromString(text, kDateFormat).isValid())
        return;
    date_->setText(text);
    if (text == lastDate_)
        return;
    lastDate_ = text;
    keyChanged(true);
}

void RemittanceWindow::keyChanged(bool resetNumber) {
    if (loading_)
        return;
    if (resetNumber) {
        loading_ = true;
        number_->setCurrentIndex(0);
        loading_ = false;
    }
    label_->clear();
    loadChequeList();
}

void RemittanceWindow::loadChequeList() {
    const processing::RemittanceKey k = key();
    if (loading_ || !k.date.isValid())
        return;
    if (services_.status)
        services_.status->showProgress(0, QStringLiteral("Requête en cours"));
    processing::ChequeList list;
    {
        WindowLedger ledger(context_, services_);
        list = processing::LoadCheques(*ledger, k);
    }
    cheques_ = list.cheques;
    grid_->setUpdatesEnabled(false);
    grid_->clearContents();
    grid_->setRowCount(int(cheques_.size()));
    const QLocale french(QLocale::French, QLocale::France);
    for (int i = 0; i < cheques_.size(); ++i) {
        const processing::Cheque& c = cheques_[i];
        const QStringList texts{QString(),
                                french.toString(c.date, QStringLiteral("dd MMM yyyy")),
                                c.label,
                                c.analytic,
                                c.amount.toString(Money::Format::Standard),
                                c.piece,
                                QString::number(c.enr)};
        for (int col = 0; col < ColumnCount; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            item->setTextAlignment((col == Pointage ? Qt::AlignHCenter
                                    : col == Amount ? Qt::AlignRight
                                                    : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
            if (c.frozen) {
                QFont struck = item->font();
                struck.setStrikeOut(true);
                item->setFont(struck);
            }
            grid_->setItem(i, col, item);
        }
        grid_->item(i, Pointage)->setCheckState(c.ticked || c.frozen ? Qt::Checked : Qt::Unchecked);
        grid_->setRowHidden(i, pointage_->isChecked() && (c.ticked || c.frozen));
    }
    if (list.validated)
        label_->setText(list.label);
    grid_->resizeColumnsToContents();
    if (!cheques_.isEmpty())
        grid_->setCurrentCell(0, Pointage);
    grid_->setUpdatesEnabled(true);
    updateTotals();
    if (services_.status)
        services_.status->showStatusMessage();
}

bool RemittanceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        toggleRow(grid_->currentRow());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RemittanceWindow::toggleRow(int row) {
    if (row < 0 || row >= cheques_.size() || cheques_[row].frozen)
        return;
    if (!modified_) {
        modified_ = true;
        onMenuRefresh();
    }
    processing::Cheque& c = cheques_[row];
    c.ticked = !c.ticked;
    grid_->item(row, Pointage)->setCheckState(c.ticked ? Qt::Checked : Qt::Unchecked);
    for (int col = 0; col < ColumnCount; ++col)
        grid_->item(row, col)->setBackground(c.ticked ? QBrush(QColor(255, 255, 0)) : QBrush());
    updateTotals();
}

void RemittanceWindow::switchPointage() {
    const bool on = pointage_->isChecked();
    for (int i = 0; i < cheques_.size(); ++i)
        if (cheques_[i].ticked || cheques_[i].frozen)
            grid_->setRowHidden(i, on);
    pointage_->setText(on ? QStringLiteral(" Toutes les écritures") : kNotPointed);
    pointage_->setToolTip(
        on ? QStringLiteral("Cliquer pour afficher la liste de toutes les écritures")
           : QStringLiteral("Cliquer pour afficher la liste des écritures non pointées"));
}

void RemittanceWindow::updateTotals() {
    const bool hiding = pointage_->isChecked();
    const int noted = grid_->currentRow();
    int count = 0;
    Money total;
    for (int i = 0; i < cheques_.size(); ++i) {
        if (cheques_[i].frozen || !cheques_[i].ticked)
            continue;
        ++count;
        total += cheques_[i].amount;
        if (hiding)
            grid_->setRowHidden(i, true);
    }
    if (hiding && noted >= 0) {
        // The next clear row below, else the nearest above.
        auto clear = [this](int i) { return !cheques_[i].frozen && !cheques_[i].ticked; };
        int next = -1;
        for (int i = noted; i < cheques_.size() && next < 0; ++i)
            if (clear(i))
                next = i;
        for (int i = noted - 1; i >= 0 && next < 0; --i)
            if (clear(i))
                next = i;
        if (next >= 0)
            grid_->setCurrentCell(next, Pointage);
    }
    count_->setText(QStringLiteral(" %1 ").arg(count));
    total_->setText(QLatin1Char(' ') + total.toString(Money::Format::Standard) + QLatin1Char(' '));
}

void RemittanceWindow::onMenuRefresh() {
    if (!session_.band)
        return;
    session_.band->enableItems(
        {"ID_Nouveau", "ID_Dupliquer", "ID_Modifier", "ID_Séparation", "ID_Visualiser", "ID_Aperçu",
         "ID_Précédent", "ID_Suivant", "ID_Séparation2", "ID_Imprimer", "ID_Pdf", "ID_Fermer",
         "ID_Annuler", "ID_Enregistrer", "ID_Exécuter", "ID_Actualiser", "ID_Graphique",
         "ID_Saisie"},
        false);
    if (!isPreviewShown()) {
        session_.band->enableItems({QStringLiteral("ID_Aperçu")}, true);
        if (modified_)
            session_.band->enableItems({QStringLiteral("ID_Annuler")}, true);
        if (modified_ && previewed_)
            session_.band->enableItems({QStringLiteral("ID_Enregistrer")}, true);
    } else {
        session_.band->enableItems(
            {QStringLiteral("ID_Fermer"), QStringLiteral("ID_Imprimer"), QStringLiteral("ID_Pdf")},
            true);
    }
}

void RemittanceWindow::showTab(int tab) {
    pages_->setCurrentIndex(tab);
    focusWindow();
}

void RemittanceWindow::onMenuAction(const QString& command) {
    if (command == QStringLiteral("ID_Annuler")) {
        cancel();
    } else if (command == QStringLiteral("ID_Aperçu")) {
        if (isEdition()) {
            previewed_ = true;
            showTab(1);
        } else {
            focusWindow();
        }
    } else if (command == QStringLiteral("ID_Fermer")) {
        showTab(0);
    } else if (command == QStringLiteral("ID_Enregistrer")) {
        validate();
    } else if (isPreviewShown()) {
        runPreviewCommand(command, *preview_, services_.message, kCaption, this);
    }
}

bool RemittanceWindow::isEdition() {
    processing::RemittanceLetter letter;
    {
        WindowLedger ledger(context_, services_);
        if (!processing::LoadRemittanceBank(*ledger, bankCode(), letter)) {
            say(QStringLiteral("Paramétrer le Compte financier qui est relié à la Banque : ") +
                    bank_->currentText(),
                QStringLiteral("Contrôle de cohérence"));
            return false;
        }
    }
    if (services_.status)
        services_.status->showProgress(0, QStringLiteral("Aperçu en cours"));
    letter.organisation =
        rules::getLicenceSetting(context_.connection(), QStringLiteral("LICENCE_nom"));
    letter.town =
        rules::getLicenceSetting(context_.connection(), QStringLiteral("LICENCE_commune"));
    letter.number = number_->currentIndex() + 1;
    letter.label = label_->text().trimmed();
    letter.dateText = date_->text().trimmed();
    for (const processing::Cheque& c : cheques_)
        if (c.ticked && !c.frozen)
            letter.cheques.append(c);
    preview_->setDocument(processing::RemittanceLetterDocument(letter));
    if (services_.status)
        services_.status->showStatusMessage();
    return true;
}

bool RemittanceWindow::ask(const QString& text) {
    return services_.message &&
           services_.message->timedMsgBox(text, MsgKind::YesNo, MsgAnswer::No,
                                          QStringLiteral("Confirmation"), 30) == MsgAnswer::Yes;
}

void RemittanceWindow::say(const QString& text, const QString& title) {
    if (services_.message)
        services_.message->timedMsgBox(text, MsgKind::Ok, MsgAnswer::Ok, title, 30);
}

void RemittanceWindow::validate() {
    processing::RemittanceRequest request;
    request.key = key();
    request.label = label_->text();
    for (const processing::Cheque& c : cheques_) {
        if (c.frozen)
            continue;
        (c.ticked ? request.ticked : request.unticked).append(c.enr);
    }
    if (!request.key.date.isValid())
        return;
    // Everything to ask is asked before the validation opens its transaction.
    processing::RemittanceConsent consent;
    try {
        WindowLedger ledger(context_, services_);
        const processing::RemittanceCheck check = processing::CheckRemittance(*ledger, request);
        if (!check.refusal.isEmpty()) {
            say(check.refusal, check.refusalTitle);
            focusWindow();
            return;
        }
        if (check.silent)
            return;
        if (!check.nextYear.isEmpty()) {
            if (!ask(processing::RemittanceNextYearQuestion(check.nextYear))) {
                focusWindow();
                return;
            }
            consent.nextYear = true;
        }
        if (check.modifies) {
            if (!ask(processing::RemittanceChangeQuestion())) {
                focusWindow();
                return;
            }
            consent.modification = true;
        }
        if (services_.status)
            services_.status->showProgress(0, QStringLiteral("Traitement de la remise de chèques"));
        const auto outcome = processing::ValidateRemittance(*ledger, request, consent);
        if (services_.status)
            services_.status->showStatusMessage();
        if (!outcome)
            return;
    } catch (const processing::Refused& refused) {
        if (services_.status)
            services_.status->showStatusMessage();
        say(refused.message(), QStringLiteral("Contrôle"));
        focusWindow();
        return;
    } catch (const std::exception& e) {
        if (services_.status)
            services_.status->showStatusMessage();
        say(QString::fromUtf8(e.what()), QStringLiteral("Contrôle"));
        focusWindow();
        return;
    }
    modified_ = false;
    previewed_ = false;
    onMenuRefresh();
    loadChequeList();
    focusWindow();
}

void RemittanceWindow::cancel() {
    bool* quitting = session_.quitInProgress;
    if (modified_ && previewed_) {
        const SaveAnswer answer =
            askToSaveChanges(services_.message, kCaption, questionSeconds_, quitting);
        if (answer == SaveAnswer::Stay) {
            focusWindow();
            return;
        }
        if (answer == SaveAnswer::Save) {
            validate();
            return;
        }
    }
    loadChequeList();
    modified_ = false;
    onMenuRefresh();
    if (quitting && *quitting)
        emit quitContinues();
}

void RemittanceWindow::focusWindow() {
    if (isPreviewShown())
        preview_->setFocus(Qt::OtherFocusReason);
    else
        grid_->setFocus(Qt::OtherFocusReason);
}

}  // namespace qm::accounting
