#include "accounting/files/reference_form.h"

#include <stdexcept>

#include "accounting/files/accounting_context.h"
#include "accounting/files/reference_checks.h"
#include "activity/sql_names.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "data/catalogue/catalogue.h"
#include "data/db_error.h"
#include "data/record.h"
#include "ui/model/dates/date_services.h"
#include "ui/model/panel/input_checks.h"
#include "ui/model/panel/sheet_items.h"

namespace qm::accounting {

namespace {

using data::Db;
using ui::ItemType::CheckBox;
using ui::ItemType::DropDownList;
using ui::ItemType::Heading;
using ui::ItemType::MultiLineText;
using ui::ItemType::Separator;
using ui::ItemType::Text;
using ui::ItemType::TextDropDown;

const QString kView = QStringLiteral("ID_Visualiser");
const QString kComptes = QStringLiteral("COMPTES");
const QString kTiers = QStringLiteral("TIERS");

bool changesRecords(const QString& command) {
    return command == QLatin1String("ID_Nouveau") || command == QLatin1String("ID_Modifier") ||
           command == QLatin1String("ID_Supprimer") || command == QLatin1String("ID_Dupliquer");
}

QString u(const char16_t* text) {
    return QString::fromUtf16(text);
}

}  // namespace

QString accountClassLabel(const QString& code) {
    static const char16_t* labels[] = {u"Capitaux",   u"Immobilisations", u"Stocks",  u"Tiers",
                                       u"Financiers", u"Charges",         u"Produits"};
    const QString first = code.left(1);
    const int digit = first.isEmpty() ? 0 : first[0].digitValue();
    return digit >= 1 && digit <= 7 ? QString::fromUtf16(labels[digit - 1]) : first;
}

const ReferenceDef& referenceDef(ReferenceKind kind) {
    static const QList<ReferenceDef> defs{
        {ReferenceKind::Exercices, QStringLiteral("frmComptaDossier"),
         QStringLiteral("Dossiers comptables"), 6001, QStringLiteral("DOSSIERS"),
         QStringLiteral("DOSSIER_exercice"), u(u"Paramètres d'un Exercice comptable"),
         QStringLiteral("Liste des Exercices")},
        {ReferenceKind::Journals, QStringLiteral("frmComptaJournaux"),
         QStringLiteral("Journaux comptables"), 7002, QStringLiteral("JOURNAUX"),
         QStringLiteral("JOURNAUX_id"), u(u"Paramètres des Journaux comptables"),
         QStringLiteral("Journaux comptables")},
        {ReferenceKind::GeneralAccounts, u(u"frmComptaComptesGénéraux"),
         QStringLiteral("Plan comptable"), 7003, kComptes, QStringLiteral("COMPTE_id"),
         QStringLiteral("Plan comptable"), QStringLiteral("Plan comptable")},
        {ReferenceKind::Suppliers, QStringLiteral("frmComptaComptesFournisseurs"),
         QStringLiteral("Comptes fournisseurs"), 7004, kComptes, QStringLiteral("COMPTE_id"),
         QStringLiteral("Comptes fournisseurs"), QStringLiteral("Comptes fournisseurs")},
        {ReferenceKind::Customers, QStringLiteral("frmComptaComptesClients"),
         QStringLiteral("Comptes Clients"), 7005, kComptes, QStringLiteral("COMPTE_id"),
         QStringLiteral("Comptes Clients"), QStringLiteral("Comptes Clients")},
    };
    return defs[int(kind)];
}

ReferenceForm::ReferenceForm(ReferenceKind kind, AccountingContext& context,
                             core::Services services)
    : def_(referenceDef(kind)),
      context_(context),
      services_(services),
      commands_(def_.table, def_.focusItem, Db::Compta) {}

ReferenceForm::~ReferenceForm() {
    state_.edit.end();
}

bool ReferenceForm::isThirdParty() const {
    return def_.kind == ReferenceKind::Suppliers || def_.kind == ReferenceKind::Customers;
}

bool ReferenceForm::isAccount() const {
    return isThirdParty() || def_.kind == ReferenceKind::GeneralAccounts;
}

QString ReferenceForm::root() const {
    return def_.kind == ReferenceKind::Suppliers ? context_.folder().supplierRoot.trimmed()
                                                 : context_.folder().customerRoot.trimmed();
}

int ReferenceForm::codeLength() const {
    switch (def_.kind) {
        case ReferenceKind::Suppliers:
            return context_.folder().supplierLength;
        case ReferenceKind::Customers:
            return context_.folder().customerLength;
        default:
            return context_.folder().generalLength;
    }
}

QString ReferenceForm::groupColumn() const {
    if (def_.kind == ReferenceKind::GeneralAccounts)
        return QStringLiteral("Classe");
    return isThirdParty() ? QStringLiteral("Initiale") : QString();
}

QString ReferenceForm::exerciceCaption() const {
    return QStringLiteral("Exercice ") + context_.code();
}

void ReferenceForm::start() {
    buildSheet();
    if (const data::TableDef* table = data::Catalogue::instance().table(def_.table, Db::Compta))
        ui::applyColumnLimits(sheet_, *table);
    if (isThirdParty())
        if (const data::TableDef* tiers = data::Catalogue::instance().table(kTiers, Db::Compta))
            ui::applyColumnLimits(sheet_, *tiers);
    wireSheet();
    fillSheet(0);
    onQuery();
}

void ReferenceForm::buildSheet() {
    ui::Panel& s = sheet_;
    auto add = [&s](int type, const QString& key, const QString& caption, int level = 0) {
        return s.add(type, key, caption, level);
    };
    switch (def_.kind) {
        case ReferenceKind::Exercices: {
            add(Text, QStringLiteral("DOSSIER_exercice"), QStringLiteral("Exercice :\t"));
            add(CheckBox, QStringLiteral("DOSSIER_transfert"),
                QStringLiteral("Transfert des écritures de Gestion"));
            add(CheckBox, QStringLiteral("DOSSIER_cloture"),
                u(u"Le traitement de clôture a déjà été effectué"));
            add(Separator, {}, {});
            add(Heading, {}, QString::fromUtf16(u"Coordonnées"));
            add(Text, QStringLiteral("DOSSIER_nom_CE"), QStringLiteral("Nom :\t"));
            add(MultiLineText, QStringLiteral("DOSSIER_adresse"), QStringLiteral("Adresse :\t"));
            add(Text, QStringLiteral("DOSSIER_code_postal"), QStringLiteral("Code postal :\t"));
            add(Text, QStringLiteral("DOSSIER_commune"), QStringLiteral("Commune :\t"));
            add(Text, QStringLiteral("DOSSIER_siret"), QStringLiteral("SIRET :\t"));
            add(Text, QStringLiteral("DOSSIER_ape"), QStringLiteral("Code APE :\t"));
            add(Heading, {}, QStringLiteral("Dates d'exercice"));
            add(TextDropDown, QStringLiteral("DOSSIER_date_debut"), u(u"Date début :\t"));
            add(TextDropDown, QStringLiteral("DOSSIER_date_fin"), QStringLiteral("Date fin :\t"));
            add(TextDropDown, QStringLiteral("DOSSIER_chevauchement"),
                u(u"Durée de la clôture :\t"));
            add(Text, QStringLiteral("DOSSIER_exercice_precedent"), u(u"Exercice précédent :\t"));
            add(Heading, {}, u(u"Paramétrage des comptes"));
            add(Heading, {}, QStringLiteral("Longueur"));
            add(TextDropDown, QStringLiteral("DOSSIER_longueur_comptes"),
                u(u"Comptes généraux :\t"));
            add(TextDropDown, QStringLiteral("DOSSIER_longueur_fournisseurs"),
                QStringLiteral("Comptes fournisseurs :\t"));
            add(TextDropDown, QStringLiteral("DOSSIER_longueur_clients"),
                QStringLiteral("Comptes clients :\t"));
            add(Heading, {}, QStringLiteral("Racines"));
            add(Text, QStringLiteral("DOSSIER_racine_fournisseurs"),
                QStringLiteral("Fournisseurs :\t"));
            add(Text, QStringLiteral("DOSSIER_racine_clients"), QStringLiteral("Clients :\t"));
            add(Heading, {}, QStringLiteral("Plafond de l'exercice en Euro"));
            add(Text, QStringLiteral("DOSSIER_plafond"), u(u"Budget par Adhérent :\t"));
            break;
        }
        case ReferenceKind::Journals:
            add(Heading, QStringLiteral("JOURNAUX_exercice"), exerciceCaption())->setBold(true);
            add(Text, QStringLiteral("JOURNAUX_id"), QStringLiteral("Code :\t"));
            add(Text, QStringLiteral("JOURNAUX_libelle"), u(u"Libellé :\t"));
            add(DropDownList, QStringLiteral("JOURNAUX_type"),
                QStringLiteral("Type de journal :\t"));
            add(CheckBox, QStringLiteral("JOURNAUX_gestion"), QStringLiteral("Destiné la gestion"));
            break;
        case ReferenceKind::GeneralAccounts:
            add(Heading, QStringLiteral("COMPTE_exercice"), exerciceCaption(), 1)->setBold(true);
            add(Text, QStringLiteral("COMPTE_id"), QStringLiteral("Compte :\t"), 2);
            add(Text, QStringLiteral("COMPTE_intitule"), u(u"Intitulé :\t"), 2);
            add(Text, QStringLiteral("COMPTE_date_creation"), u(u"Créé le :\t"), 2);
            add(DropDownList, QStringLiteral("COMPTE_sens"), QStringLiteral("Sens :\t"), 2);
            add(CheckBox, QStringLiteral("COMPTE_lettrable"), QStringLiteral("Lettrable"), 2);
            add(Text, QStringLiteral("COMPTE_lettre"), QStringLiteral("Dernier lettrage :\t"), 3)
                ->setVisible(false);
            add(CheckBox, QStringLiteral("COMPTE_analytique"), QStringLiteral("Analytique"), 2);
            add(TextDropDown, QStringLiteral("COMPTE_analytique2"),
                QStringLiteral("Code analytique :\t"), 3)
                ->setVisible(false);
            add(CheckBox, QStringLiteral("COMPTE_banque_defaut"),
                u(u"Banque par défaut pour les remises en banque"), 2);
            add(DropDownList, QStringLiteral("COMPTE_banque_journal"),
                QStringLiteral("Code journal :\t"), 3);
            add(Text, QStringLiteral("COMPTE_banque_nom"), QStringLiteral("Nom :\t"), 3);
            add(Text, QStringLiteral("COMPTE_banque_contact"), QStringLiteral("Contact :\t"), 3);
            add(MultiLineText, QStringLiteral("COMPTE_banque_adresse"),
                QStringLiteral("Adresse :\t"), 3);
            add(Text, QStringLiteral("COMPTE_banque_code_postal"),
                QStringLiteral("Code postal :\t"), 3);
            add(Text, QStringLiteral("COMPTE_banque_commune"), QStringLiteral("Commune :\t"), 3);
            add(Text, QStringLiteral("COMPTE_banque_rib"), QStringLiteral("RIB :\t"), 3);
            add(CheckBox, QStringLiteral("COMPTE_rapprochement"),
                QStringLiteral("Rapprochement Bancaire"), 2);
            add(DropDownList, QStringLiteral("COMPTE_rapprochement_journal"),
                QStringLiteral("Code journal :\t"), 3);
            break;
        case ReferenceKind::Suppliers:
        case ReferenceKind::Customers:
            add(Heading, QStringLiteral("COMPTE_exercice"), exerciceCaption())->setBold(true);
            add(Text, QStringLiteral("COMPTE_id"), QStringLiteral("Compte :\t"));
            add(Text, QStringLiteral("COMPTE_intitule"), u(u"Intitulé :\t"));
            add(DropDownList, QStringLiteral("COMPTE_sens"), QStringLiteral("Sens :\t"));
            add(CheckBox, QStringLiteral("COMPTE_lettrable"), QStringLiteral("Compte Lettrable"));
            add(Text, QStringLiteral("COMPTE_date_creation"), u(u"Créé le :\t"));
            add(Text, QStringLiteral("COMPTE_lettre"), QStringLiteral("Lettrage actuel :\t"));
            add(Heading, {}, QStringLiteral("Adresse"));
            add(Text, QStringLiteral("TIERS_nom"), QStringLiteral("Nom :\t"));
            add(MultiLineText, QStringLiteral("TIERS_adresse"), QStringLiteral("Adresse :\t"));
            add(Text, QStringLiteral("TIERS_code_postal"), QStringLiteral("Code postal :\t"));
            add(Text, QStringLiteral("TIERS_commune"), QStringLiteral("Commune :\t"));
            add(Text, QStringLiteral("TIERS_pays"), QStringLiteral("Pays :\t"));
            add(Heading, {}, u(u"Coordonnées téléphoniques"));
            add(Text, QStringLiteral("TIERS_telephone"), u(u"Téléphone :\t"));
            add(Text, QStringLiteral("TIERS_fax"), QStringLiteral("Fax :\t"));
            add(Text, QStringLiteral("TIERS_e_mail"), QStringLiteral("E-mail :\t"));
            add(Text, QStringLiteral("TIERS_site_internet"), QStringLiteral("Site internet :\t"));
            add(Heading, {}, QStringLiteral("Contacts"));
            add(Text, QStringLiteral("TIERS_contact"), u(u"Représentant :\t"));
            add(Text, QStringLiteral("TIERS_contact2"), QStringLiteral("Comptable :\t"));
            break;
    }
}

QString ReferenceForm::rowLabel(qint64 enr) const {
    if (enr == 0)
        return {};
    for (int r = 0; r < rows_.rowCount(); ++r) {
        if (rows_.key(r) != enr)
            continue;
        auto cell = [&](const QString& key) {
            const int c = rows_.columnIndex(key);
            return c < 0 ? QString() : rows_.displayText(r, c);
        };
        switch (def_.kind) {
            case ReferenceKind::Exercices:
                return {};
            case ReferenceKind::Journals:
                return cell(QStringLiteral("Code"));
            case ReferenceKind::GeneralAccounts:
                return cell(QStringLiteral("Compte")) + QStringLiteral(" - ") +
                       cell(u(u"Intitulé"));
            default:
                return cell(QStringLiteral("Nom")) + QStringLiteral(" - ") +
                       cell(QStringLiteral("Compte"));
        }
    }
    return {};
}

void ReferenceForm::setShowAll(bool all) {
    if (showAll_ == all)
        return;
    showAll_ = all;
    onMenuAction(QStringLiteral("ID_Actualiser"));
}

QString ReferenceForm::previewTitle() const {
    const QString year = context_.code();
    switch (def_.kind) {
        case ReferenceKind::Exercices:
            return QStringLiteral("Liste des Dossiers\nExercice %1 en Euro\n\n").arg(year);
        case ReferenceKind::Journals:
            return QStringLiteral("Liste des Journaux\nExercice %1 en Euro\n\n").arg(year);
        case ReferenceKind::GeneralAccounts:
            return u(u"Comptes Généraux\nExercice ") + year;
        case ReferenceKind::Suppliers:
            return QStringLiteral("Comptes Fournisseurs\nExercice ") + year;
        case ReferenceKind::Customers:
            return QStringLiteral("Comptes Clients\nExercice ") + year;
    }
    return {};
}

void ReferenceForm::onMenuAction(const QString& command) {
    if (services_.status)
        services_.status->showStatusMessage();
    if (readOnlyUser_ && changesRecords(command))
        return;
    if (command == QLatin1String("ID_Dupliquer"))
        return;
    if (command == QLatin1String("ID_Enregistrer") && !isEditing())
        return;
    if (!services_.message || !services_.clock)
        throw std::logic_error("an accounting window without its message service or clock");
    ui::ListFormContext context{context_.connection(), *services_.message,   *services_.clock,
                                quitInProgress_,       saveQuestionSeconds_, rows_.rowCount()};
    commands_.handle(command, {selected_, rowLabel(selected_)}, *this, state_, context);
}

std::optional<core::CheckFailure> ReferenceForm::onControle() {
    data::Connection& conn = context_.connection();
    const qint64 enr = state_.edit.enr();
    const QString year = context_.code();
    switch (def_.kind) {
        case ReferenceKind::Exercices: {
            const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
            auto date = [&](const char* key) {
                return QDate::fromString(
                    ui::normaliseDateText(sheet_.text(QString::fromLatin1(key)), today),
                    QStringLiteral("dd/MM/yyyy"));
            };
            return checkExercice(conn, sheet_.text(QStringLiteral("DOSSIER_exercice")),
                                 date("DOSSIER_date_debut"), date("DOSSIER_date_fin"),
                                 sheet_.text(QStringLiteral("DOSSIER_chevauchement")), enr);
        }
        case ReferenceKind::Journals:
            return checkJournal(conn, year, sheet_.text(QStringLiteral("JOURNAUX_id")),
                                sheet_.text(QStringLiteral("JOURNAUX_libelle")), enr);
        case ReferenceKind::GeneralAccounts:
            return checkGeneralAccount(conn, year, sheet_.text(QStringLiteral("COMPTE_id")),
                                       sheet_.text(QStringLiteral("COMPTE_intitule")), enr,
                                       codeLength());
        default:
            return checkThirdPartyAccount(conn, year, sheet_.text(QStringLiteral("COMPTE_id")),
                                          sheet_.text(QStringLiteral("COMPTE_intitule")), enr,
                                          root());
    }
}

void ReferenceForm::recheckInSave(qint64 enr) {
    data::Connection& conn = context_.connection();
    switch (def_.kind) {
        case ReferenceKind::Exercices:
            return recheckExerciceCode(conn, sheet_.text(QStringLiteral("DOSSIER_exercice")), enr);
        case ReferenceKind::Journals:
            return recheckJournalCode(conn, context_.code(),
                                      sheet_.text(QStringLiteral("JOURNAUX_id")), enr);
        default:
            return recheckAccountCode(conn, context_.code(),
                                      sheet_.text(QStringLiteral("COMPTE_id")), enr);
    }
}

QString ReferenceForm::deleteRefusal(qint64 enr) {
    switch (def_.kind) {
        case ReferenceKind::Exercices:
            return exerciceDeleteRefusal(context_.connection(), enr);
        case ReferenceKind::Journals:
            return journalDeleteRefusal(context_.connection(), enr);
        default:
            return accountDeleteRefusal(context_.connection(), enr);
    }
}

void ReferenceForm::writeAlongside(qint64 enr) {
    if (!isThirdParty())
        return;
    // One counterparty row per account, rebuilt with the account.
    data::Connection& conn = context_.connection();
    const data::TableDef& tiers = *data::Catalogue::instance().table(kTiers, Db::Compta);
    const activity::SqlNames n(conn.dialect());
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                  .arg(n.table(kTiers, Db::Compta),
                       n.col(kTiers, QStringLiteral("TIERS_id"), Db::Compta)),
              {enr});
    data::Record row(tiers);
    row.setValue(QStringLiteral("TIERS_id"), enr);
    for (const ui::PanelItem* item : sheet_.items()) {
        if (!item->key().startsWith(QLatin1String("TIERS_")))
            continue;
        const QString text = item->text().trimmed();
        row.setValue(item->key(), text.isEmpty() ? QVariant() : QVariant(text));
    }
    row.insert(conn);
}

void ReferenceForm::onQuery() {
    data::Connection& conn = context_.connection();
    const activity::SqlNames n(conn.dialect());
    auto col = [&](const QString& table, const char* c) {
        return n.col(table, QString::fromLatin1(c), Db::Compta);
    };
    auto qcol = [&](const QString& table, const char* c) {
        return n.qcol(table, QString::fromLatin1(c), Db::Compta);
    };
    const QString year = context_.code();
    if (!conn.isComptaOpen()) {
        rows_ = ui::ListData();
        return;
    }
    switch (def_.kind) {
        case ReferenceKind::Exercices: {
            const QString t = def_.table;
            rows_ = ui::ListData({ui::ListColumn::text(QStringLiteral("Exercice")),
                                  ui::ListColumn::date(u(u"Date début")),
                                  ui::ListColumn::date(QStringLiteral("Date fin"))});
            QString sql = QStringLiteral("SELECT Enr, %1, %2, %3 FROM %4")
                              .arg(col(t, "DOSSIER_exercice"), col(t, "DOSSIER_date_debut"),
                                   col(t, "DOSSIER_date_fin"), n.table(t, Db::Compta));
            if (!showAll_)
                sql += QStringLiteral(" WHERE COALESCE(%1, 0) = 0").arg(col(t, "DOSSIER_cloture"));
            sql += QStringLiteral(" ORDER BY %1 DESC").arg(col(t, "DOSSIER_date_debut"));
            data::Query q = conn.query(sql);
            while (q.next()) {
                const int r = rows_.appendRow(q.value(0).toLongLong());
                rows_.setText(r, 0, q.value(1).toString());
                rows_.setDate(r, 1, data::dateFromStorage(q.value(2)));
                rows_.setDate(r, 2, data::dateFromStorage(q.value(3)));
            }
            break;
        }
        case ReferenceKind::Journals: {
            const QString t = def_.table;
            rows_ = ui::ListData({ui::ListColumn::text(QStringLiteral("Code")),
                                  ui::ListColumn::text(u(u"Libellé")),
                                  ui::ListColumn::text(QStringLiteral("Type"))});
            data::Query q = conn.query(
                QStringLiteral("SELECT Enr, %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %1")
                    .arg(col(t, "JOURNAUX_id"), col(t, "JOURNAUX_libelle"), col(t, "JOURNAUX_type"),
                         n.table(t, Db::Compta), col(t, "JOURNAUX_exercice")),
                {year});
            while (q.next()) {
                const int r = rows_.appendRow(q.value(0).toLongLong());
                for (int c = 0; c < 3; ++c) rows_.setText(r, c, q.value(c + 1).toString());
            }
            break;
        }
        case ReferenceKind::GeneralAccounts: {
            rows_ = ui::ListData({ui::ListColumn::text(QStringLiteral("Classe")),
                                  ui::ListColumn::text(QStringLiteral("Compte")),
                                  ui::ListColumn::text(u(u"Intitulé")),
                                  ui::ListColumn::text(QStringLiteral("Sens")),
                                  ui::ListColumn::boolean(QStringLiteral("Lettrable")),
                                  ui::ListColumn::boolean(QStringLiteral("Analytique")),
                                  ui::ListColumn::text(QStringLiteral("Code analytique"))});
            data::Query q = conn.query(
                QStringLiteral("SELECT Enr, %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 = ? AND %9 = 0 "
                               "AND %10 = 0 ORDER BY %1")
                    .arg(col(kComptes, "COMPTE_id"), col(kComptes, "COMPTE_intitule"),
                         col(kComptes, "COMPTE_sens"), col(kComptes, "COMPTE_lettrable"),
                         col(kComptes, "COMPTE_analytique"), col(kComptes, "COMPTE_analytique2"),
                         n.table(kComptes, Db::Compta), col(kComptes, "COMPTE_exercice"),
                         col(kComptes, "COMPTE_fournisseur"))
                    .arg(col(kComptes, "COMPTE_client")),
                {year});
            while (q.next()) {
                const int r = rows_.appendRow(q.value(0).toLongLong());
                const QString code = q.value(1).toString();
                // The class's digit first: the classes come in their order.
                rows_.setText(r, 0, code.left(1) + QLatin1Char(' ') + accountClassLabel(code));
                rows_.setText(r, 1, code);
                rows_.setText(r, 2, q.value(2).toString());
                rows_.setText(r, 3, q.value(3).toString());
                rows_.setBoolean(r, 4, q.value(4).toLongLong() != 0);
                rows_.setBoolean(r, 5, q.value(5).toLongLong() != 0);
                rows_.setText(r, 6, q.value(6).toString());
            }
            break;
        }
        case ReferenceKind::Suppliers:
        case ReferenceKind::Customers: {
            rows_ = ui::ListData({ui::ListColumn::text(QStringLiteral("Initiale")),
                                  ui::ListColumn::text(QStringLiteral("Nom")),
                                  ui::ListColumn::text(QStringLiteral("Compte")),
                                  ui::ListColumn::text(QStringLiteral("Adresse")),
                                  ui::ListColumn::text(QStringLiteral("Code postal")),
                                  ui::ListColumn::text(QStringLiteral("Commune"))});
            const char* flag =
                def_.kind == ReferenceKind::Suppliers ? "COMPTE_fournisseur" : "COMPTE_client";
            data::Query q = conn.query(
                QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 LEFT JOIN %8 ON %1 = %9 "
                               "WHERE %10 = ? AND %11 <> 0 ORDER BY %2")
                    .arg(n.qcol(kComptes, QStringLiteral("Enr"), Db::Compta),
                         qcol(kComptes, "COMPTE_intitule"), qcol(kComptes, "COMPTE_id"),
                         qcol(kTiers, "TIERS_adresse"), qcol(kTiers, "TIERS_code_postal"),
                         qcol(kTiers, "TIERS_commune"), n.table(kComptes, Db::Compta),
                         n.table(kTiers, Db::Compta), qcol(kTiers, "TIERS_id"))
                    .arg(qcol(kComptes, "COMPTE_exercice"), qcol(kComptes, flag)),
                {year});
            while (q.next()) {
                const int r = rows_.appendRow(q.value(0).toLongLong());
                const QString name = q.value(1).toString();
                rows_.setText(r, 0, name.left(1));
                for (int c = 1; c < 6; ++c) rows_.setText(r, c, q.value(c).toString());
            }
            break;
        }
    }
    selected_ = [&] {
        for (int r = 0; r < rows_.rowCount(); ++r)
            if (state_.enr != 0 && rows_.key(r) == state_.enr)
                return state_.enr;
        return rows_.rowCount() > 0 ? rows_.key(0) : qint64(0);
    }();
    if (view_.listReloaded)
        view_.listReloaded();
}

void ReferenceForm::onMenuRefresh() {
    if (view_.refreshCommands)
        view_.refreshCommands();
}

void ReferenceForm::onDisplayRecord(const QString& recordKey) {
    fillSheet(recordKey.toLongLong());
}

void ReferenceForm::showTab(int tab) {
    tab_ = tab;
    if (view_.showTab)
        view_.showTab(tab);
    onMenuRefresh();
}

void ReferenceForm::focusSheetItem(const QString& key) {
    if (view_.focusItem)
        view_.focusItem(key);
}

void ReferenceForm::focusSheet() {
    if (view_.focusSheet)
        view_.focusSheet();
}

QList<QPair<QString, QVariant>> ReferenceForm::sheetValues() const {
    const data::TableDef* table = data::Catalogue::instance().table(def_.table, Db::Compta);
    QList<QPair<QString, QVariant>> values;
    if (!table)
        return values;
    for (const ui::PanelItem* item : sheet_.items()) {
        const data::ColumnDef* column = table->column(item->key());
        if (item->key().isEmpty() || !column || column->name != item->key() ||
            item->itemType() == Heading)
            continue;
        if (ui::isTickType(item->itemType())) {
            const bool on = item->isChecked();
            values.append({column->name, column->type == data::ColumnType::Bool
                                             ? QVariant(on)
                                             : QVariant(on ? 1 : 0)});
            continue;
        }
        QString text = item->text().trimmed();
        if (column->name == QLatin1String("COMPTE_analytique2") &&
            text.contains(QLatin1String("->")))
            text = text.section(QLatin1String("->"), 0, 0).trimmed();
        const bool number = column->type == data::ColumnType::Byte;
        values.append({column->name, text.isEmpty() && number ? QVariant(0) : QVariant(text)});
    }
    // The exercice and the kind are the window's, whatever the sheet shows.
    if (def_.kind == ReferenceKind::Journals)
        values.append({QStringLiteral("JOURNAUX_exercice"), context_.code()});
    if (isAccount()) {
        values.append({QStringLiteral("COMPTE_exercice"), context_.code()});
        values.append(
            {QStringLiteral("COMPTE_fournisseur"), def_.kind == ReferenceKind::Suppliers});
        values.append({QStringLiteral("COMPTE_client"), def_.kind == ReferenceKind::Customers});
    }
    return values;
}

void ReferenceForm::fillSheet(qint64 enr) {
    ++loading_;
    ui::clearSheetItems(sheet_, {}, true);
    if (isAccount() || def_.kind == ReferenceKind::Journals) {
        const QString header =
            isAccount() ? QStringLiteral("COMPTE_exercice") : QStringLiteral("JOURNAUX_exercice");
        if (ui::PanelItem* item = sheet_.item(header))
            item->setCaption(exerciceCaption());
    }
    if (isThirdParty() && enr == 0) {
        sheet_.setChecked(QStringLiteral("COMPTE_lettrable"), true);
        sheet_.setValue(QStringLiteral("COMPTE_id"), root());
    }
    const data::TableDef* table = data::Catalogue::instance().table(def_.table, Db::Compta);
    if (enr != 0 && table) {
        std::optional<data::Record> row = data::Record::load(context_.connection(), *table, enr);
        std::optional<data::Record> tiers;
        if (isThirdParty()) {
            const data::TableDef& t = *data::Catalogue::instance().table(kTiers, Db::Compta);
            const activity::SqlNames n(context_.connection().dialect());
            const QVariant key = context_.connection().scalar(
                QStringLiteral("SELECT Enr FROM %1 WHERE %2 = ?")
                    .arg(n.table(kTiers, Db::Compta),
                         n.col(kTiers, QStringLiteral("TIERS_id"), Db::Compta)),
                {enr});
            if (key.isValid() && !key.isNull())
                tiers = data::Record::load(context_.connection(), t, key.toLongLong());
        }
        for (ui::PanelItem* item : sheet_.items()) {
            const QString key = item->key();
            if (key.isEmpty() || item->itemType() == Heading)
                continue;
            const data::Record* source = key.startsWith(QLatin1String("TIERS_"))
                                             ? (tiers ? &*tiers : nullptr)
                                             : (row ? &*row : nullptr);
            if (!source || !source->hasField(key, Qt::CaseSensitive))
                continue;
            const QVariant value = source->value(key);
            if (ui::isTickType(item->itemType()))
                item->setChecked(value.toLongLong() != 0 || value.toBool());
            else if (value.typeId() == QMetaType::QDate)
                item->setValue(value.toDate().toString(QStringLiteral("dd/MM/yyyy")));
            else
                item->setValue(data::valueText(value));
        }
        if (def_.kind == ReferenceKind::GeneralAccounts && row) {
            // Bank data belong to class 5.
            const bool bank = row->value(QStringLiteral("COMPTE_id")).toString().startsWith(u'5');
            for (ui::PanelItem* item : sheet_.items())
                if (item->key().contains(QLatin1String("COMPTE_banque")) ||
                    item->key().contains(QLatin1String("COMPTE_rapprochement")))
                    item->setVisible(bank);
        }
    }
    followFlags();
    sheet_.setRedraw(true);
    --loading_;
}

void ReferenceForm::followFlags() {
    if (def_.kind != ReferenceKind::GeneralAccounts)
        return;
    if (ui::PanelItem* letter = sheet_.item(QStringLiteral("COMPTE_lettre")))
        letter->setVisible(sheet_.isChecked(QStringLiteral("COMPTE_lettrable")));
    if (ui::PanelItem* code = sheet_.item(QStringLiteral("COMPTE_analytique2")))
        code->setVisible(sheet_.isChecked(QStringLiteral("COMPTE_analytique")));
}

void ReferenceForm::previewList() {
    if (view_.previewList)
        view_.previewList();
}

void ReferenceForm::printPreview() {
    if (view_.printPreview)
        view_.printPreview();
}

void ReferenceForm::savePreviewAsPdf() {
    if (view_.savePreviewAsPdf)
        view_.savePreviewAsPdf();
}

void ReferenceForm::continueQuit() {
    if (view_.quitContinues)
        view_.quitContinues();
}

bool ReferenceForm::listOpening(ui::PanelItem& item) {
    const QString key = item.key();
    item.clearSubItems();
    auto entries = [&item](const QStringList& captions) {
        for (const QString& c : captions) item.addEntry(c, c);
    };
    if (key == QLatin1String("DOSSIER_chevauchement")) {
        for (int m = 0; m <= 6; ++m) entries({QString::number(m)});
    } else if (key.startsWith(QLatin1String("DOSSIER_longueur"))) {
        for (int l = 6; l <= 12; ++l) entries({QString::number(l)});
    } else if (key == QLatin1String("JOURNAUX_type")) {
        entries({QString(), QStringLiteral("Achats"), QStringLiteral("Ventes"), u(u"Trésorerie"),
                 QStringLiteral("A-nouveaux")});
    } else if (key == QLatin1String("COMPTE_sens")) {
        entries({QString(), QStringLiteral("D"), QStringLiteral("C")});
    } else if (key == QLatin1String("COMPTE_banque_journal") ||
               key == QLatin1String("COMPTE_rapprochement_journal")) {
        data::Connection& conn = context_.connection();
        const activity::SqlNames n(conn.dialect());
        const QString t = QStringLiteral("JOURNAUX");
        QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(n.col(t, QStringLiteral("JOURNAUX_id"), Db::Compta), n.table(t, Db::Compta),
                     n.col(t, QStringLiteral("JOURNAUX_exercice"), Db::Compta));
        QVariantList binds{context_.code()};
        if (!context_.settings().cashBasis) {
            sql += QStringLiteral(" AND %1 = ?")
                       .arg(n.col(t, QStringLiteral("JOURNAUX_type"), Db::Compta));
            binds << u(u"Trésorerie");
        }
        sql +=
            QStringLiteral(" ORDER BY %1").arg(n.col(t, QStringLiteral("JOURNAUX_id"), Db::Compta));
        QStringList codes{QString()};
        data::Query q = conn.query(sql, binds);
        while (q.next()) codes << q.value(0).toString();
        entries(codes);
    }
    return true;
}

void ReferenceForm::editEnded(ui::PanelItem& item) {
    QString text = item.text().trimmed();
    const QString key = item.key();
    if (key.contains(QLatin1String("date"), Qt::CaseInsensitive) &&
        def_.kind == ReferenceKind::Exercices) {
        const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
        text = ui::normaliseDateText(text, today);
    }
    if (isThirdParty() && key == QLatin1String("COMPTE_id"))
        text = text.toUpper();
    if (text != item.text())
        item.setValue(text);
    if (isThirdParty() && key == QLatin1String("COMPTE_intitule") && !text.isEmpty() &&
        sheet_.text(QStringLiteral("TIERS_nom")).trimmed().isEmpty())
        sheet_.setValue(QStringLiteral("TIERS_nom"), text);
}

void ReferenceForm::wireSheet() {
    using ui::Origin;
    using ui::PanelItem;
    QObject::connect(&sheet_, &ui::Panel::valueChanged, &sheet_,
                     [this](PanelItem*, Origin) { changed(); });
    QObject::connect(&sheet_, &ui::Panel::textTyped, &sheet_,
                     [this](PanelItem*, const QString&) { changed(); });
    // A value the field cannot hold (letters in a number, a wrong date) is refused with its reason.
    QObject::connect(&sheet_, &ui::Panel::inputRefused, &sheet_,
                     [this](PanelItem*, const QString& text) {
                         if (services_.message)
                             services_.message->timedMsgBox(text, core::MsgKind::Ok,
                                                            core::MsgAnswer::Ok, caption(), 30);
                     });
    QObject::connect(&sheet_, &ui::Panel::checkedChanged, &sheet_,
                     [this](PanelItem* item, Origin origin) {
                         if (origin == Origin::User && !isEditing()) {
                             item->setChecked(!item->isChecked());  // only looked at
                             return;
                         }
                         followFlags();
                         changed();
                     });
    QObject::connect(&sheet_, &ui::Panel::listOpening, &sheet_,
                     [this](PanelItem* item, bool& cancel) {
                         if (!isEditing() || !listOpening(*item))
                             cancel = true;
                     });
    QObject::connect(
        &sheet_, &ui::Panel::editStarting, &sheet_, [this](PanelItem* item, ui::EditStart& edit) {
            if (isThirdParty() && isEditing() && item->key() == QLatin1String("COMPTE_id")) {
                if (item->text().trimmed().isEmpty())
                    item->setValue(root());
                item->setMaxLength(codeLength());
            }
            if (isThirdParty() && isEditing() &&
                item->key() == QLatin1String("COMPTE_date_creation") && item->text().isEmpty() &&
                services_.clock)
                item->setValue(services_.clock->today().toString(QStringLiteral("dd/MM/yyyy")));
            ui::selectItemText(isEditing() ? state_.mode : kView, *item, edit);
        });
    QObject::connect(&sheet_, &ui::Panel::editEnded, &sheet_,
                     [this](PanelItem* item) { editEnded(*item); });
}

void ReferenceForm::changed() {
    if (loading_ > 0 || !isEditing() || state_.modified)
        return;
    state_.modified = true;
    onMenuRefresh();
}

}  // namespace qm::accounting
