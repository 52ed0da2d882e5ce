#pragma once

#include <QString>

namespace qm::data {
class Connection;
}

namespace qm::members {

// What the register reads of the settings row (LICENCE) and of the option captions (OPTIONS),
// once when it opens. Null or missing columns give the empty value of their type.
struct MemberSettings {
    int numberLength = 0;         // OD_longueur_matricule: 0 = no length or digit rule
    int ageMin = 0;               // OD_age_mini
    int ageMax = 0;               // OD_age_maxi: 0 = no upper limit
    bool searchRequired = false;  // OD_liste: the list stays empty until a search value is typed
    bool uppercaseFirstNames = false;  // OD_prenoms_maj
    bool incomesGuarded = false;       // OD_revenus: the incomes need the password
    QString password;                  // PWD (compared, never shown)
    QString photoFolder;               // PHOTOS: empty means no photo
    // Macro switches and procedure names.
    bool coef1 = false;
    QString coef1Macro;  // CE_coef1
    bool leisureAllowance = false;
    QString leisureAllowanceMacro;  // CE_allocationLoisirs
    bool familyQuotient = false;
    QString familyQuotientMacro;  // CE_quotientfamilial
    bool specific = false;
    QString specificMacro;                 // OD_specifique_fonction: "[module ]procedure"
    QString remainingAllowanceMacro;       // OD_vba_alloc_restante
    QString activitiesFrom, activitiesTo;  // ACTIVITES_date_debut / _fin as stored
    // The organisation's captions, with their built-in defaults.
    QString numberCaption = QStringLiteral("Réf. Adhérent");  // OD_matricule2
    QString interimCaption = QStringLiteral("Intérimaire");   // OD_interim2
    QString agencyCaption = QStringLiteral("Agence");
    QString sectorCaption = QStringLiteral("Secteur");
    QString serviceCaption = QStringLiteral("Service");
    QString contractCaption = QStringLiteral("Type de contrat");
    QString categoryCaption = QStringLiteral("Catégorie");
    QString floorCaption = QStringLiteral("Etage");
    QString taxableCaption = QStringLiteral("Revenus Imposables");   // REVENU_imposable2
    QString justifiedCaption = QString::fromUtf8("Impôt Jusfifié");  // REVENU_justifie2
};

MemberSettings loadMemberSettings(data::Connection& conn);

}  // namespace qm::members
