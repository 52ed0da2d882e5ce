#include "members/member_columns.h"

#include <QSet>

#include "core/text.h"
#include "members/member_settings.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"

namespace qm::members {

namespace {

const QString kColumns = QStringLiteral("Colonnes");

struct Spec {
    const char* caption;
    char type;
    const char* column;
    const char* menu;
};

// Captions set by the organisation, by entry.
QString organisationCaption(int entry, const MemberSettings& s) {
    switch (entry) {
        case 3:
            return s.numberCaption;
        case 16:
            return s.agencyCaption;
        case 17:
            return s.sectorCaption;
        case 18:
            return s.serviceCaption;
        case 19:
            return s.contractCaption;
        case 20:
            return s.floorCaption;
        case 21:
            return s.categoryCaption;
        case 47:
            return s.justifiedCaption;
        case 48:
            return s.taxableCaption;
        default:
            return {};
    }
}

}  // namespace

QList<MemberColumn> memberColumns(const MemberSettings& settings) {
    static const Spec specs[] = {
        {"Nom", 'A', "OD_nom", ""},
        {"Prénoms", 'A', "OD_prenoms", ""},
        {"Genre", 'A', "OD_genre", "ColonnesODInfo"},
        {"", 'A', "OD_matricule", ""},
        {"Photo OD", 'A', "OD_photo", "ColonnesODInfo"},
        {"Badge/autre Réf.", 'A', "OD_reference_interne", "ColonnesODInfo"},
        {"Statut", 'A', "OD_flag", "ColonnesODInfo"},
        {"Notes", 'A', "OD_note", "ColonnesODInfo"},
        {"Date Entrée CE", 'D', "OD_date_entree", "ColonnesODDates"},
        {"Date Entrée Société", 'D', "OD_date_entree_societe", "ColonnesODDates"},
        {"Date Retraite", 'D', "OD_date_retraite", "ColonnesODDates"},
        {"Date suspension", 'D', "OD_activite_exclus_date", "ColonnesODDates"},
        {"Motif suspension", 'A', "OD_activite_exclus_motif", "ColonnesODDates"},
        {"Date Sortie", 'D', "OD_sortie_date", "ColonnesODDates"},
        {"Motif Sortie", 'A', "OD_sortie_motif", "ColonnesODDates"},
        {"Date Décès", 'D', "OD_date_deces", "ColonnesODDates"},
        {"", 'A', "OD_agence", "ColonnesODClassement"},
        {"", 'A', "OD_secteur", "ColonnesODClassement"},
        {"", 'A', "OD_service", "ColonnesODClassement"},
        {"", 'A', "OD_type_contrat", "ColonnesODClassement"},
        {"", 'A', "OD_etage", "ColonnesODClassement"},
        {"", 'A', "OD_categorie", "ColonnesODClassement"},
        {"Service Restauration", 'A', "OD_restauration", "ColonnesODClassement"},
        {"Tél. Bureau", 'A', "OD_contact_bureau", "ColonnesODContact"},
        {"Tél. Portable", 'A', "OD_contact_portable", "ColonnesODContact"},
        {"Tél. Domicile", 'A', "OD_contact_telephone", "ColonnesODContact"},
        {"E-mail", 'A', "OD_contact_email", "ColonnesODContact"},
        {"E-mail Prof.", 'A', "OD_contact_email2", "ColonnesODContact"},
        {"Envoyé Prof.", 'A', "OD_emailing_societe", "ColonnesODContact"},
        {"Adresse", 'A', "OD_residence_adresse", "ColonnesODRésidence"},
        {"Code postal", 'A', "OD_residence_code_postal", "ColonnesODRésidence"},
        {"Commune", 'A', "OD_residence_commune", "ColonnesODRésidence"},
        {"Dépt", 'A', "", "ColonnesODRésidence"},
        {"Age", 'A', "", "ColonnesODEtatCivil"},
        {"Date Naissance", 'D', "OD_date_naissance", "ColonnesODEtatCivil"},
        {"Nationalité", 'A', "OD_nationalite", "ColonnesODEtatCivil"},
        {"Situation Famille", 'A', "OD_situation_famille", "ColonnesODEtatCivil"},
        {"N° Sécurité sociale", 'A', "OD_mutuelle_numero", "ColonnesODMutuelle"},
        {"Mutuelle", 'A', "OD_mutuelle_code", "ColonnesODMutuelle"},
        {"Tarif", 'N', "OD_mutuelle_tarif", "ColonnesODMutuelle"},
        {"Nombre d'adhérents", 'N', "OD_mutuelle_nombre", "ColonnesODMutuelle"},
        {"Date affiliation", 'D', "OD_mutuelle_date_affiliation", "ColonnesODMutuelle"},
        {"Date résilisation", 'D', "OD_mutuelle_date_resiliation", "ColonnesODMutuelle"},
        {"Dernière cotisation", 'D', "OD_mutuelle_date_derniere_cotisation", "ColonnesODMutuelle"},
        {"Année Revenus", 'N', "REVENU_annee", "ColonnesODRevenus"},
        {"Allocation n-1", 'N', "REVENU_allocation_exercice_precedent", "ColonnesODRevenus"},
        {"Montant Impôts", 'N', "REVENU_impot", "ColonnesODRevenus"},
        {"", 'N', "REVENU_impot_justifie", "ColonnesODRevenus"},
        {"", 'N', "REVENU_imposable", "ColonnesODRevenus"},
        {"Revenus Conjoint", 'N', "REVENU_conjoint", "ColonnesODRevenus"},
        {"Revenus Concubin", 'N', "REVENU_concubin", "ColonnesODRevenus"},
        {"Revenus Enfant1", 'N', "REVENU_enfant1", "ColonnesODRevenus"},
        {"Revenus Enfant2", 'N', "REVENU_enfant2", "ColonnesODRevenus"},
        {"Revenus Enfant3", 'N', "REVENU_enfant3", "ColonnesODRevenus"},
        {"Enfants à charge", 'N', "REVENU_enfants_a_charge", "ColonnesODRevenus"},
        {"Revenus Immobiliers", 'N', "REVENU_immobilier", "ColonnesODRevenus"},
        {"Pension alimentaire", 'N', "REVENU_pension_alimentaire", "ColonnesODRevenus"},
        {"Frais de garde", 'N', "REVENU_garde_enfant", "ColonnesODRevenus"},
        {"Alloc. Familiale", 'N', "REVENU_af", "ColonnesODRevenus"},
        {"Parts Fiscales", 'N', "REVENU_parts_fiscales", "ColonnesODRevenus"},
        {"Enfants Mineurs à charge", 'N', "REVENU_enfants_mineurs", "ColonnesODRevenus"},
        {"Enfants Majeurs à charge", 'N', "REVENU_enfants_majeurs", "ColonnesODRevenus"},
        {"Tranche", 'A', "REVENU_tranche", "ColonnesODRevenus"},
        {"2 Revenus", 'N', "REVENU_2revenus", "ColonnesODRevenus"},
        {"Cas Particuliers", 'N', "REVENU_cas_particulier", "ColonnesODRevenus"},
        {"Coefficient", 'N', "REVENU_coefficient", "ColonnesODRevenus"},
        {"Echelon", 'N', "REVENU_echelon", "ColonnesODRevenus"},
        {"Points Dégrés", 'N', "REVENU_points", "ColonnesODRevenus"},
        {"Impôts Réf.", 'N', "REVENU_fiscaux_ref", "ColonnesODRevenus"},
        {"Pers. Foyer", 'N', "REVENU_personnes_foyer", "ColonnesODRevenus"},
        {"Banque", 'A', "OD_rib_ets", "ColonnesODRIB"},
        {"Guichet", 'A', "OD_rib_guichet", "ColonnesODRIB"},
        {"N° Compte", 'A', "OD_rib_compte", "ColonnesODRIB"},
        {"Nom du Bénéficiaire", 'A', "OD_rib_beneficiaire", "ColonnesODRIB"},
        {"Nom de l'Organisme", 'A', "OD_rib_organisme", "ColonnesODRIB"},
        {"Lieu", 'A', "OD_rib_lieu", "ColonnesODRIB"},
        {"Prélèvement", 'A', "OD_prelevement_autorisation", "ColonnesODRIB"},
        {"IBAN", 'A', "OD_iban_code", "ColonnesODRIB"},
        {"BIC", 'A', "OD_iban_bic", "ColonnesODRIB"},
        {"Subvention", 'N', "", "Colonnes"},
        {"Alloc. restantes", 'A', "", "Colonnes"},
        {"Participation", 'N', "", "Colonnes"},
        {"#1", 'A', "", ""},
        {"#2", 'A', "", ""},
        {"#3", 'A', "", ""},
        {"Conjoint", 'A', "", "ColonnesODAD"},
        {"Enfant", 'A', "", "ColonnesODAD"},
        {"Créé le", 'D', "Cree_le", "ColonnesODAudit"},
        {"Créé Poste", 'A', "Cree_poste", "ColonnesODAudit"},
        {"Créé par", 'A', "Cree_par", "ColonnesODAudit"},
        {"Modifié le", 'D', "Modifie_le", "ColonnesODAudit"},
        {"Modifié Poste", 'A', "Modifie_poste", "ColonnesODAudit"},
        {"Modifié par", 'A', "Modifie_par", "ColonnesODAudit"},
        {"Audit", 'A', "OD_audit", "ColonnesODAudit"},
        {"Renouv. CCD", 'N', "OD_cdd_renouvellement", "ColonnesODDates"},
        {"Début CDD", 'D', "OD_cdd_debut", "ColonnesODDates"},
        {"Fin CDD", 'D', "OD_cdd_fin", "ColonnesODDates"},
        {"Nouveau", 'N', "OD_nouveau", "ColonnesODInfo"},
        {"Droits Site CE", 'D', "OD_site_date", "ColonnesODDates"},
        {"RUM", 'A', "OD_rum", "ColonnesODRIB"},
        {"Nombre", 'N', "", ""},
    };
    static_assert(std::size(specs) == 101);
    QList<MemberColumn> columns;
    QSet<QString> taken;
    for (int n = 0; n < 101; ++n) {
        const Spec& s = specs[n];
        QString caption =
            *s.caption ? QString::fromUtf8(s.caption) : organisationCaption(n, settings);
        // Captions are keys: a repeated or empty one is made distinct.
        if (caption.isEmpty() || taken.contains(caption)) {
            const QString base = caption.isEmpty() ? QStringLiteral("Colonne %1").arg(n) : caption;
            caption = base;
            for (int k = 2; taken.contains(caption); ++k)
                caption = base + QStringLiteral(" (%1)").arg(k);
        }
        taken.insert(caption);
        columns.append(
            {caption, QChar(s.type), QString::fromUtf8(s.column), QString::fromUtf8(s.menu)});
    }
    return columns;
}

bool isAlwaysComputed(int entry) {
    using namespace MemberColumnIndex;
    return entry == Name || entry == FirstNames || entry == Number || entry == Extra1 ||
           entry == Extra2 || entry == Extra3 || entry == Count;
}

bool columnNeedsPassword(int entry, const QString& caption, bool modulesOnlyUser) {
    if (entry >= MemberColumnIndex::FirstIncome && entry <= MemberColumnIndex::LastIncome)
        return true;
    return modulesOnlyUser && caption == QStringLiteral("QF");
}

bool isStoredChoice(const QString& stored) {
    return core::leadingNumber(stored) != 0;
}

void buildColumnsMenu(ui::Panel& bar, const QList<MemberColumn>& columns,
                      const MemberSettings& settings,
                      const std::function<QString(const QString&)>& storedChoice,
                      const std::function<bool(const QString&)>& incomeHidden) {
    using namespace ui::ItemType;
    ui::PanelItem* menu = bar.item(kColumns);
    if (!menu) {
        menu = bar.add(DropDownMenu, kColumns, QStringLiteral(" Colonnes "));
        menu->setImage(kColumns);
        menu->setTooltip(QStringLiteral("Personnalisation des colonnes"));
    }
    menu->clearSubItems();
    menu->addSubItem(MenuTick, QStringLiteral("ne_pas_actualiser"),
                     QStringLiteral("Ne pas actualiser"));
    menu->addSubItem(MenuTick, QStringLiteral("OD_reference"),
                     QStringLiteral("Afficher la Référence Adhérent"))
        ->setVisible(false);
    ui::PanelItem* barcode = menu->addSubItem(MenuTick, QStringLiteral("OD_reference_code_barres"),
                                              QStringLiteral("Code-Barres"));
    barcode->setTooltip(QStringLiteral("Représenté la Référence sous forme de Code-Barres"));
    barcode->setVisible(false);
    menu->addSubItem(Separator);
    static const char* groups[][3] = {{"ColonnesODInfo", " Info ", "Info"},
                                      {"ColonnesODDates", " Dates Entrée/Sortie ", "Dates"},
                                      {"ColonnesODClassement", " Classements", "Classements"},
                                      {"ColonnesODContact", " Contact ", "Contact"},
                                      {"ColonnesODRésidence", " Résidence ", "Résidence"},
                                      {"ColonnesODEtatCivil", " Etat civil ", "Etat civil"},
                                      {"ColonnesODMutuelle", " Mutuelle ", "Mutuelle"},
                                      {"ColonnesODRevenus", " Revenus ", "Revenus"},
                                      {"ColonnesODRIB", " RIB ", "RIB"},
                                      {"ColonnesODAD", " Ayants droit", "AD"},
                                      {"ColonnesODAudit", "Audit", "Audit"}};
    for (const auto& g : groups)
        menu->addSubItem(DropDownMenu, QString::fromUtf8(g[0]), QString::fromUtf8(g[1]))
            ->setImage(QString::fromUtf8(g[2]));
    for (int n = 0; n < columns.size(); ++n) {
        const MemberColumn& c = columns[n];
        if (c.menu.isEmpty() || c.menu == kColumns)
            continue;
        ui::PanelItem* entry = menu->subItem(c.menu)->addSubItem(
            MenuTick, c.caption, QString(c.caption).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        const bool income = n > MemberColumnIndex::IncomeYear && n <= MemberColumnIndex::LastIncome;
        if (income && incomeHidden && incomeHidden(c.column)) {
            entry->setVisible(false);
            continue;
        }
        entry->setChecked(storedChoice && isStoredChoice(storedChoice(c.caption)));
    }
    menu->addSubItem(Separator);
    auto direct = [&](int n, bool offered) {
        const MemberColumn& c = columns[n];
        menu->addSubItem(MenuTick, c.caption, c.caption)->setVisible(offered);
    };
    direct(MemberColumnIndex::Subsidy, settings.coef1 && !settings.coef1Macro.isEmpty());
    direct(MemberColumnIndex::RemainingAllowance, !settings.remainingAllowanceMacro.isEmpty());
    direct(MemberColumnIndex::Participation, true);
}

QList<int> shownColumns(const ui::Panel& bar, const QList<MemberColumn>& columns) {
    QList<int> shown;
    for (int n = 0; n < columns.size(); ++n) {
        if (isAlwaysComputed(n)) {
            shown << n;
            continue;
        }
        const ui::PanelItem* entry = bar.item(columns[n].caption);
        if (entry && entry->isChecked())
            shown << n;
    }
    return shown;
}

}  // namespace qm::members
