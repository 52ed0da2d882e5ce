#pragma once

#include <QList>
#include <QString>

namespace qm::app {

// Where an option of the options sheet is kept.
enum class OptionStore {
    None,        // headings, separators, the confirmation of a password
    Row,         // the settings row: LICENCE, column of the item's key
    Options,     // the options row: OPTIONS, column of the item's key
    Ergonomics,  // the user's "Personnalisation/Ergonomie", value `valueName`
    Categories,  // the user's "Personnalisation/Fiche Signalétique", value `valueName`
    Modules,     // the user's "Activités", value `valueName` (the module's name)
    Secret,      // the workstation's secret store, never the database
};

enum OptionFlag : unsigned {
    kHidden = 1,      // loaded and saved, never shown
    kBlankZero = 2,   // 0 shows as an empty text
    kInverted = 4,    // a check box whose column holds true when the box is unticked
    kDate = 8,        // a date typed or picked
    kFolder = 16,     // its button picks a folder
    kImageFile = 32,  // its button picks a picture file
    kProgram = 64,    // its button picks a program
    kDisabled = 128,
};

// One item of the options sheet, in sheet order: groups at level 0, their items below.
struct OptionDef {
    QString key;  // empty for headings, separators and the member-sheet categories
    QString caption;
    int type = 0;  // ui::ItemType
    int level = 0;
    OptionStore store = OptionStore::None;
    QString valueName;     // the user's value for the per-user stores
    QString defaultValue;  // shown when the store holds nothing
    QString buttonValue;   // what the item's button puts (idle times)
    QString tooltip;
    QString description;
    unsigned flags = 0;
};

// The option catalogue: every item of the seven groups " Ergonomie", " Licence", " Logos",
// " Adhérents", " Modules", " Comptabilité" and " Répertoires", after the note that opens the
// sheet.
const QList<OptionDef>& optionCatalogue();
// The item of that key (without case), or null.
const OptionDef* findOption(const QString& key);

// The captions of the seven groups, in order.
QStringList optionGroups();

}  // namespace qm::app
