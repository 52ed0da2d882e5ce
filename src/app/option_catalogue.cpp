#include "app/option_catalogue.h"

#include "rules/activity_registry/activity_registry.h"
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
    void extraColumns(int level, const QString& s, const QString& macroCaption) {
        check(level, "", " Ajout d'autres colonnes dans la liste", S::Options).key = s;
        for (int n = 1; n <= 3; ++n) {
            const QString k = QString::number(n);
            OptionDef& label = text(level + 1, "", "Texte :", S::Options);
            label.key = s + QStringLiteral("_libelle") + k;
            label.tooltip = u8("Texte de la colonne");
            OptionDef& macro = text(level + 2, "", "", S::Options);
            macro.caption = macroCaption;
            macro.key = s + QStringLiteral("_vba") + k;
            macro.tooltip = u8("Nom de la Fonction VBA");
            OptionDef& format = list(level + 2, "", "Format :", S::Options);
            format.key = s + QStringLiteral("_format") + k;
        }
    }
    void ageLimit(int level, const QString& minKey, const QString& maxKey,
                  const QString& minTip = {}, const QString& maxTip = {}) {
        fold(level, " Age limite");
        OptionDef& min = text(level + 1, "", "de :", S::Row, kBlankZero);
        min.key = minKey;
        min.tooltip = minTip;
        OptionDef& max = text(level + 1, "", "à :", S::Row, kBlankZero);
        max.key = maxKey;
        max.tooltip = maxTip;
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

S storeOf(rules::OptionPlace place) {
    return place == rules::OptionPlace::Captions ? S::Options : S::Row;
}

// A module's switch at `level`, then its options one level below their stated level for every
// level the switch is moved down.
void module(Writer& w, const rules::ActivityModule& m, int level) {
    const unsigned hidden = m.hiddenSwitch ? unsigned(kHidden) : 0u;
    OptionDef& d = w.add(level, T::CheckBox, "", "", S::Modules, hidden);
    d.key = d.valueName = m.name;
    d.caption = m.optionCaption.isEmpty() ? QLatin1Char(' ') + m.name : m.optionCaption;
    for (const rules::ModuleOption& o : m.options) {
        const int at = o.level + level - 1;
        const S store = storeOf(o.place);
        const unsigned flags = o.hidden ? unsigned(kHidden) : 0u;
        OptionDef* added = nullptr;
        switch (o.kind) {
            case rules::OptionKind::Check:
                added = &w.add(at, T::CheckBox, "", "", store, flags);
                break;
            case rules::OptionKind::Text:
                added = &w.add(at, T::Text, "", "", store, flags);
                break;
            case rules::OptionKind::Date:
                added = &w.add(at, T::TextDropDown, "", "", S::Row, kDate | flags);
                break;
            case rules::OptionKind::Memo:
                added = &w.add(at, T::MultiLineText, "", "", S::Row, flags);
                break;
            case rules::OptionKind::List:
                added = &w.add(at, T::DropDownList, "", "", store, flags);
                break;
            case rules::OptionKind::Fold:
                added = &w.add(at, T::CheckBox, "", "", S::None, flags);
                break;
            case rules::OptionKind::OptionButton:
                added = &w.add(at, T::OptionButton, "", "", store, flags);
                break;
            case rules::OptionKind::ProgramPath:
                added = &w.add(at, T::TextWithButton, "", "", store, kProgram | flags);
                break;
            case rules::OptionKind::ExtraColumns:
                w.extraColumns(at, o.key, u8("VBA :"));
                continue;
            case rules::OptionKind::AgeLimit:
                w.ageLimit(at, o.key, o.secondKey, o.tooltip, o.secondTooltip);
                continue;
        }
        added->key = o.key;
        added->caption = o.caption;
        added->tooltip = o.tooltip;
        added->description = o.description;
        added->defaultValue = o.defaultValue;
    }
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
    for (const rules::ModuleListing& m : rules::activityModules())
        if (m.module.hiddenSwitch)
            module(w, m.module, 2);
    for (const rules::ModuleListing& m : rules::activityModules())
        if (!m.module.hiddenSwitch)
            module(w, m.module, 1);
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
