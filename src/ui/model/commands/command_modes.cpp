#include "ui/model/commands/command_modes.h"

namespace qm::ui {

namespace {

const QString kNouveau = QStringLiteral("ID_Nouveau");
const QString kDupliquer = QStringLiteral("ID_Dupliquer");
const QString kModifier = QStringLiteral("ID_Modifier");
const QString kSeparation = QString::fromUtf16(u"ID_Séparation");
const QString kVisualiser = QStringLiteral("ID_Visualiser");
const QString kApercu = QString::fromUtf16(u"ID_Aperçu");
const QString kPrecedent = QString::fromUtf16(u"ID_Précédent");
const QString kSuivant = QStringLiteral("ID_Suivant");
const QString kSeparation2 = QString::fromUtf16(u"ID_Séparation2");
const QString kImprimer = QStringLiteral("ID_Imprimer");
const QString kPdf = QStringLiteral("ID_Pdf");
const QString kFermer = QStringLiteral("ID_Fermer");
const QString kSaisie = QStringLiteral("ID_Saisie");
const QString kExecuter = QString::fromUtf16(u"ID_Exécuter");
const QString kActualiser = QStringLiteral("ID_Actualiser");
const QString kAnnuler = QStringLiteral("ID_Annuler");
const QString kEnregistrer = QStringLiteral("ID_Enregistrer");
const QString kGraphique = QStringLiteral("ID_Graphique");
const QString kEmail = QStringLiteral("ID_Email");

void listMode(CommandBand& band, const FormCommandState& form) {
    band.enableItems({kActualiser, kNouveau}, form.gestionFound);
    QStringList off = {kPrecedent, kSuivant, kSeparation2, kImprimer, kPdf,
                       kFermer,    kSaisie,  kExecuter,    kGraphique};
    if (form.withEmail)
        off << kEmail;
    band.enableItems(off, false);
    band.enableItems({kAnnuler, kEnregistrer}, false);

    QStringList recordCommands = {kModifier, kVisualiser, kSeparation, kApercu};
    if (form.withEmail && form.listRows <= 0) {
        // Nothing to open, view or preview in an empty list.
        band.enableItems(recordCommands << kDupliquer, false);
    } else {
        if (form.offerDuplicate)
            recordCommands << kDupliquer;
        band.enableItems(recordCommands, true);
    }
    // Withheld after, so that they stay hidden whatever the step before enabled.
    band.enableItems(form.withheld, false);
    if (form.readOnlyUser)
        band.enableItems({kNouveau, kModifier, kDupliquer}, false);
}

void sheetMode(CommandBand& band, const FormCommandState& form) {
    QStringList off = {kActualiser, kNouveau,  kDupliquer, kModifier, kSeparation,
                       kVisualiser, kApercu,   kImprimer,  kPdf,      kFermer,
                       kSaisie,     kExecuter, kGraphique};
    if (form.withEmail)
        off << kEmail;
    band.enableItems(off, false);
    if (form.pagePosition == 0)
        band.enableItems({kPrecedent, kSuivant, kSeparation2}, false);
    if (form.currentCommand == kVisualiser) {
        band.enableItems({kAnnuler, kEnregistrer}, false);
        band.enableItems({kFermer}, true);
    } else if (form.withEmail) {
        band.enableItems({kAnnuler, kActualiser}, true);
        if (form.modified)
            band.enableItems({kEnregistrer}, true);
    } else {
        // "ID_Enregistrer" keeps its state: the first change offers it (markModified).
        band.enableItems({kAnnuler}, true);
    }
    if (form.pagePosition != 0)
        updateRecordNavigation(band, form.pagePosition, form.pageCount);
}

void previewMode(CommandBand& band) {
    band.enableItems({kActualiser, kNouveau, kDupliquer, kModifier, kSeparation, kVisualiser,
                      kApercu, kAnnuler, kEnregistrer, kSaisie, kExecuter, kGraphique},
                     false);
    band.enableItems({kImprimer, kPdf, kFermer}, true);
}

}  // namespace

void setCommandMode(CommandBand& band, const FormCommandState& form) {
    switch (form.mode) {
        case ListMode:
            return listMode(band, form);
        case SheetMode:
            return sheetMode(band, form);
        case PreviewMode:
        case FourthTabMode:
            return previewMode(band);
        default:
            return;
    }
}

void setCommandModeTabs(CommandBand& band, int tab) {
    band.enableItems({kNouveau, kDupliquer, kModifier, kSeparation, kVisualiser, kApercu,
                      kPrecedent, kSuivant, kSeparation2, kImprimer, kPdf, kFermer, kAnnuler,
                      kEnregistrer, kExecuter, kActualiser, kGraphique},
                     false);
    if (tab == 1)
        band.enableItems({kActualiser, kApercu, kGraphique}, true);
    else if (tab == 2)
        band.enableItems({kFermer, kImprimer, kPdf}, true);
    else if (tab == 3)
        band.enableItems({kFermer, kApercu}, true);
}

void listStandardCommands(CommandBand& band, bool keepClose) {
    band.enableItems(standardCommands(), false);
    if (keepClose)
        band.enableItems({kFermer}, true);
}

void markModified(CommandBand& band, bool& modified) {
    if (modified)
        return;
    modified = true;
    band.enableItems({kEnregistrer}, true);
}

void updateRecordNavigation(CommandBand& band, int position, int count) {
    band.enableItems({kPrecedent, kSuivant, kSeparation2}, true);
    // A record of a single page has nowhere to step to.
    if (count <= 1) {
        band.enableItems({kPrecedent, kSuivant}, false);
        band.enableItems({kSeparation2}, true);
        return;
    }
    if (position == 1)
        band.enableItems({kPrecedent}, false);
    else if (position == count)
        band.enableItems({kSuivant}, false);
}

}  // namespace qm::ui
