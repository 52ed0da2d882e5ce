#include "accounting/windows/processing_lettering_window.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounting/files/accounting_context.h"
#include "accounting/posted_entries.h"
#include "accounting/processing/entry_numbering.h"
#include "accounting/windows/accounting_widgets.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/dates/date_services.h"

namespace qm::accounting {

using core::Money;
using processing::LetteringMode;

namespace {

const QString kCaption = QStringLiteral("Lettrage des Ecritures");
const QString kSplit = QStringLiteral(" - ");

QString amount(Money m) {
    return m.isZero() ? QString() : m.toString(Money::Format::Standard);
}

// The account number of a chooser's text: what stands before " - ", when it stands after the
// first character.
QString accountOf(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype dash = t.indexOf(kSplit, 1);
    return dash > 0 ? t.left(dash).trimmed() : t;
}

// The account list asks for its entries each time it opens.
class AccountChooser : public QComboBox {
public:
    std::function<void()> opening;
    void showPopup() override {
        if (opening)
            opening();
        QComboBox::showPopup();
    }
};

QLabel* boldLabel(const QString& text, const QString& key = {}) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setObjectName(key);
    return l;
}

}  // namespace

LetteringWindow::LetteringWindow(AccountingContext& context, core::Services services,
                                 activity::WindowSession session, QWidget* parent)
    : QWidget(parent),
      context_(context),
      services_(services),
      session_(session),
      sheet_(*this, QStringLiteral("frmComptaLettrage"), kCaption, kNavigatorId),
      lock_(context, services, session, sheet_, kCaption, 7209) {
    // The top bar: the account, the mode and the dates.
    auto* top = new WindowBar(QStringLiteral("Lettrage"));
    auto* topLayout = static_cast<QHBoxLayout*>(top->layout());
    auto place = [topLayout](QWidget* w) { topLayout->insertWidget(topLayout->count() - 1, w); };
    place(new QLabel(QStringLiteral("du Compte :")));
    accountShown_ = boldLabel(QString(), QStringLiteral("LETTRAGE_compte2"));
    accountShown_->hide();
    place(accountShown_);
    auto* chooser = new AccountChooser;
    chooser->opening = [this] { fillAccounts(); };
    accountField_ = chooser;
    accountField_->setObjectName(QStringLiteral("LETTRAGE_compte"));
    accountField_->setEditable(true);
    accountField_->setInsertPolicy(QComboBox::NoInsert);
    accountField_->setMinimumContentsLength(30);
    accountField_->setToolTip(QStringLiteral("Sélectionner le compte à visualiser"));
    connect(accountField_, &QComboBox::activated, this, [this](int index) {
        if (!filling_)
            onHistorique(accountField_->itemData(index).toString());
    });
    connect(accountField_->lineEdit(), &QLineEdit::returnPressed, this, [this] { accountTyped(); });
    connect(accountField_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { accountTyped(); });
    toLetter_ = new QRadioButton(QStringLiteral("à Lettrer "));
    toLetter_->setObjectName(QStringLiteral("option1"));
    toLetter_->setChecked(true);
    lettered_ = new QRadioButton(QStringLiteral("Lettrées "));
    lettered_->setObjectName(QStringLiteral("option2"));
    for (QRadioButton* option : {toLetter_, lettered_})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (!on)
                return;
            onHistorique(account_);
            focusCurrentInput();
        });
    auto* fromCaption = new QLabel(QStringLiteral("du :"));
    from_ = new QLineEdit;
    from_->setObjectName(QStringLiteral("DATE_debut"));
    from_->setToolTip(QStringLiteral("Date de début du lettrage"));
    auto* toCaption = new QLabel(QStringLiteral("jusqu'au : "));
    to_ = new QLineEdit;
    to_->setObjectName(QStringLiteral("DATE_fin"));
    to_->setToolTip(QStringLiteral("Date de fin du lettrage"));
    for (QLineEdit* field : {from_, to_}) {
        field->setMaximumWidth(100);
        connect(field, &QLineEdit::editingFinished, this, [this, field] { dateEdited(field); });
    }
    choosing_ = {accountField_, toLetter_, lettered_, fromCaption, from_, toCaption, to_};
    for (QWidget* w : choosing_) place(w);
    connect(top, &WindowBar::clicked, this, [this](const QString& key) {
        // Ticks not saved are lost: the window leaves without a question.
        if (key == QLatin1String("ID_Unload"))
            sheet_.requestUnload(7209);
    });

    // The second bar: the code given next and the ticked totals.
    auto* second = new QWidget;
    second->setObjectName(QStringLiteral("SmartUI1_1"));
    auto* secondLayout = new QHBoxLayout(second);
    secondLayout->setContentsMargins(4, 2, 4, 2);
    auto* codeCaption = new QLabel(QStringLiteral("&Lettre(s) :"));
    code_ = new QLineEdit;
    code_->setObjectName(QStringLiteral("COMPTE_lettre"));
    code_->setToolTip(QStringLiteral("Lettres à utiliser"));
    code_->setMaximumWidth(80);
    codeCaption->setBuddy(code_);
    connect(code_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Codes are upper case, as the lines take them.
        const int at = code_->cursorPosition();
        code_->setText(text.toUpper());
        code_->setCursorPosition(at);
        if (ticks_)
            ticks_->setCode(text);
    });
    debit_ = new QLabel(QStringLiteral("0,00"));
    debit_->setObjectName(QStringLiteral("LETTRAGE_débit"));
    credit_ = new QLabel(QStringLiteral("0,00"));
    credit_->setObjectName(QStringLiteral("LETTRAGE_crédit"));
    balance_ = boldLabel(QStringLiteral("0,00"), QStringLiteral("LETTRAGE_solde"));
    filter_ = new QToolButton;
    filter_->setObjectName(QStringLiteral("filtrer"));
    filter_->setText(QStringLiteral("Filtrer"));
    filter_->setToolTip(QStringLiteral("Filtrer un pointage"));
    filter_->setAutoRaise(true);
    connect(filter_, &QToolButton::clicked, this, [this] { switchFilter(); });
    secondLayout->addWidget(codeCaption);
    secondLayout->addWidget(code_);
    for (const auto& [caption, value] :
         {std::pair{"Débit :", debit_}, std::pair{"Crédit :", credit_},
          std::pair{"Solde :", balance_}}) {
        secondLayout->addSpacing(12);
        secondLayout->addWidget(new QLabel(QString::fromUtf8(caption)));
        secondLayout->addWidget(value);
    }
    secondLayout->addSpacing(12);
    secondLayout->addWidget(filter_);
    secondLayout->addStretch(1);

    grid_ = new QTableWidget(0, ColumnCount);
    grid_->setObjectName(QStringLiteral("fa"));
    grid_->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Ligne"), QStringLiteral("Type"), QStringLiteral("Date"),
         QStringLiteral("Journal"), QStringLiteral("Libellé"), QStringLiteral("Débit"),
         QStringLiteral("Crédit"), QStringLiteral("Pointage"), QStringLiteral("Lettrage"),
         QStringLiteral("Pièce"), QStringLiteral("Analytique"), QStringLiteral("Solde")});
    grid_->setColumnHidden(Enr, true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row) { toggleLine(row); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(second);
    layout->addWidget(grid_, 1);

    connect(&context_, &AccountingContext::exerciceChanged, this,
            [this] { sheet_.requestUnload(7209); });
    onHistorique(QString());
}

LetteringWindow::~LetteringWindow() = default;

bool LetteringWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_) {
        if (event->type() == QEvent::FocusIn) {
            if (!lettering_ && ticks_ && !ticks_->lines().isEmpty())
                setLettering(true);
            onMenuRefresh();
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            toggleLine(grid_->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LetteringWindow::fillAccounts() {
    filling_ = true;
    const QString text = accountField_->currentText();
    accountField_->clear();
    WindowLedger ledger(context_, services_);
    for (const auto& [code, label] : processing::LettrableAccounts(*ledger, context_.code()))
        accountField_->addItem(code + kSplit + label, code);
    accountField_->setEditText(text);
    filling_ = false;
}

void LetteringWindow::accountTyped() {
    if (filling_ || lettering_)
        return;
    const QString code = accountOf(accountField_->currentText());
    if (code != account_)
        onHistorique(code);
}

void LetteringWindow::dateEdited(QLineEdit* field) {
    const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
    const QString text = ui::normaliseDateText(field->text().trimmed(), today);
    const bool changed = text != field->property("shown").toString();
    field->setText(text);
    field->setProperty("shown", text);
    if (changed && !account_.isEmpty())
        onHistorique(account_);
}

void LetteringWindow::onHistorique(const QString& account) {
    account_ = account.trimmed();
    processing::LetteringRequest r;
    r.year = context_.code();
    r.account = account_;
    r.mode = lettered_->isChecked() ? LetteringMode::Lettered : LetteringMode::ToLetter;
    r.from = QDate::fromString(from_->text(), QStringLiteral("dd/MM/yyyy"));
    r.to = QDate::fromString(to_->text(), QStringLiteral("dd/MM/yyyy"));
    r.filter = filterOn_;
    r.filterCode = filterCode_;
    processing::LetteringLoad load;
    if (!account_.isEmpty()) {
        WindowLedger ledger(context_, services_);
        load = processing::LoadLettering(*ledger, r);
    }
    ticks_ = std::make_unique<processing::LetteringSheet>(r.mode, load.lines, load.nextCode);
    code_->setText(ticks_->code());

    const auto& lines = ticks_->lines();
    grid_->clearContents();
    grid_->setRowCount(int(lines.size()) + 1);
    Money runDebit, runCredit;
    auto set = [this](int row, int column, const QString& text, Qt::Alignment align) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(align | Qt::AlignVCenter);
        grid_->setItem(row, column, item);
        return item;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const processing::LetteringLine& l = lines[i];
        runDebit += l.debit;
        runCredit += l.credit;
        set(i, Enr, QString::number(l.enr), Qt::AlignLeft);
        set(i, Line, QString::number(i + 1), Qt::AlignCenter);
        set(i, Type, l.type, Qt::AlignCenter);
        set(i, Date, l.date.toString(QStringLiteral("dd/MM/yyyy")), Qt::AlignCenter);
        set(i, Journal, l.journal, Qt::AlignLeft);
        set(i, Label, l.label, Qt::AlignLeft);
        set(i, Debit, amount(l.debit), Qt::AlignRight);
        set(i, Credit, amount(l.credit), Qt::AlignRight);
        set(i, Pointage, l.pointage, Qt::AlignLeft);
        set(i, Code, ticks_->shownCode(i), Qt::AlignCenter);
        set(i, Piece, l.piece, Qt::AlignLeft);
        set(i, Analytic, l.analytic, Qt::AlignLeft);
        set(i, Balance, FormatBalance(runDebit, runCredit), Qt::AlignRight);
    }
    const int total = int(lines.size());
    Money allDebit, allCredit;
    for (const processing::LetteringLine& l : lines) {
        allDebit += l.debit;
        allCredit += l.credit;
    }
    for (int c = 0; c < ColumnCount; ++c) {
        QString text;
        if (c == Line)
            text = QStringLiteral("Totaux");
        else if (c == Debit)
            text = allDebit.toString(Money::Format::Standard);
        else if (c == Credit)
            text = allCredit.toString(Money::Format::Standard);
        else if (c == Balance && total > 0)
            text = FormatBalance(runDebit, runCredit);
        QTableWidgetItem* item =
            set(total, c, text, c >= Debit && c != Code ? Qt::AlignRight : Qt::AlignCenter);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setForeground(Qt::black);
        item->setBackground(Qt::yellow);
    }
    grid_->resizeColumnsToContents();
    grid_->setCurrentCell(0, Line);
    showTicks();
}

void LetteringWindow::showTicks() {
    if (!ticks_)
        return;
    for (int i = 0; i < ticks_->lines().size(); ++i)
        if (QTableWidgetItem* item = grid_->item(i, Code))
            item->setText(ticks_->shownCode(i));
    debit_->setText(ticks_->tickedDebit().toString(Money::Format::Standard));
    credit_->setText(ticks_->tickedCredit().toString(Money::Format::Standard));
    balance_->setText(ticks_->tickedBalanceText());
}

void LetteringWindow::toggleLine(int row) {
    if (!ticks_ || row < 0 || row >= ticks_->lines().size())
        return;
    if (!lettering_)
        setLettering(true);
    ticks_->toggle(row);
    showTicks();
    onMenuRefresh();
}

void LetteringWindow::setLettering(bool on) {
    lettering_ = on;
    accountShown_->setText(accountField_->currentText());
    accountShown_->setVisible(on);
    for (QWidget* w : choosing_) w->setVisible(!on);
}

void LetteringWindow::updateSaveCommand() {
    if (session_.band)
        session_.band->enableItems({QStringLiteral("ID_Enregistrer")},
                                   lettering_ && ticks_ && ticks_->canSave());
}

void LetteringWindow::onMenuRefresh() {
    if (!session_.band)
        return;
    session_.band->enableItems(
        {"ID_Précédent", "ID_Suivant", "ID_Séparation2", "ID_Aperçu", "ID_Imprimer", "ID_Pdf",
         "ID_Fermer", "ID_Modifier", "ID_Saisie", "ID_Annuler", "ID_Enregistrer", "ID_Visualiser",
         "ID_Séparation", "ID_Exécuter", "ID_Graphique"},
        false);
    if (lettering_) {
        session_.band->enableItems({QStringLiteral("ID_Annuler")}, true);
        updateSaveCommand();
    }
}

void LetteringWindow::onMenuAction(const QString& command) {
    if (command == QStringLiteral("ID_Enregistrer"))
        save();
    else if (command == QStringLiteral("ID_Annuler"))
        cancel();
}

void LetteringWindow::switchFilter() {
    if (filterOn_) {
        filterOn_ = false;
        filterCode_.clear();
        filter_->setText(QStringLiteral("Filtrer"));
    } else {
        if (!ticks_ || ticks_->lines().isEmpty())
            return;
        const int row = std::clamp(grid_->currentRow(), 0, int(ticks_->lines().size()) - 1);
        filterOn_ = true;
        filterCode_ = ticks_->shownCode(row);
        filter_->setText(QStringLiteral("Lettrage : ") + filterCode_);
    }
    const bool keep = lettering_;
    onHistorique(account_);
    // The filter may change during a lettering; the lettering goes on over the lines shown.
    if (keep && ticks_->lines().isEmpty())
        setLettering(false);
    onMenuRefresh();
}

void LetteringWindow::save() {
    if (!lettering_ || !ticks_ || !ticks_->canSave() || account_.isEmpty())
        return;
    if (services_.status)
        services_.status->showProgress(0, QStringLiteral("Validation en cours"));
    try {
        WindowLedger ledger(context_, services_);
        processing::SaveLettering(*ledger, context_.code(), account_, *ticks_, ticks_->code());
    } catch (const processing::Refused& refused) {
        if (services_.message)
            services_.message->timedMsgBox(refused.message(), core::MsgKind::Ok,
                                           core::MsgAnswer::Ok, QStringLiteral("Attention"), 30);
    } catch (const std::exception& e) {
        if (services_.message)
            services_.message->timedMsgBox(
                QStringLiteral("Validation impossible !\n\n") + QString::fromUtf8(e.what()),
                core::MsgKind::Ok, core::MsgAnswer::Ok, QStringLiteral("Attention"), 30);
    }
    if (services_.status)
        services_.status->showStatusMessage();
    setLettering(false);
    onHistorique(account_);
    onMenuRefresh();
    focusCurrentInput();
}

void LetteringWindow::cancel() {
    if (!lettering_)
        return;
    bool* quitting = session_.quitInProgress;
    if (isModified() && services_.message) {
        bool timedOut = false;
        const core::MsgAnswer answer = services_.message->timedMsgBox(
            QStringLiteral("Voulez-vous enregistrer les modifications apportées ?"),
            core::MsgKind::YesNoCancel, core::MsgAnswer::No, kCaption, questionSeconds_, &timedOut);
        if (answer == core::MsgAnswer::Cancel) {
            if (quitting)
                *quitting = false;
            focusCurrentInput();
            return;
        }
        if (answer == core::MsgAnswer::Yes) {
            if (quitting)
                *quitting = false;
            if (ticks_->canSave()) {
                save();
                return;
            }
            if (services_.message)
                services_.message->timedMsgBox(
                    QStringLiteral("Validation impossible !\n\nLes lignes cochées ne "
                                   "s'équilibrent pas."),
                    core::MsgKind::Ok, core::MsgAnswer::Ok, QStringLiteral("Attention"), 30);
            focusCurrentInput();
            return;
        }
        if (!timedOut && quitting)
            *quitting = false;
    }
    setLettering(false);
    onMenuRefresh();
    focusCurrentInput();
    if (quitting && *quitting)
        emit quitContinues();
}

void LetteringWindow::focusCurrentInput() {
    if (!accountField_->isHidden())
        accountField_->setFocus(Qt::OtherFocusReason);
    else
        grid_->setFocus(Qt::OtherFocusReason);
}

}  // namespace qm::accounting
