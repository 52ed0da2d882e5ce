#include "app/app_settings.h"

#include "core/text.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/field_io.h"
#include "data/record.h"

namespace qm::app {

namespace {

SettingColumn col(const char* name, SettingKind kind) {
    return {QString::fromUtf8(name), kind};
}

bool textIsTrue(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("Vrai"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("Oui"), Qt::CaseInsensitive) == 0)
        return true;
    return core::leadingNumber(t) != 0.0;
}

// A stored value (typed by the catalogue, or raw for a column the catalogue does not know) read
// the way its setting kind reads it.
QVariant readAs(SettingKind kind, const QVariant& value) {
    const bool missing = !value.isValid() || value.isNull();
    switch (kind) {
        case SettingKind::Text:
            return missing ? QString() : data::valueText(value);
        case SettingKind::YesNo:
            if (missing)
                return false;
            if (value.typeId() == QMetaType::QString)
                return textIsTrue(value.toString());
            return value.toDouble() != 0.0;
        case SettingKind::SmallNumber: {
            if (missing)
                return 0;
            const double d = value.typeId() == QMetaType::QString
                                 ? core::leadingNumber(value.toString())
                                 : value.toDouble();
            return qBound(0, int(d), 255);
        }
        case SettingKind::Real:
            if (missing)
                return 0.0;
            return value.typeId() == QMetaType::QString ? core::leadingNumber(value.toString())
                                                        : value.toDouble();
        case SettingKind::WholeNumber:
            if (missing)
                return 0;
            return int(value.typeId() == QMetaType::QString ? core::leadingNumber(value.toString())
                                                            : value.toDouble());
    }
    return {};
}

QVariant emptyOf(SettingKind kind) {
    return readAs(kind, QVariant());
}

}  // namespace

const QList<SettingColumn>& settingColumns() {
    using K = SettingKind;
    static const QList<SettingColumn> list = {
        // Identity of the organisation.
        col("LICENCE_nom", K::Text),
        col("LICENCE_adresse", K::Text),
        col("LICENCE_cp", K::Text),
        col("LICENCE_commune", K::Text),
        col("LICENCE_telephone", K::Text),
        col("LICENCE_fax", K::Text),
        col("LICENCE_email", K::Text),
        col("LICENCE_agrement", K::Text),
        col("LOGO_portrait", K::Text),
        col("LOGO_paysage", K::Text),
        col("LOGO_decompte", K::Text),
        // Accounting.
        col("COMPTA_dossier", K::Text),
        col("COMPTA_encaissement_decaissement", K::YesNo),
        col("COMPTA_type_ecriture", K::YesNo),
        col("COMPTA_detail", K::YesNo),
        col("COMPTA_compte_encaissement_code", K::Text),
        col("COMPTA_compte_encaissement_libelle", K::Text),
        col("COMPTA_journal_produit_code", K::Text),
        col("COMPTA_journal_produit_libelle", K::Text),
        col("COMPTA_journal_charge_code", K::Text),
        col("COMPTA_journal_charge_libelle", K::Text),
        col("COMPTA_journal_encaissement_code", K::Text),
        col("COMPTA_journal_encaissement_libelle", K::Text),
        col("QMR_sans_compta", K::YesNo),
        col("VENTE_sans_compta", K::YesNo),
        col("VBA_analytique", K::Text),
        col("COMPTA_dossier_inclus_code_agence", K::YesNo),
        col("COMPTA_dossier2", K::Text),
        // Members register.
        col("OD_reference", K::YesNo),
        col("OD_prenoms_maj", K::YesNo),
        col("OD_vba_alloc_restante", K::Text),
        col("REVENU_valeur_point", K::Real),
        col("OD_longueur_matricule", K::SmallNumber),
        col("OD_revenus", K::YesNo),
        col("OD_liste", K::YesNo),
        col("OD_age_mini", K::SmallNumber),
        col("OD_age_maxi", K::SmallNumber),
        col("PWD", K::Text),
        // Eligibility and allowance macros.
        col("OD_coef1", K::YesNo),
        col("CE_coef1", K::Text),
        col("OD_allocationLoisirs", K::YesNo),
        col("CE_allocationLoisirs", K::Text),
        col("CE_allocationNP", K::Text),
        col("CE_allocationUtilisées", K::Text),
        col("CE_allocationCompte", K::Text),
        col("CE_allocationIntitulé", K::Text),
        col("OD_quotientfamilial", K::YesNo),
        col("CE_quotientfamilial", K::Text),
        col("OD_specifique", K::YesNo),
        col("OD_specifique_fonction", K::Text),
        col("ELIGIBILITE_vba2", K::YesNo),
        col("ELIGIBILITE_vba", K::Text),
        col("ACD_ELIGIBILITE_vba", K::Text),
        col("BILLETTERIE2_ELIGIBILITE_vba", K::Text),
        col("VOYAGES_ELIGIBILITE_vba", K::Text),
        // Registrations and payments.
        col("FACTURE_recapitulatif", K::YesNo),
        col("FACTURE_cout_activite", K::YesNo),
        col("INSCRIPTIONS_aperçu", K::Text),
        col("ACTIVITES_date_debut", K::Text),
        col("ACTIVITES_date_fin", K::Text),
        col("PARAMETRAGE_encours", K::YesNo),
        col("PAS_AVERTISSEMENT_participation", K::YesNo),
        col("ECHEANCE_nombre", K::SmallNumber),
        col("LC", K::YesNo),
        col("VIREMENT", K::YesNo),
        col("NOTlog", K::YesNo),
        // Activities.
        col("BAFA_agemini", K::SmallNumber),
        col("BAFA_agemaxi", K::SmallNumber),
        col("CAERE_agemini", K::SmallNumber),
        col("CAERE_agemaxi", K::SmallNumber),
        col("LS_enfants", K::YesNo),
        col("LS_od", K::YesNo),
        col("LS_conjoint", K::YesNo),
        col("LS_agemini", K::SmallNumber),
        col("LS_agemaxi", K::SmallNumber),
        col("SE_pied_page", K::Text),
        col("SF_pied_page", K::Text),
        col("CONCIERGERIE_pied_page", K::Text),
        col("CONCIERGERIE_droit_entree", K::Text),
        col("VF_frais_dossier", K::YesNo),
        col("VF_frais_adhesion", K::YesNo),
        col("VF_assurances_en_cas_annulation", K::YesNo),
        col("VF_taxes_sejour", K::YesNo),
        col("VOYAGE_date", K::Text),
        // E-mail, folders and media library.
        col("EMAILING", K::Text),
        col("MODELES", K::Text),
        col("PHOTOS", K::Text),
        col("RTF", K::Text),
        col("MEDIATHEQUE", K::Text),
        col("MEDIATHEQUE_date", K::Text),
        col("MEDIATHEQUE_critere", K::YesNo),
        col("MEDIATHEQUE_montant", K::YesNo),
        col("VINDRAXON", K::YesNo),
        col("VINDRAXON_temporisation", K::Real),
        col("VINDRAXON_NotLED", K::YesNo),
        // Time-outs.
        col("TIMEOUT", K::WholeNumber),
        col("TIMEOUT_app", K::WholeNumber),
        col("TIMEOUT_win", K::WholeNumber),
    };
    return list;
}

const QList<OptionCaption>& optionCaptions() {
    static const QList<OptionCaption> list = {
        {QStringLiteral("OD_matricule2"), QStringLiteral("Réf. Adhérent")},
        {QStringLiteral("OD_interim2"), QStringLiteral("Intérimaire")},
        {QStringLiteral("OD_agence2"), QStringLiteral("Agence")},
        {QStringLiteral("OD_secteur2"), QStringLiteral("Secteur")},
        {QStringLiteral("OD_service2"), QStringLiteral("Service")},
        {QStringLiteral("OD_type_contrat2"), QStringLiteral("Type de contrat")},
        {QStringLiteral("OD_categorie2"), QStringLiteral("Catégorie")},
        {QStringLiteral("OD_etage2"), QStringLiteral("Etage")},
        {QStringLiteral("REVENU_imposable2"), QStringLiteral("Revenus Imposables")},
        {QStringLiteral("REVENU_justifie2"), QStringLiteral("Impôt Jusfifié")},
    };
    return list;
}

QVariant AppSettings::raw(const QString& column) const {
    return values_.value(column.toLower());
}

QString AppSettings::text(const QString& column) const {
    return raw(column).toString();
}

bool AppSettings::flag(const QString& column) const {
    return raw(column).toBool();
}

int AppSettings::number(const QString& column) const {
    return raw(column).toInt();
}

double AppSettings::real(const QString& column) const {
    return raw(column).toDouble();
}

QString AppSettings::caption(const QString& optionsColumn) const {
    const auto it = captions_.constFind(optionsColumn.toLower());
    if (it != captions_.constEnd())
        return *it;
    for (const OptionCaption& c : optionCaptions())
        if (c.column.compare(optionsColumn, Qt::CaseInsensitive) == 0)
            return c.defaultCaption;
    return {};
}

void AppSettings::set(const QString& column, const QVariant& value) {
    values_.insert(column.toLower(), value);
}

void AppSettings::setCaption(const QString& optionsColumn, const QString& caption) {
    captions_.insert(optionsColumn.toLower(), caption);
}

AppSettings loadSettings(data::Connection& conn) {
    AppSettings s;
    for (const SettingColumn& c : settingColumns()) s.set(c.name, emptyOf(c.kind));

    const data::TableDef* licence = data::Catalogue::instance().table(QStringLiteral("LICENCE"));
    const data::Dialect& d = conn.dialect();
    data::Query q = conn.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2 LIMIT 1")
                                   .arg(d.ident(licence->name), d.ident(QStringLiteral("Enr"))));
    if (q.next()) {
        s.hasRow_ = true;
        for (const SettingColumn& c : settingColumns()) {
            const QVariant stored = q.value(c.name);  // invalid when the column is missing
            const data::ColumnDef* def = licence->column(c.name);
            const QVariant typed = (def && stored.isValid() && !stored.isNull())
                                       ? data::valueFromStorage(*def, stored)
                                       : stored;
            s.set(c.name, readAs(c.kind, typed));
        }
        if (s.text(QStringLiteral("INSCRIPTIONS_aperçu")).isEmpty())
            s.set(QStringLiteral("INSCRIPTIONS_aperçu"), QStringLiteral("Toutes"));
        if (s.number(QStringLiteral("ECHEANCE_nombre")) == 0)
            s.set(QStringLiteral("ECHEANCE_nombre"), 12);
        if (s.real(QStringLiteral("VINDRAXON_temporisation")) == 0.0)
            s.set(QStringLiteral("VINDRAXON_temporisation"), 3.0);
    }
    for (const OptionCaption& c : optionCaptions())
        s.setCaption(c.column, data::readSettingColumn(conn, QStringLiteral("OPTIONS"), c.column,
                                                       c.defaultCaption));
    if (s.number(QStringLiteral("TIMEOUT_app")) == 0)
        s.set(QStringLiteral("TIMEOUT_app"), 30);
    if (s.number(QStringLiteral("TIMEOUT_win")) == 0)
        s.set(QStringLiteral("TIMEOUT_win"), 60);
    return s;
}

}  // namespace qm::app
