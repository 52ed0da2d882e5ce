#include "ui/model/commands/command_band.h"

namespace qm::ui {

namespace {

CommandItem item(const char16_t* key, const char16_t* caption, const char16_t* shortcut,
                 const char16_t* tooltip, const char16_t* description, const char16_t* image) {
    return {QString::fromUtf16(key),
            QString::fromUtf16(caption),
            QString::fromUtf16(shortcut),
            QString::fromUtf16(tooltip),
            QString::fromUtf16(description),
            QString::fromUtf16(image),
            false};
}

CommandItem separator(const char16_t* key) {
    CommandItem i;
    i.key = QString::fromUtf16(key);
    i.separator = true;
    return i;
}

}  // namespace

const QList<CommandItem>& commandBandItems() {
    static const QList<CommandItem> items = {
        item(u"", u"", u"", u"", u"", u"GrabHandStyle"),
        item(u"Calculatrice", u"Calculatrice", u"", u"Calculatrice",
             u"Lancer la calculatrice Microsoft", u"Calculatrice"),
        item(u"ID_Assistant", u"", u"", u"", u"", u"Assistant"),
        separator(u""),
        item(u"ID_Actualiser", u" Actualiser", u"F9", u"Actualiser (F9)",
             u"Actualise les données affichées.", u"Actualiser"),
        item(u"ID_Nouveau", u" Nouveau", u"Ctrl+N", u"Nouveau (Ctrl+N)",
             u"Pour saisir un nouvel enregistrement", u"Nouveau"),
        item(u"ID_Dupliquer", u" Dupliquer", u"", u"Dupliquer",
             u"Permet de créer un enregistrement identique à celui sélectionné", u"Dupliquer"),
        item(u"ID_Modifier", u" Modifier", u"F2", u"Modifier (F2)",
             u"Pour modifier un enregistrement", u"Modifier"),
        item(u"ID_Saisie", u" Saisie", u"F2", u"Saisie (F2)",
             u"Pour effectuer la saisie au kilomètre des écritures", u"Modifier"),
        separator(u"ID_Séparation"),
        item(u"ID_Visualiser", u" Visualiser", u"F5", u"Visualiser (F5)",
             u"Pour visualiser un enregistrement", u"Visualiser"),
        item(u"ID_Aperçu", u" Aperçu ", u"Ctrl+P", u"Aperçu (Ctrl+P)",
             u"Pour effectuer un aperçu de l'édition", u"Aperçu"),
        item(u"ID_Graphique", u" Graphique", u"", u"", u"", u"Graphique"),
        item(u"ID_Précédent", u" Précédent", u"F7", u"Précédent (F7)",
             u"Pour accéder à l'enregistrement précédent", u"Précédent"),
        item(u"ID_Suivant", u" Suivant", u"F8", u"Suivant (F8)",
             u"Pour accéder à l'enregistrement suivant", u"Suivant"),
        separator(u"ID_Séparation2"),
        item(u"ID_Annuler", u" Annuler", u"Ctrl+Z", u"Annuler (Ctrl+Z)", u"Pour annuler la saisie",
             u"Annuler"),
        item(u"ID_Enregistrer", u" Enregistrer", u"Ctrl+S", u"Enregistrer (Ctrl+S)",
             u"Pour enregistrer la saisie", u"Enregistrer"),
        item(u"ID_Imprimer", u" Imprimer", u"", u"Imprimer", u"Pour imprimer l'aperçu",
             u"Imprimer"),
        item(u"ID_Email", u" Email", u"", u"", u"", u"Email"),
        item(u"ID_Pdf", u" PDF", u"", u"Document PDF", u"Création d'un document Adobe Acrobate",
             u"PDF"),
        item(u"ID_Fermer", u" Fermer", u"Ctrl+F4", u"Fermer (Ctrl+F4)", u"Pour quitter la fenêtre",
             u"Fermer"),
        item(u"ID_Exécuter", u" Exécuter", u"", u"Exécuter la requête",
             u"Cliquer pour exécuter la commande de traitement", u"Exécuter"),
    };
    return items;
}

const QStringList& standardCommands() {
    static const QStringList keys = {QStringLiteral("ID_Nouveau"),
                                     QStringLiteral("ID_Dupliquer"),
                                     QStringLiteral("ID_Modifier"),
                                     QString::fromUtf16(u"ID_Séparation"),
                                     QStringLiteral("ID_Visualiser"),
                                     QString::fromUtf16(u"ID_Aperçu"),
                                     QString::fromUtf16(u"ID_Précédent"),
                                     QStringLiteral("ID_Suivant"),
                                     QString::fromUtf16(u"ID_Séparation2"),
                                     QStringLiteral("ID_Imprimer"),
                                     QStringLiteral("ID_Pdf"),
                                     QStringLiteral("ID_Fermer"),
                                     QStringLiteral("ID_Saisie"),
                                     QString::fromUtf16(u"ID_Exécuter"),
                                     QStringLiteral("ID_Actualiser"),
                                     QStringLiteral("ID_Annuler"),
                                     QStringLiteral("ID_Enregistrer"),
                                     QStringLiteral("ID_Graphique"),
                                     QStringLiteral("ID_Email")};
    return keys;
}

CommandBand::CommandBand(bool hidesDisabled) : hidesDisabled_(hidesDisabled) {
    for (const CommandItem& i : commandBandItems()) {
        if (i.key.isEmpty())
            continue;
        states_.insert(fold(i.key), CommandState{});
        separators_.insert(fold(i.key), i.separator);
        order_ << i.key;
    }
    // The preview's orientation option, portrait at start.
    states_.insert(fold(QStringLiteral("orPortrait")), CommandState{true, true, true});
}

CommandState CommandBand::state(const QString& key) const {
    return states_.value(fold(key));
}

bool CommandBand::isOffered(const QString& key) const {
    const CommandState s = state(key);
    return s.enabled && s.visible;
}

bool CommandBand::isSeparator(const QString& key) const {
    return separators_.value(fold(key), false);
}

void CommandBand::enableItems(const QStringList& keys, bool on) {
    bool changed = false;
    for (const QString& key : keys) {
        if (key.isEmpty())
            continue;
        const QString k = fold(key);
        if (!states_.contains(k)) {
            // A form's own command, added to the band by that form.
            states_.insert(k, CommandState{});
            order_ << key;
        }
        CommandState& s = states_[k];
        const CommandState before = s;
        if (!separators_.value(k, false))
            s.enabled = on;
        if (hidesDisabled_)
            s.visible = on;
        changed = changed || before.enabled != s.enabled || before.visible != s.visible;
    }
    if (changed && listener_)
        listener_();
}

void CommandBand::setChecked(const QString& key, bool checked) {
    CommandState& s = states_[fold(key)];
    if (s.checked == checked)
        return;
    s.checked = checked;
    if (listener_)
        listener_();
}

QStringList CommandBand::offeredKeys() const {
    QStringList keys;
    for (const QString& key : order_)
        if (isOffered(key))
            keys << key;
    return keys;
}

}  // namespace qm::ui
