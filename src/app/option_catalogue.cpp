#include "app/option_catalogue.h"

#include "ui/model/panel/item_types.h"

namespace qm::app {

namespace {

namespace T = ui::ItemType;
using S = OptionStore;

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// Writes the catalogue in sheet order; each call appends one item.
class Writer {
public:
    QList<OptionDef> items;

    OptionDef& add(int level, int type, const char* key, const char* caption, S store,
                   unsigned flags = 0) {
        OptionDef d;
        d.key = u8(key);
        d.caption = u8(caption);
        d.type = type;
        d.level = level;
        d.store = store;
        d.flags = flags;
        items.append(d);
        return items.last();
    }
    void group(const char* caption) { add(0, T::Group, "", caption, S::None); }
    void heading(int level, const char* caption, unsigned flags = 0) {
        add(level, T::Heading, "", caption, S::None, flags);
    }
    void separator(int level) { add(level, T::Separator, "", "", S::None); }
    OptionDef& check(int level, const char* key, const char* caption, S store, unsigned flags = 0) {
        return add(level, T::CheckBox, key, caption, store, flags);
    }
    // A check box that only folds its sub-items: no key, kept nowhere.
    void fold(int level, const char* caption) { add(level, T::CheckBox, "", caption, S::None); }
    OptionDef& text(int level, const char* key, const char* caption, S store, unsigned flags = 0) {
        return add(level, T::Text, key, caption, store, flags);
    }
    OptionDef& date(int level, const char* key, const char* caption) {
        return add(level, T::TextDropDown, key, caption, S::Row, kDate);
    }
    OptionDef& memo(int level, const char* key, const char* caption) {
        return add(level, T::MultiLineText, key, caption, S::Row);
    }
    OptionDef& list(int level, const char* key, const char* caption, S store) {
        return add(level, T::DropDownList, key, caption, store);
    }
    OptionDef& button(int level, const char* key, const char* caption, S store, unsigned flags) {
        return add(level, T::TextWithButton, key, caption, store, flags);
    }
    OptionDef& user(int level, int type, const char* key, const char* caption, S store,
                    const char* valueName) {
        OptionDef& d = add(level, type, key, caption, store);
        d.valueName = u8(valueName);
        return d;
    }

    // "Ajout d'autres colonnes dans la liste" of a module: three columns with heading, macro
    // and format.
    void extraColumns(int level, const char* stem, const char* macroCaption) {
        const QString s = u8(stem);
        check(level, stem, " Ajout d'autres colonnes dans la liste", S::Options);
        for (int n = 1; n <= 3; ++n) {
            const QString k = QString::number(n);
            OptionDef& label = text(level + 1, "", "Texte :", S::Options);
            label.key = s + QStringLiteral("_libelle") + k;
            label.tooltip = u8("Texte de la colonne");
            OptionDef& macro = text(level + 2, "", macroCaption, S::Options);
            macro.key = s + QStringLiteral("_vba") + k;
            macro.tooltip = u8("Nom de la Fonction VBA");
            OptionDef& format = list(level + 2, "", "Format :", S::Options);
            format.key = s + QStringLiteral("_format") + k;
        }
    }
    void ageLimit(int level, const char* minKey, const char* maxKey, const char* minTip = "",
                  const char* maxTip = "") {
        fold(level, " Age limite");
        text(level + 1, minKey, "de :", S::Row, kBlankZero).tooltip = u8(minTip);
        text(level + 1, maxKey, "à :", S::Row, kBlankZero).tooltip = u8(maxTip);
    }
};

void ergonomics(Writer& w) {
    w.group(" Ergonomie");
    w.user(1, T::Colour, "ERGONOMIE_BackColorSel", " Ligne en surbrillance", S::Ergonomics,
           "BackColorSel")
        .defaultValue = QStringLiteral("&H00C56A31&");
    w.user(1, T::Colour, "ERGONOMIE_ForeColorSel", " Texte sélectionné", S::Ergonomics,
           "ForeColorSel")
        .defaultValue = QStringLiteral("&H00FFFFFF&");
    w.user(1, T::Colour, "ERGONOMIE_PrintBackColorAlternate",
           " Ligne alternée pour les impressions", S::Ergonomics, "PrintBackColorAlternate")
        .defaultValue = QStringLiteral("&H00F5F5F5&");
    w.heading(1, " Déployer l'arborescence de la Barre de Navigation pour :");
    w.user(2, T::CheckBox, "ERGONOMIE_Expanded_Gestion", " La Gestion", S::Ergonomics,
           "Expanded_Gestion");
    w.user(2, T::CheckBox, "ERGONOMIE_Expanded_Compta", " La Comptabilité", S::Ergonomics,
           "Expanded_Compta");
    w.user(2, T::CheckBox, "ERGONOMIE_Expanded_Paramétrage", " Le Paramétrage", S::Ergonomics,
           "Expanded_Paramétrage");
    w.user(2, T::CheckBox, "ERGONOMIE_Expanded_Tables", " Les Tables", S::Ergonomics,
           "Expanded_Tables");
    w.user(1, T::CheckBox, "ERGONOMIE_calendrier2", " Calendrier avec vue de plusieurs mois",
           S::Ergonomics, "Calendrier2");
    w.user(2, T::Text, "ERGONOMIE_calendrier2_cols", "Colonnes :", S::Ergonomics,
           "Calendrier2_Cols")
        .flags = kBlankZero;
    w.user(2, T::Text, "ERGONOMIE_calendrier2_rows", "Lignes :", S::Ergonomics, "Calendrier2_Rows")
        .flags = kBlankZero;
    w.heading(1, "Inactivité");
    OptionDef& idle = w.button(2, "TIMEOUT", "Arrêter si inactif (en minutes) :", S::Row, 0);
    idle.buttonValue = QStringLiteral("60");
    idle.tooltip =
        u8("Fin de l'application Quilmera si le logiciel n'est pas utilisé depuis x minutes");
    w.heading(1, "Délai de réponse automatique des boîtes de messages (en secondes)");
    const QString answerTip = u8("Délai de réponse automatique au bout de x secondes");
    OptionDef& app = w.button(2, "TIMEOUT_app", "Application :", S::Row, 0);
    app.buttonValue = app.defaultValue = QStringLiteral("30");
    app.tooltip = answerTip;
    OptionDef& win = w.button(2, "TIMEOUT_win", "Fenêtre :", S::Row, 0);
    win.buttonValue = win.defaultValue = QStringLiteral("60");
    win.tooltip = answerTip;
}

void licence(Writer& w) {
    w.group(" Licence");
    w.text(1, "LICENCE_nom", "Nom :", S::Row);
    w.memo(1, "LICENCE_adresse", "Adresse :");
    w.text(1, "LICENCE_cp", "Code postal :", S::Row);
    w.text(1, "LICENCE_commune", "Commune :", S::Row);
    w.separator(1);
    w.text(1, "LICENCE_telephone", "Téléphone :", S::Row);
    w.text(1, "LICENCE_fax", "Télécopie :", S::Row);
    w.text(1, "LICENCE_email", "E-mail :", S::Row).tooltip = u8("Adresse de votre courriel");
}

void logos(Writer& w) {
    w.group(" Logos");
    w.button(1, "LOGO_portrait", "Mode Portrait :", S::Row, kImageFile).tooltip =
        u8("Emplacement du fichier graphique pour les éditions en mode portrait");
    w.add(2, T::Picture, "LOGO_portrait_apercu", "", S::None);
    w.button(1, "LOGO_paysage", "Mode Paysage :", S::Row, kImageFile).tooltip =
        u8("Emplacement du fichier graphique pour les éditions en mode paysage");
    w.add(2, T::Picture, "LOGO_paysage_apercu", "", S::None);
    w.button(1, "LOGO_decompte", "Décomptes :", S::Row, kImageFile);
    w.add(2, T::Picture, "LOGO_decompte_apercu", "", S::None);
}

void memberSheetFields(Writer& w) {
    // The categories of the member sheet (kept per user under their caption) and, under each,
    // the switches of its fields.
    const auto category = [&w](const char* caption) {
        QString name = u8(caption).trimmed();
        OptionDef& d = w.add(3, T::CheckBox, "", caption, S::Categories);
        d.valueName = name;
    };
    const auto field = [&w](const char* key, const char* caption) -> OptionDef& {
        return w.check(4, key, caption, S::Options);
    };
    category(" Album Photos");
    category(" Entrée/Sortie");
    field("OD_nouveau", " Nouveau au CSE");
    field("OD_site_date", " Date d'accès au site du CSE");
    field("OD_audit", " Audité par");
    w.separator(4);
    field("OD_date_entree_societe", " Date entrée Société");
    field("OD_sortie_motif", " Motif de sortie");
    field("OD_date_preretraite", " Date pré-retraite");
    w.text(5, "PRERETRAITE_bouton_caption", "Etiquette :", S::Options).tooltip =
        u8("Titre du bouton pour les pré-retraités");
    field("OD_date_retraite", " Date retraite");
    field("OD_activite_exclus", " Suspension des activités");
    field("OD_date_deces", " Date décès");

    category(" Classements");
    struct Label {
        const char* key;
        const char* labelKey;
        const char* label;
    };
    for (const Label& l :
         {Label{"OD_agence", "OD_agence2", "Agence"}, Label{"OD_secteur", "OD_secteur2", "Secteur"},
          Label{"OD_service", "OD_service2", "Service"},
          Label{"OD_type_contrat", "OD_type_contrat2", "Type de contrat"},
          Label{"OD_categorie", "OD_categorie2", "Catégorie"},
          Label{"OD_etage", "OD_etage2", "Etage"}}) {
        field(l.key, "").caption = QLatin1Char(' ') + u8(l.label);
        w.text(5, l.labelKey, " Etiquette :", S::Options).defaultValue = u8(l.label);
    }
    field("OD_mediatheque", " Nature de l'adhérent pour la Médiathèque");
    field("OD_restauration", "Service restauration");

    category(" Contact");
    field("OD_contact_bureau", " Téléphone bureau");
    field("OD_contact_portable", " Téléphone portable");
    field("OD_contact_email", " E-mail");
    field("OD_contact_fax", " Télécopie");
    field("OD_contact_telephone", " Téléphone domicile");
    field("OD_contact_liste_rouge", " Liste rouge").tooltip =
        u8("Gére les téléphones des adhérents inscrits en liste rouge");

    category(" Résidence");
    field("OD_residence_pays", " Pays");
    field("OD_coursier", " Distribution des Publipostages est effectuée par un coursier");

    category(" Etat Civil");
    field("OD_date_naissance", " Date de naissance");
    field("OD_date_mariage", " Date de mariage");
    field("OD_nationalite", " Nationalité");

    category(" Conjoint");
    field("CONJOINT_nationalite", " Nationalité");
    field("CONJOINT_date_naissance", " Date de naissance");
    field("CONJOINT_bureau_telephone", " Téléphone");
    field("CONJOINT_bureau_email", " E-mail");
    field("CONJOINT_photo", " Photo");
    field("CONJOINT_matricule2", " Le conjoint est lui-même adhérent ");
    field("CONJOINT_ce", " Nom du CE ou du COS");
    field("CONJOINT_situation", " Situation");
    field("CONJOINT_situation_date", " Date de cette situation");

    category(" Enfants");
    field("ENFANT_situation", " Situation");
    field("ENFANT_a_charge", " à Charge");
    field("ENFANT_nationalite", " Nationalité");
    field("ENFANT_photo", " Photo");
    field("ENFANT_non_actif", " Inactif");

    category(" Mutuelle");

    category(" Revenus");
    w.check(4, "OD_revenus", " Mot de passe pour afficher la catégorie Revenus", S::Row);
    OptionDef& pwd = w.add(5, T::MaskedText, "PWD", "Mot de passe :", S::Row);
    pwd.tooltip = u8("Nouveau mot de passe");
    pwd.description = u8("Saisir un mot de passe");
    OptionDef& pwd2 = w.add(5, T::MaskedText, "PWD2", "Confirmer :", S::None);
    pwd2.tooltip = u8("Confirmer le mot de passe");
    pwd2.description = u8("Saisir de nouveau le mot de passe");
    // The income fields the member sheet shows: their columns hold true when hidden.
    const auto income = [&w](const char* key, const char* caption) -> OptionDef& {
        return w.check(4, key, caption, S::Row, kInverted);
    };
    income("REVENU_impot_justifie", " Impôt Jusfifié");
    w.text(5, "REVENU_justifie2", " Etiquette :", S::Options).defaultValue = u8("Impôt Jusfifié");
    income("REVENU_rci", " Revenu Corrigé imposable");
    income("REVENU_imposable", " Revenus Imposables");
    w.text(5, "REVENU_imposable2", " Etiquette :", S::Options).defaultValue =
        u8("Revenus Imposables");
    income("REVENU_fiscaux_ref", " Revenus Fiscaux de référence");
    income("REVENU_impot", " Montant Impôt");
    income("REVENU_2revenus", " 2 Revenus");
    income("REVENU_personnes_foyer", " Nombre de personnes au foyer");
    income("REVENU_parts_fiscales", " Parts fiscales");
    income("REVENU_enfants_mineurs", " Enfants Mineurs à charge");
    income("REVENU_enfants_majeurs", " Enfants Majeurs à charge");
    income("REVENU_enfants_a_charge", " Enfants à charge");
    income("REVENU_allocation_exercice_precedent", " Allocation n-1");
    income("REVENU_conjoint", " Revenus du Conjoint");
    income("REVENU_concubin", " Revenus du Concubin");
    income("REVENU_enfant1", " Revenus Enfant1");
    income("REVENU_enfant2", " Revenus Enfant2");
    income("REVENU_enfant3", " Revenus Enfant3");
    income("REVENU_mobilier", " Revenu mobiliers");
    income("REVENU_immobilier", " Revenu immobiliers");
    income("REVENU_pension_alimentaire", " Pension alimentaire");
    income("REVENU_garde_enfant", " Frais de garde");
    income("REVENU_af", " Alloc. familiale");
    income("REVENU_tranche", " Tranches");
    income("REVENU_echelon", " Echelon");
    income("REVENU_cas_particulier", " Cas particulier");
    income("REVENU_coefficient", " Coefficient");
    income("REVENU_points", " Point degrés");
    income("REVENU_ad_non_a_charge", "Ayants droit non pris en charge").tooltip =
        u8("Les ayants droit ne seront plus affichés dans les activités");

    category(" R.I.B.");
    field("OD_prelevement_autorisation", " Autorisation de prélèvement");
}

void members(Writer& w) {
    w.group(" Adhérents");
    w.check(1, "OD_liste", " Critère de recherche obligatoire", S::Row).tooltip =
        u8("Liste affichée uniquement si une valeur de critère de recherche a été saisie");
    w.extraColumns(1, "MODULE_OD_colonne", "Fonction :");

    w.heading(1, "Fiche signalétique");
    w.heading(2, " Format");
    OptionDef& id = w.list(3, "OD_matricule2", "Identifiant :", S::Options);
    id.tooltip = u8("Libellé de l'identifiant de l'adhérent par défaut : [Réf. Adhérent]");
    id.defaultValue = u8("Réf. Adhérent");
    w.text(4, "OD_longueur_matricule", "Longueur :", S::Row, kBlankZero).tooltip =
        u8("Nombre maximum de caractères de l'Identifiant adhérent");
    w.check(4, "OD_reference", " Ne pas afficher", S::Row).tooltip =
        u8("Ne pas afficher l'Identifiant de l'adhérent");
    w.check(3, "OD_prenoms_maj", "Prénoms en Lettres majuscules", S::Row).tooltip =
        u8("Les prénoms de tous les ayants droit sont convertis en lettres majuscules");
    w.text(3, "REVENU_valeur_point", "Valeur du point :", S::Row, kHidden);

    w.heading(2, " Autres adhérents");
    w.check(3, "OD_exterieur", " Extérieurs", S::Options);
    w.check(3, "OD_interim", " Intérimaire", S::Options);
    w.list(4, "OD_interim2", " Etiquette :", S::Options).defaultValue = u8("Intérimaire");

    w.check(2, "OD_personnalisation", " Personnalisation", S::Options);
    w.check(3, "OD_reference_interne", " autre Référence/Badge", S::Options);
    w.check(3, "OD_photo", " Photo", S::Options);
    w.check(3, "OD_flag", " Statut", S::Options);
    memberSheetFields(w);

    w.heading(2, " Affichage");
    w.add(3, T::OptionButton, "", " Aucun", S::None);
    const char* macroTip = "Nom de la fonction VBA";
    w.add(3, T::OptionButton, "OD_quotientfamilial", " Quotient familial", S::Row);
    w.text(4, "CE_quotientfamilial", "Fonction :", S::Row).tooltip = u8(macroTip);
    w.add(3, T::OptionButton, "OD_coef1", " Coefficient", S::Row);
    w.text(4, "CE_coef1", "Fonction :", S::Row).tooltip = u8(macroTip);
    w.add(3, T::OptionButton, "OD_allocationLoisirs", " Allocation Loisirs", S::Row);
    w.text(4, "CE_allocationNP", "NP :", S::Row).tooltip =
        u8("Fonction VBA pour les prestations non prises");
    w.text(4, "CE_allocationLoisirs", "Allocation :", S::Row).tooltip =
        u8("Fonction VBA pour une prestation sociale");
    w.text(4, "CE_allocationUtilisées", "Utilisées :", S::Row).tooltip =
        u8("Fonction VBA pour les prestations utilisées");
    w.text(4, "OD_vba_alloc_restante", "Restantes :", S::Row).tooltip =
        u8("Fonction VBA pour le calcul du reste de la prestation sociale");
    w.text(5, "CE_allocationCompte", "Compte :", S::Row);
    w.text(5, "CE_allocationIntitulé", "Intitulé :", S::Row);
    w.check(3, "OD_specifique", " Fonction spécifique", S::Row);
    w.text(4, "OD_specifique_fonction", "Fonction :", S::Row).tooltip = u8(macroTip);

    w.check(2, "REVENU_bouton", " Bouton VBA", S::Options);
    w.text(3, "REVENU_bouton_caption", "Texte :", S::Options).tooltip = u8("Texte du bouton");
    w.text(3, "REVENU_bouton_vba", "Fonction :", S::Options).tooltip =
        u8("Nom de la procédure VBA");

    w.heading(1, " Age limite");
    w.heading(2, " Adhérents");
    w.text(3, "OD_age_mini", "de :", S::Row, kBlankZero);
    w.text(3, "OD_age_maxi", "à :", S::Row, kBlankZero);
    w.heading(2, " Enfants");
    w.text(3, "ENFANT_age_mini", "de :", S::Row, kBlankZero);
    w.text(3, "ENFANT_age_maxi", "à :", S::Row, kBlankZero);

    w.check(1, "ELIGIBILITE_vba2",
            " La fonction d'éligibilité s'applique à tous les modules de Quilmera", S::Row);
    w.text(2, "ELIGIBILITE_vba", "Fonction VBA Eligibilité : ", S::Row);
}

OptionDef& module(Writer& w, const char* key, const char* caption) {
    OptionDef& d = w.add(1, T::CheckBox, key, caption, S::Modules);
    d.valueName = d.key;
    return d;
}

void mailBody(Writer& w, const char* key) {
    w.memo(2, key, "Corps du courriel :");
}

void modules(Writer& w) {
    w.group(" Modules");
    w.heading(1, " Paramètres (par défaut)");
    w.list(2, "INSCRIPTIONS_aperçu", "Listes :", S::Row).defaultValue = u8("Toutes");
    w.date(3, "ACTIVITES_date_debut", "Date début :");
    w.date(3, "ACTIVITES_date_fin", "Date fin :");
    OptionDef& instalments = w.text(2, "ECHEANCE_nombre", "Maximum d'Echéances :", S::Row);
    instalments.defaultValue = QStringLiteral("12");
    instalments.tooltip = u8("Nombre d'échéances maximum en nombre de mois");
    w.check(2, "GMAIL", " Envoi des courriels par la messagerie Gmail", S::Row);
    w.text(3, "GMAIL_FROM", "De :", S::Row);
    w.text(3, "GMAIL_USERNAME", "Compte :", S::Row);
    OptionDef& secret = w.add(3, T::MaskedText, "GMAIL_PASSWORD", "Mot de passe :", S::Secret);
    secret.description =
        u8("Gardé sur ce poste, jamais affiché : laisser vide pour conserver le mot de passe "
           "enregistré");
    w.text(3, "GMAIL_SMTP", "Serveur SMTP :", S::Row);
    w.text(3, "GMAIL_PORT", "Port  :", S::Row);
    w.check(2, "PARAMETRAGE_encours",
            " Affichage uniquement des activités en cours du module Paramétrage", S::Row);
    w.check(2, "NOTlog", " Ne pas Conserver l'historique des décomptes", S::Row);
    w.user(2, T::CheckBox, "DOUCHETTE",
           " Utilisation d'une douchette de détection automatique de code barres", S::Ergonomics,
           "Douchette");
    w.add(3, T::ClickableHeading, "MEDIA_codebarres", "Code Barres ...", S::None).tooltip =
        u8("Cliquer pour choisir une police");
    w.text(4, "MEDIA_codebarres_fontname", "Police :", S::Options);
    w.text(4, "MEDIA_codebarres_fontsize", "Taille :", S::Options, kBlankZero);
    w.check(2, "PAS_AVERTISSEMENT_participation",
            " Pas d'avertissement si aucune participation n'est attribuée à l'activité", S::Row);
    w.check(2, "FACTURE_cout_activite", " Edition non détaillée du Coût activité", S::Row);
    w.check(3, "FACTURE_recapitulatif", " avec Récapitulatif", S::Row);
    w.check(2, "SOLDE_mode_reglements",
            " Le mode de règlements est obligatoire pour le calcul du solde", S::None, kHidden);
    w.text(2, "VBA_analytique", "Fonction analytique :", S::Row).tooltip =
        u8("Fonction pour l'affectation dynamique d'un code analytique");

    w.heading(1, " Options pour le règlement des Remboursements");
    w.check(2, "LC", " par Lettres Chèque", S::Row);
    w.list(3, "LC_CopyPrinter", " Impression des copies :", S::Row);
    w.check(2, "VIREMENT", " par Virements", S::Row);

    w.heading(1, " Logiciels de prise de commandes", kHidden);
    OptionDef& partner =
        w.add(2, T::CheckBox, "Partner Jouet", " Partner Jouet", S::Modules, kHidden);
    partner.valueName = partner.key;
    w.button(3, "PARTNERJOUET_programme", "Programme :", S::Options, kHidden | kProgram).tooltip =
        u8("Chemin et nom du programme Partner Jouet pour une exécution depuis "
           "Quilmera");

    module(w, "Abonnement", " Abonnement");
    module(w, "Activités Culturelles", " Activités Culturelles");
    module(w, "ANCV", " ANCV");
    OptionDef& client = w.text(2, "ANCV_client", "Numéro de Client :", S::Row);
    client.tooltip = u8("Numéro de Client (Code ANCV)");
    client.description = u8("Saisir un code de 8 chiffres");
    OptionDef& company = w.text(2, "ANCV_raison_sociale", "Raison sociale :", S::Row);
    company.tooltip = u8("Nom de votre établissement");
    company.description =
        u8("Cette information sera transmise lors du traitement des commandes magnétiques");
    OptionDef& branch = w.text(2, "ANCV_succursale", "N° de Succursale :", S::Row);
    branch.tooltip = u8("Numéro de Succursale (Code ANCV)");
    branch.description = u8("Saisir un code de 3 chiffres");
    w.check(3, "ANCV_tri", "Substituer le numéro de Succursale", S::Options);
    w.add(4, T::OptionButton, "ANCV_tri_secteur",
          "par les 3 premiers caractères numériques du secteur de l'adhérent", S::Options);
    OptionDef& reader = w.text(2, "ANCV_lecteur", "Lecteur :", S::Row, kHidden);
    reader.tooltip = u8("Lecteur des Commandes magnétiques");
    reader.description = u8("Saisir le nom du lecteur amovible");
    w.check(2, "ANCV_export_service",
            " Indiquer le service de l'adhérent à la place du service CSE", S::Row);
    w.check(2, "ANCV_export_adresse", " Indiquer l'adresse complète de l'adhérent", S::Row)
        .tooltip =
        u8("Cocher pour exporter l'adresse complète de l'adhérent pour les commandes "
           "magnétiques");
    w.extraColumns(2, "MODULE_ANCV_colonne", "VBA :");
    w.check(2, "ANCV_bouton", " Bouton VBA", S::Options);
    w.text(3, "ANCV_bouton_caption", "Texte :", S::Options);
    w.text(3, "ANCV_bouton_vba", "Fonction :", S::Options);
    mailBody(w, "ANCV_body");

    module(w, "BAFA", " BAFA");
    w.ageLimit(2, "BAFA_agemini", "BAFA_agemaxi", "Age minimum des Enfants",
               "Age maximum des Enfants");
    module(w, "Billetterie", " Billetterie");
    w.check(2, "BILLETTERIE_coef_ce", "Edition du Coefficient CE", S::Options);
    module(w, "Billetterie avec tickets", " Billetterie avec tickets");
    w.text(2, "BILLETTERIE2_ELIGIBILITE_vba", "Fonction VBA Eligibiliité :", S::Row);
    module(w, "Billetteries", " Billetteries");
    module(w, "Bons d'achat", " Bons d'achat");
    mailBody(w, "BA_body");
    module(w, "Bricolage", " Bricolage");
    module(w, "Centre aéré", " Centre aéré");
    w.ageLimit(2, "CAERE_agemini", "CAERE_agemaxi");
    module(w, "CESU", " CESU");
    mailBody(w, "CESU_body");
    module(w, "Cinéma", " Cinéma");
    module(w, "Conciergerie", " Conciergerie");
    w.text(2, "CONCIERGERIE_droit_entree", "Code Article Droit d'entrée :", S::Row);
    w.text(2, "CONCIERGERIE_pied_page", "Pied de page :", S::Row).tooltip =
        u8("Texte à insérer en pied de page");
    module(w, "Facturations", " Facturations");
    w.date(2, "FACTURATION_date", "Date fin :");
    module(w, "Labos photos", " Labos photos");
    module(w, "Licences sportives", " Licences sportives");
    w.fold(2, " Ne pas prendre en compte");
    w.check(3, "LS_od", " Adhérent", S::Row);
    w.check(3, "LS_conjoint", " Conjoint", S::Row);
    w.check(3, "LS_enfants", " Enfants", S::Row);
    w.ageLimit(4, "LS_agemini", "LS_agemaxi");
    module(w, "Locations de véhicules", " Locations de véhicules");
    module(w, "Locations immobilières", " Locations immobilières");
    w.date(2, "LOCATION_date", "Date début :");
    module(w, "Loisirs de courte durée", " Loisirs de courte durée");
    mailBody(w, "ACD_body");
    w.check(2, "OPTION_forfait_enfance", " Forfait enfance", S::Options);
    w.check(2, "ACD_date_inscription",
            " Prendre en compte la date d'inscription au lieu de la date de début de l'activité",
            S::Options);
    w.check(2, "OPTION_vba_points", " Fonction VBA pour le calcul de points", S::Options);
    w.text(2, "ACD_ELIGIBILITE_vba", " Fonction VBA Eligibilité : ", S::Row).tooltip =
        u8("La fonction d'éligibilité est spécifique");
    w.extraColumns(2, "MODULE_ACD_colonne", "VBA :");
    module(w, "Médiathèque", " Médiathèque");
    w.date(2, "MEDIATHEQUE_date", "Date début Historique :");
    w.check(2, "MEDIATHEQUE_critere", " Critère de recherche obligatoire", S::Row);
    w.check(2, "MEDIA_codebarres_id", " Le code barres est identique à la référence", S::Options);
    w.check(2, "MEDIATHEQUE_montant", " Un montant de location peut être imputé au Média", S::Row)
        .tooltip = u8("Côcher pour activer la gestion payante des locations ");
    w.check(2, "VINDRAXON", " Unités de stockage Vindraxon", S::Row);
    w.list(3, "VINDRAXON_temporisation", "Temporisation :", S::Row).defaultValue =
        QStringLiteral("3");
    w.check(3, "VINDRAXON_NotLED", " Ne pas afficher l'index après la fermeture du clapet", S::Row);
    w.extraColumns(2, "MODULE_MEDIA_liste_colonne", "VBA :");
    module(w, "Multi-activités", " Multi-activités");
    module(w, "Mutuelles", " Mutuelles");
    w.extraColumns(2, "MODULE_MUTUELLE_colonne", "VBA :");
    module(w, "Prêts au personnel", " Prêts au personnel");
    w.date(2, "PRET_date", "Date début :");
    module(w, "Piscine", " Piscine");
    module(w, "Remboursements", " Remboursements");
    mailBody(w, "REMBT_body");
    module(w, "Rembt Séjours famille", " Rembt Séjour Famille");
    module(w, "Rembt Vacances famille", " Rembt Vacances Famille");
    module(w, "Séjours enfant", " Séjours enfant");
    w.check(2, "SE_jours_entiers", " Calcul des jours entiers", S::Options);
    w.text(2, "SE_pied_page", "Pied de page :", S::Row);
    module(w, "Séjours famille", " Séjours famille");
    w.text(2, "SF_pied_page", "Pied de page :", S::Row);
    w.fold(2, " Hébergement");
    for (const auto& [key, caption] : {std::pair{"SF_sejour_etranger", " Séjour Etranger"},
                                       {"SF_camping", " Camping"},
                                       {"SF_camping_car", " Camping car"},
                                       {"SF_caravaning", " Caravaning"},
                                       {"SF_chambre_petit_dejeuner", " Chambre + Petit déjeuner"},
                                       {"SF_divers", " Divers"},
                                       {"SF_gite", " Gîte"},
                                       {"SF_location", " Location"},
                                       {"SF_location_camping", " Location et camping"},
                                       {"SF_location_repas", " Location + repas"},
                                       {"SF_organisme", " Organisme"},
                                       {"SF_demi_pension", " 1/2 pension"},
                                       {"SF_pension", " Pension complète"},
                                       {"SF_vol_sec", " Vol sec"}})
        w.check(3, key, caption, S::Options);
    w.check(2, "SF_remise_organisme",
            " Inclure la Remise Organisme dans le calcul de la participation", S::Options);
    w.check(2, "SF_total_ce", " Inclure les autres participations dans la participation CE",
            S::Options);
    w.fold(2, " Frais avec participation");
    for (const auto& [key, caption] : {std::pair{"SF_frais_adhesion", " Adhésion"},
                                       {"SF_frais_dossier", " Dossier"},
                                       {"SF_frais_divers", " Divers"},
                                       {"SF_frais_assurance", " Montant assurance"},
                                       {"SF_frais_transport", " Transport"}})
        w.check(3, key, caption, S::Options);
    w.fold(2, " Frais sans participation");
    for (const auto& [key, caption] :
         {std::pair{"SF_frais_adhesion2", " Adhésion"},
          {"SF_frais_divers2", " Divers"},
          {"SF_frais_categorie_superieure2", " Frais de catégorie supérieure"},
          {"SF_frais_invites2", " Invités"},
          {"SF_frais_assurance2", " Montant assurance"},
          {"SF_frais_taxe_aeroport2", " Taxe d'aéroport"},
          {"SF_frais_taxe_sejour2", " Taxe de séjour"},
          {"SF_frais_transport2", " Transport"}})
        w.check(3, key, caption, S::Options);
    module(w, "Stages jeunes", " Stages jeunes");
    module(w, "Tickets repas", " Tickets repas");
    module(w, "Tourisme", " Tourisme");
    w.text(2, "LICENCE_agrement", "N° Agrément :", S::Row);
    module(w, "Vacances famille", " Vacances famille");
    w.fold(2, " Inclure dans la participation");
    w.check(3, "VF_frais_dossier", " Frais de dossiers", S::Row);
    w.check(3, "VF_frais_adhesion", " Frais d'adhésion", S::Row);
    w.check(3, "VF_assurances_en_cas_annulation", " Assurances en cas d'annulation", S::Row);
    w.check(3, "VF_taxes_sejour", " Taxes de séjour", S::Row);
    module(w, "Vacances jeunes", " Vacances jeunes");
    module(w, "Voyages", " Voyages");
    w.date(2, "VOYAGE_date", "Date fin :");
    w.text(2, "VOYAGES_ELIGIBILITE_vba", "Fonction VBA Eligibilité : ", S::Row).tooltip =
        u8("Fonction VBA Eligibilité : ");
}

void accounting(Writer& w) {
    w.group(" Comptabilité");
    w.text(1, "COMPTA_dossier", "Dossier en cours :", S::Row);
    w.check(1, "COMPTA_dossier_inclus_code_agence", "Le dossier comptable inclus le code Agence",
            S::Row, kDisabled);
    w.text(2, "COMPTA_dossier2", "Suffixe du dossier :", S::Row);
    w.check(1, "QMR_sans_compta", " Les transferts comptables ne seront pas générés", S::Row)
        .tooltip = u8("L'automatisme entre la gestion et la comptabilité peut être désactivée");
    w.check(1, "COMPTA_type_ecriture", " Ecritures modifiables", S::Row);
    w.check(1, "COMPTA_encaissement_decaissement",
            " Comptabilité simplifiée (Encaissement/décaissement)", S::Row);
    w.check(1, "COMPTA_detail", " Comptes auxiliaires détaillés", S::Row);
    w.check(1, "VENTE_sans_compta", " Ventes d'articles sans imputation comptable", S::Row);
    w.heading(1, " Journaux");
    struct Journal {
        const char* heading;
        const char* code;
        const char* label;
        const char* what;
    };
    for (const Journal& j : {Journal{" Coût famille", "COMPTA_journal_produit_code",
                                     "COMPTA_journal_produit_libelle", "le coût famille"},
                             Journal{" Participation", "COMPTA_journal_charge_code",
                                     "COMPTA_journal_charge_libelle", "la participation"},
                             Journal{" Encaissements", "COMPTA_journal_encaissement_code",
                                     "COMPTA_journal_encaissement_libelle", "l'encaissements"}}) {
        w.heading(2, j.heading);
        w.text(3, j.code, "Code :", S::Row).tooltip = u8("Code du journal pour ") + u8(j.what);
        w.text(3, j.label, "Libellé :", S::Row).tooltip =
            u8("Libellé du code journal pour ") + u8(j.what);
    }
    w.heading(1, " Comptes");
    w.heading(2, " Encaissements");
    w.text(3, "COMPTA_compte_encaissement_code", "Compte :", S::Row).tooltip =
        u8("Compte d'encaissements");
    w.text(3, "COMPTA_compte_encaissement_libelle", "Intitulé :", S::Row).tooltip =
        u8("Intitulé du compte d'encaissements");
}

void folders(Writer& w) {
    w.group(" Répertoires");
    w.button(1, "MODELES", "Modèles :", S::Row, kFolder);
    w.button(1, "PHOTOS", "Photos :", S::Row, kFolder);
    w.button(1, "RTF", "RTF :", S::Row, kFolder);
    w.button(1, "MEDIATHEQUE", "Médiathèque :", S::Row, kFolder);
    w.button(1, "EMAILING", "E-Mailing :", S::Row, kFolder);
}

}  // namespace

const QList<OptionDef>& optionCatalogue() {
    static const QList<OptionDef> list = [] {
        Writer w;
        w.heading(0,
                  " Les informations ci-dessous ne seront prises en compte qu'au relancement du "
                  "logiciel.");
        w.separator(0);
        ergonomics(w);
        licence(w);
        logos(w);
        members(w);
        modules(w);
        accounting(w);
        folders(w);
        return w.items;
    }();
    return list;
}

const OptionDef* findOption(const QString& key) {
    if (key.isEmpty())
        return nullptr;
    for (const OptionDef& d : optionCatalogue())
        if (d.key.compare(key, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

QStringList optionGroups() {
    QStringList groups;
    for (const OptionDef& d : optionCatalogue())
        if (d.type == ui::ItemType::Group)
            groups << d.caption;
    return groups;
}

}  // namespace qm::app
