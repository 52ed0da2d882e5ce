#include "accounting/windows/processing_closing_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "accounting/files/accounting_context.h"
#include "accounting/windows/accounting_widgets.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "ui/model/commands/command_band.h"

namespace qm::accounting {

namespace {

const QString kCaption = QStringLiteral("Clôture de l'exercice");
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QString shown(const QDate& d) {
    return d.isValid() ? d.toString(kDateFormat) : QString();
}

}  // namespace

YearClosingWindow::YearClosingWindow(AccountingContext& context, core::Services services,
                                     activity::WindowSession session, QWidget* parent)
    : QWidget(parent),
      context_(context),
      services_(services),
      session_(session),
      sheet_(*this, QStringLiteral("frmComptaCloture"), kCaption, kNavigatorId),
      lock_(context, services, session, sheet_, kCaption, 7209) {
    auto* bar = new WindowBar(kCaption);
    connect(bar, &WindowBar::clicked, this, [this](const QString& key) {
        if (key == QLatin1String("ID_Unload"))
            sheet_.requestUnload(7209);
    });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto line = [this](const QString& key, bool bold = false) {
        auto* f = new QLineEdit;
        f->setObjectName(key);
        if (bold) {
            QFont font = f->font();
            font.setBold(true);
            f->setFont(font);
        }
        fields_.insert(key, f);
        return f;
    };
    auto label = [](const QString& key) {
        auto* l = new QLabel;
        l->setObjectName(key);
        return l;
    };

    auto* current = new QGroupBox(QStringLiteral("Dossier en cours"));
    auto* currentForm = new QFormLayout(current);
    year_ = new QComboBox;
    year_->setObjectName(QStringLiteral("DOSSIER_exercice"));
    currentForm->addRow(QStringLiteral("Exercice\t"), year_);
    currentForm->addRow(QStringLiteral("Date début :\t"), yearStart_ = label("DOSSIER_date_debut"));
    currentForm->addRow(QStringLiteral("Date fin :\t"), yearEnd_ = label("DOSSIER_date_fin"));
    currentForm->addRow(QStringLiteral("Durée de la clôture :\t"),
                        yearOverlap_ = label("DOSSIER_chevauchement"));
    currentForm->addRow(QStringLiteral("Nouvel Exercice :\t"),
                        line(QStringLiteral("DOSSIER_exercice2"), true));
    journal_ = new QComboBox;
    journal_->setObjectName(QStringLiteral("JOURNAL_anouveau"));
    journal_->setEditable(true);
    journal_->setInsertPolicy(QComboBox::NoInsert);
    journal_->lineEdit()->setMaxLength(4);
    currentForm->addRow(QStringLiteral("Journal à-Nouveaux :\t"), journal_);
    column->addWidget(current);

    auto* identity = new QGroupBox(QStringLiteral("Coordonnées"));
    auto* identityForm = new QFormLayout(identity);
    identityForm->addRow(QStringLiteral("Nom :\t"), line(QStringLiteral("DOSSIER_nom_CE")));
    address_ = new QPlainTextEdit;
    address_->setObjectName(QStringLiteral("DOSSIER_adresse"));
    address_->setTabChangesFocus(true);
    address_->setMaximumHeight(60);
    identityForm->addRow(QStringLiteral("Adresse :\t"), address_);
    identityForm->addRow(QStringLiteral("Code postal :\t"),
                         line(QStringLiteral("DOSSIER_code_postal")));
    identityForm->addRow(QStringLiteral("Commune :\t"), line(QStringLiteral("DOSSIER_commune")));
    identityForm->addRow(QStringLiteral("SIRET :\t"), line(QStringLiteral("DOSSIER_siret")));
    identityForm->addRow(QStringLiteral("Code APE :\t"), line(QStringLiteral("DOSSIER_ape")));
    column->addWidget(identity);

    auto* dates = new QGroupBox(QStringLiteral("Dates d'exercice"));
    auto* datesForm = new QFormLayout(dates);
    datesForm->addRow(QStringLiteral("Date début :\t"),
                      line(QStringLiteral("DOSSIER_date_debut2")));
    datesForm->addRow(QStringLiteral("Date fin :\t"), line(QStringLiteral("DOSSIER_date_fin2")));
    datesForm->addRow(QStringLiteral("Durée de la clôture :\t"),
                      line(QStringLiteral("DOSSIER_chevauchement2")));
    column->addWidget(dates);

    auto* settings = new QGroupBox(QStringLiteral("Paramétrage des comptes"));
    auto* settingsForm = new QFormLayout(settings);
    settingsForm->addRow(new QLabel(QStringLiteral("<b>Longueur</b>")));
    settingsForm->addRow(QStringLiteral("Comptes généraux :\t"),
                         line(QStringLiteral("DOSSIER_longueur_comptes")));
    settingsForm->addRow(QStringLiteral("Comptes fournisseurs :\t"),
                         line(QStringLiteral("DOSSIER_longueur_fournisseurs")));
    settingsForm->addRow(QStringLiteral("Comptes clients :\t"),
                         line(QStringLiteral("DOSSIER_longueur_clients")));
    settingsForm->addRow(new QLabel(QStringLiteral("<b>Racines</b>")));
    settingsForm->addRow(QStringLiteral("Fournisseurs :\t"),
                         line(QStringLiteral("DOSSIER_racine_fournisseurs")));
    settingsForm->addRow(QStringLiteral("Clients :\t"),
                         line(QStringLiteral("DOSSIER_racine_clients")));
    column->addWidget(settings);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);

    connect(&context_, &AccountingContext::exerciceChanged, this,
            [this] { sheet_.requestUnload(7209); });
    if (lock_.isHeld()) {
        fill();
        onMenuRefresh();
    }
}

YearClosingWindow::~YearClosingWindow() = default;

void YearClosingWindow::fill() {
    WindowLedger ledger(context_, services_);
    const QString code = context_.code();
    year_->clear();
    year_->addItems(processing::YearCodes(*ledger));
    year_->setCurrentIndex(year_->findText(code));
    const processing::YearClosingProposal p = processing::ProposeYearClosing(*ledger, code);
    QStringList journals;
    {
        const activity::SqlNames n = ledger->names();
        data::Query q = ledger->conn.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                .arg(n.col(QStringLiteral("JOURNAUX"), QStringLiteral("JOURNAUX_id"),
                           data::Db::Compta),
                     n.table(QStringLiteral("JOURNAUX"), data::Db::Compta),
                     n.col(QStringLiteral("JOURNAUX"), QStringLiteral("JOURNAUX_exercice"),
                           data::Db::Compta)),
            {code});
        while (q.next()) journals << q.value(0).toString();
    }
    journal_->clear();
    journal_->addItems(journals);
    if (!p.found) {
        journal_->setEditText(QString());
        return;
    }
    journal_->setEditText(p.request.journal);
    yearStart_->setText(shown(p.start));
    yearEnd_->setText(shown(p.end));
    yearOverlap_->setText(p.request.nextOverlap);
    fields_[QStringLiteral("DOSSIER_exercice2")]->setText(p.request.nextYear);
    fields_[QStringLiteral("DOSSIER_date_debut2")]->setText(shown(p.request.nextStart));
    fields_[QStringLiteral("DOSSIER_date_fin2")]->setText(shown(p.request.nextEnd));
    fields_[QStringLiteral("DOSSIER_chevauchement2")]->setText(p.request.nextOverlap);
    for (const QString& col : processing::YearClosingIdentityColumns()) {
        if (col == QLatin1String("DOSSIER_adresse"))
            address_->setPlainText(p.request.identity.value(col));
        else if (QLineEdit* f = fields_.value(col))
            f->setText(p.request.identity.value(col));
    }
}

processing::YearClosingRequest YearClosingWindow::request() const {
    processing::YearClosingRequest r;
    r.year = year_->currentText();
    r.nextYear = fields_[QStringLiteral("DOSSIER_exercice2")]->text().trimmed();
    r.journal = journal_->currentText().trimmed();
    r.nextStart = QDate::fromString(
        fields_[QStringLiteral("DOSSIER_date_debut2")]->text().trimmed(), kDateFormat);
    r.nextEnd = QDate::fromString(fields_[QStringLiteral("DOSSIER_date_fin2")]->text().trimmed(),
                                  kDateFormat);
    r.nextOverlap = fields_[QStringLiteral("DOSSIER_chevauchement2")]->text();
    for (const QString& col : processing::YearClosingIdentityColumns())
        r.identity.insert(col, col == QLatin1String("DOSSIER_adresse")
                                   ? address_->toPlainText()
                                   : fields_.value(col)->text());
    return r;
}

void YearClosingWindow::onMenuRefresh() {
    offerExecuteOnly(session_.band);
}

void YearClosingWindow::onMenuAction(const QString& command) {
    if (command == QStringLiteral("ID_Exécuter"))
        run();
}

void YearClosingWindow::say(const QString& text) {
    if (services_.message)
        services_.message->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                       QStringLiteral("Contrôle"), 30);
}

void YearClosingWindow::run() {
    if (!lock_.isHeld())
        return;
    const processing::YearClosingRequest r = request();
    auto ask = [this](const QString& text) {
        return services_.message && services_.message->timedMsgBox(
                                        text, core::MsgKind::YesNo, core::MsgAnswer::No,
                                        QStringLiteral("Confirmation"), 30) == core::MsgAnswer::Yes;
    };
    auto ready = [this] {
        if (services_.status)
            services_.status->showStatusMessage();
    };
    try {
        WindowLedger ledger(context_, services_);
        // Every question comes before the run, which then changes everything or nothing.
        if (const QString fault = processing::CheckYearClosing(*ledger, r); !fault.isEmpty()) {
            say(fault);
            return;
        }
        if (processing::NextYearExists(*ledger, r.nextYear) &&
            !ask(QStringLiteral("Le dossier est déjà créé !\nVoulez-vous le compléter (rien de ce "
                                "qu'il contient ne sera remplacé) ?")))
            return;
        if (!ask(QStringLiteral("Voulez-vous valider la Clôture de l'exercice ?")))
            return;
        if (services_.status)
            services_.status->showProgress(0,
                                           QStringLiteral("Cloture de l'exercice %1").arg(r.year));
        processing::CloseYear(*ledger, r, ledger->today(), [this](int value) {
            if (services_.status)
                services_.status->showProgress(value);
        });
        ready();
    } catch (const processing::Refused& refused) {
        ready();
        say(refused.message());
        return;
    } catch (const std::exception& e) {
        ready();
        say(QStringLiteral("La clôture a échoué, rien n'a été modifié :\n\n") +
            QString::fromUtf8(e.what()));
        return;
    }
    if (services_.message)
        services_.message->timedMsgBox(
            QStringLiteral("Les modifications nécessitent un relancement du programme."),
            core::MsgKind::Ok, core::MsgAnswer::Ok, QStringLiteral("Quilmera"), 30);
    if (endProgram_)
        endProgram_();
}

}  // namespace qm::accounting
