#include "members/member_sheet_layout.h"

#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"

namespace qm::members {

namespace {

using namespace ui::ItemType;

struct ItemSpec {
    int type;
    const char* key;
    const char* caption;
};

// Value items end their caption with " :" and a tab; ticks and labels do not.
QString captionOf(const ItemSpec& spec) {
    QString caption = QString::fromUtf8(spec.caption);
    if (caption.endsWith(QLatin1Char(':')))
        caption += QLatin1Char('\t');
    return caption;
}

void addItems(ui::Panel& sheet, ui::PanelItem* group, std::initializer_list<ItemSpec> items) {
    for (const ItemSpec& spec : items) {
        ui::PanelItem* item =
            group ? sheet.addChild(group, spec.type, QString::fromUtf8(spec.key), captionOf(spec))
                  : sheet.add(spec.type, QString::fromUtf8(spec.key), captionOf(spec));
        if (spec.type == TextDropDown && QString::fromUtf8(spec.key).contains(u"date"))
            item->setDropDown(ui::DropDown::Date);
    }
}

ui::PanelItem* section(ui::Panel& sheet, const char* key, const char* caption = nullptr) {
    ui::PanelItem* group =
        sheet.add(Group, QString::fromUtf8(key), QString::fromUtf8(caption ? caption : key));
    group->setVisible(false);
    return group;
}

}  // namespace

void buildMemberSheet(ui::Panel& sheet) {
    addItems(sheet, nullptr,
             {{CheckBox, "OD_nouveau", " Nouveau salarié"},
              {TextDropDown, "OD_site_date", " Droits Site CSE activés le :"},
              {Text, "OD_audit", " Audit :"}});
    for (const char* key : {"OD_nouveau", "OD_site_date", "OD_audit"})
        sheet.item(QString::fromUtf8(key))->setVisible(false);

    ui::PanelItem* head = sheet.add(Group, QStringLiteral("ID"), QStringLiteral(" "));
    head->setExpanded(true);
    addItems(sheet, head,
             {{TextWithButton, "OD_matricule", "Réf. Adhérent* :"},
              {Text, "OD_nom", "Nom* :"},
              {TextDropDown, "OD_prenoms", "Prénoms* :"},
              {DropDownList, "OD_genre", "Genre* :"},
              {Text, "OD_identite", "Identitié/Passeport :"},
              {ClickableHeading, "OD_plus", "pour plus d'informations, cliquez ici..."},
              {Text, "OD_reference_interne", "autre Réf./Badge :"},
              {TextWithButton, "OD_photo", "Photo :"},
              {DropDownList, "OD_flag", "Icone de signalisation :"},
              {MultiLineText, "OD_note", "Notes :"}});
    section(sheet, "Album Photos");

    ui::PanelItem* g = section(sheet, "Entrée/Sortie");
    addItems(sheet, g,
             {{TextDropDown, "OD_date_entree_societe", "Date entrée Société :"},
              {TextDropDown, "OD_date_entree", "Date entrée CSE* :"},
              {Heading, "", "Contrat à durée déterminée"},
              {CheckBox, "OD_cdd_renouvellement", " Renouvellement"},
              {TextDropDown, "OD_cdd_debut", "Date début :"},
              {TextDropDown, "OD_cdd_fin", "Date de fin :"},
              {TextDropDown, "OD_date_preretraite", "Date pré-Retraite :"},
              {TextDropDown, "OD_date_retraite", "Date retraite :"},
              {CheckBox, "OD_activite_exclus", " Suspension des activités"},
              {TextDropDown, "OD_activite_exclus_date", "Date suspension :"},
              {TextDropDown, "OD_activite_exclus_motif", "              et Motif  :"},
              {TextDropDown, "OD_sortie_date", "Date sortie :"},
              {TextDropDown, "OD_sortie_motif", "      et Motif :"},
              {TextDropDown, "OD_date_deces", "Date décès :"}});
    // The contract dates are dates without "date" in their keys.
    for (const char* key : {"OD_cdd_debut", "OD_cdd_fin"})
        sheet.item(QString::fromUtf8(key))->setDropDown(ui::DropDown::Date);

    g = section(sheet, "Classements");
    addItems(sheet, g,
             {{CheckBox, "OD_conciergerie", "Adhérent conciergerie"},
              {TextDropDown, "OD_agence", "Agence :"},
              {TextDropDown, "OD_secteur", "Secteur :"},
              {TextDropDown, "OD_service", "Service :"},
              {TextDropDown, "OD_type_contrat", "Type de contrat :"},
              {TextDropDown, "OD_categorie", "Catégorie :"},
              {TextDropDown, "OD_restauration", "Service Restauration :"},
              {TextDropDown, "OD_etage", "Etage :"},
              {TextDropDown, "OD_mediatheque", "Nature Médiathèque :"}});
    sheet.item(QStringLiteral("OD_conciergerie"))->setVisible(false);

    g = section(sheet, "Contact");
    addItems(sheet, g,
             {{Text, "OD_contact_email", "E-mail personnel :"},
              {Text, "OD_contact_email2", "E-mail professionnel :"},
              {CheckBox, "OD_emailing_societe",
               "E-mailing envoyé à l'adresse de l'e-mail professionnel"},
              {CheckBox, "OD_emailing_inactif", "Désabonné à l'e-mailing"},
              {Text, "OD_contact_portable", "Téléphone portable :"},
              {Text, "OD_contact_bureau", "Téléphone bureau :"},
              {Text, "OD_contact_telephone", "Téléphone domicile :"},
              {CheckBox, "OD_contact_liste_rouge",
               " Liste rouge [Le numéro de téléphone n'est pas publié dans un annuaire]"},
              {Text, "OD_contact_fax", "Télécopie :"}});

    g = section(sheet, "Résidence");
    addItems(sheet, g,
             {{MultiLineText, "OD_residence_adresse", "Adresse :"},
              {Text, "OD_residence_code_postal", "Code postal :"},
              {Text, "OD_residence_commune", "Commune :"},
              {TextDropDown, "OD_residence_pays", "Pays :"},
              {CheckBox, "OD_coursier",
               " La distribution des publipostages est effectuée par un coursier"}});

    g = section(sheet, "Etat civil");
    addItems(sheet, g,
             {{TextDropDown, "OD_date_naissance", "Date de naissance :"},
              {Heading, "OD_age_exact", ""},
              {DropDownList, "OD_situation_famille", "Situation familiale :"},
              {TextDropDown, "OD_date_mariage", "Date du mariage :"},
              {TextDropDown, "OD_nationalite", "Nationalité :"}});

    g = section(sheet, "Conjoint");
    addItems(sheet, g, {{CheckBox, "ConjointOuiNon", " L'Adhérent a un Conjoint"}});
    ui::PanelItem* spouse = sheet.item(QStringLiteral("ConjointOuiNon"));
    addItems(sheet, spouse,
             {{TextDropDown, "CONJOINT_date_entree", "Date entrée CSE :"},
              {DropDownList, "CONJOINT_genre", "Genre :"},
              {TextDropDown, "CONJOINT_nom", "Nom :"},
              {TextDropDown, "CONJOINT_prenoms", "Prénoms :"},
              {TextDropDown, "CONJOINT_date_naissance", "Date de naissance :"},
              {Heading, "CONJOINT_age_exact", ""},
              {Text, "CONJOINT_identite", "Identitié/Passeport :"},
              {TextDropDown, "CONJOINT_nationalite", "Nationalité :"},
              {Text, "CONJOINT_bureau_telephone", "Téléphone :"},
              {Text, "CONJOINT_bureau_email", "E-mail :"},
              {TextWithButton, "CONJOINT_photo", "Photo :"},
              {Heading, "", "   Si le Conjoint travaille dans la même entreprise"},
              {Text, "CONJOINT_matricule2", "   Matricule :"},
              {Heading, "", "   Si le Conjoint fait partie d'un Comité d'Entreprise"},
              {TextDropDown, "CONJOINT_ce", "   Nom du CE :"},
              {DropDownList, "CONJOINT_situation", "   Situation :"},
              {TextDropDown, "CONJOINT_situation_date", "   En date du :"}});

    g = section(sheet, "Enfants");
    addItems(sheet, g, {{CheckBox, "OD_enfants", " L'Adhérent a au moins un Enfant"}});
    ui::PanelItem* children = sheet.item(QStringLiteral("OD_enfants"));
    addItems(sheet, children, {{TextDropDown, "NombreEnfants", "Nombre d'enfants :"}});
    sheet.item(QStringLiteral("NombreEnfants"))->setVisible(false);
    for (int n = 1; n <= 10; ++n) {
        const QString s = QString::number(n);
        ui::PanelItem* child = sheet.addChild(children, Group, QStringLiteral("ENFANT") + s,
                                              QStringLiteral("Enfant N°") + s);
        child->setVisible(false);
        auto add = [&](int type, const char* column, const char* caption) {
            QString c = QString::fromUtf8(caption);
            if (c.endsWith(QLatin1Char(':')))
                c += QLatin1Char('\t');
            ui::PanelItem* item = sheet.addChild(child, type, QString::fromUtf8(column) + s, c);
            if (QString::fromUtf8(column).contains(u"date") && type == TextDropDown)
                item->setDropDown(ui::DropDown::Date);
            return item;
        };
        add(HiddenValue, "ENFANT_forfait_enfance", "Forfait enfance :")->setVisible(false);
        add(TextDropDown, "ENFANT_date_entree", "Date entrée CSE :");
        add(TextDropDown, "ENFANT_nom", "Nom* :");
        add(TextDropDown, "ENFANT_prenoms", "Prénoms* :");
        add(TextDropDown, "ENFANT_date_naissance", "Date de naissance* :");
        add(Heading, "ENFANT_age_exact", "");
        add(DropDownList, "ENFANT_genre", "Sexe* :");
        add(DropDownList, "ENFANT_situation", "Situation :");
        add(DropDownList, "ENFANT_a_charge", "à Charge :");
        add(TextDropDown, "ENFANT_nationalite", "Nationalité :");
        add(TextWithButton, "ENFANT_photo", "Photo :");
        add(CheckBox, "ENFANT_non_actif", " Non actif");
    }

    g = section(sheet, "Mutuelle");
    addItems(sheet, g,
             {{Text, "OD_mutuelle_numero", "N° Sécurité Sociale :"},
              {DropDownList, "OD_mutuelle_code", "Mutuelle :"},
              {DropDownList, "OD_mutuelle_tarif", "Tarif :"},
              {Number, "OD_mutuelle_nombre", "Nombre d'adhérents :"},
              {TextDropDown, "OD_mutuelle_date_affiliation", "Date d'affiliation* :"},
              {TextDropDown, "OD_mutuelle_date_resiliation", "Date de résiliation :"},
              {TextDropDown, "OD_mutuelle_date_derniere_cotisation", "Dernière cotisation :"}});
    for (const char* key : {"OD_mutuelle_numero", "OD_mutuelle_nombre"})
        sheet.item(QString::fromUtf8(key))->setVisible(false);

    g = section(sheet, "Revenus");
    addItems(sheet, g,
             {{DropDownList, "REVENU_annee", "Année de référence :"},
              {CheckBox, "REVENU_impot_justifie", " Impôt justifié"},
              {Number, "REVENU_rci", "RCI :"},
              {Number, "REVENU_imposable", "Revenus Imposables :"},
              {CheckBox, "REVENU_ad_non_a_charge", "Ayants droit non pris en charge"},
              {Number, "REVENU_fiscaux_ref", "Revenus Fiscaux Réf. :"},
              {Number, "REVENU_personnes_foyer", "Personnes au Foyer :"},
              {Number, "REVENU_allocation_exercice_precedent", "Allocation n-1 :"},
              {Number, "REVENU_impot", "Montant Impôt :"},
              {Number, "REVENU_conjoint", "Revenus du Conjoint :"},
              {Number, "REVENU_concubin", "Revenus du Concubin :"},
              {Number, "REVENU_enfant1", "Revenus Enfant 1 :"},
              {Number, "REVENU_enfant2", "Revenus Enfant 2 :"},
              {Number, "REVENU_enfant3", "Revenus Enfant 3 :"},
              {Number, "REVENU_mobilier", "Revenu mobiliers :"},
              {Number, "REVENU_immobilier", "Revenu immobiliers"},
              {Number, "REVENU_pension_alimentaire", "Pension alimentaire :"},
              {Number, "REVENU_garde_enfant", "Frais de garde :"},
              {Number, "REVENU_af", "Alloc. Familiale :"},
              {Number, "REVENU_parts_fiscales", "Parts fiscales :"},
              {Number, "REVENU_enfants_mineurs", "Enfants Mineurs :"},
              {Number, "REVENU_enfants_majeurs", "Enfants Majeurs :"},
              {Number, "REVENU_enfants_a_charge", "Enfants à charge :"},
              {TextDropDown, "REVENU_tranche", "Tranche :"},
              {CheckBox, "REVENU_2revenus", " 2 Revenus"},
              {CheckBox, "REVENU_cas_particulier", " Cas particulier"},
              {TextDropDown, "REVENU_coefficient", "Coefficient :"},
              {TextDropDown, "REVENU_echelon", "Echelon :"},
              {TextDropDown, "REVENU_points", "Points Degrés :"}});

    g = section(sheet, "RIB", "RIB / IBAN");
    addItems(
        sheet, g,
        {{Text, "OD_rib_ets", "Code Banque :"},
         {Text, "OD_rib_guichet", "Code Guichet :"},
         {Text, "OD_rib_compte", "N° de Compte :"},
         {Text, "OD_rib_cle", "Clé :"},
         {CheckBox, "OD_rib_hors_france", "Compte bancaire Hors de France"},
         {Heading, "", "IBAN / International Bank Account Number"},
         {TextWithButton, "OD_iban_code", "Code IBAN* :"},
         {Text, "OD_iban_bic", "Code BIC*  :"},
         {TextWithButton, "OD_rib_beneficiaire", "Nom du Bénéficiaire* :"},
         {Text, "OD_rib_organisme", "Nom Organisme :"},
         {Text, "OD_rib_lieu", "Lieu :"},
         {CheckBox, "OD_prelevement_autorisation", " Autorisation du mandat de Prélèvement SEPA"},
         {HiddenValue, "OD_rum", "Réf. Unique de Mandat :"},
         {TextDropDown, "OD_rum_date", "Date de signature du mandat :"},
         {CheckBox, "OD_rum_seqtp", " En cours de validation"}});
    sheet.item(QStringLiteral("OD_rum_seqtp"))->setEnabled(false);
    sheet.item(QStringLiteral("OD_rib_cle"))->setMaxLength(2);
}

void buildMemberTypePanel(ui::Panel& panel) {
    panel.add(OptionButton, QStringLiteral("OD_adherent"), QStringLiteral("Salarié"))
        ->setChecked(true);
    panel.add(OptionButton, QStringLiteral("OD_interim"), QStringLiteral("Intérimaire"));
    panel.add(OptionButton, QStringLiteral("OD_exterieur"), QStringLiteral("Extérieur"));
    panel.add(Button, QStringLiteral("SoldePrestations"), QStringLiteral("Solde Prestations"))
        ->setVisible(false);
    panel.add(Button, QStringLiteral("Replier"), QStringLiteral(" Tout replier"));
    panel.add(Button, QStringLiteral("Déplier"), QStringLiteral(" Tout déplier"));
}

}  // namespace qm::members
