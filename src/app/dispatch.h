#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qm::core {
class UserSettings;
}

namespace qm::app {

// The record commands that the dispatcher hands to the form of the explorer's current item.
const QStringList& recordCommands();
// Keys are compared without case, as the bands compare them.
bool isRecordCommand(const QString& action);

// Navigator ids of the pages: they host a window but take no record command.
bool isPageId(int id);

// The form behind an explorer item: its navigator id and, for "Adhérents" (100), the tab of its
// tab strip ("Liste", "Historique", "Règlements").
struct FormSlot {
    int id = 0;
    QString tab;
    bool isValid() const { return id != 0; }
    bool operator==(const FormSlot& other) const { return id == other.id && tab == other.tab; }
};

// The tabs of the strip "Adhérents", in order.
const QStringList& memberTabs();
// The form an activated item hosts; invalid for a tab of "Adhérents" that hosts nothing.
FormSlot formSlotOf(int id, const QString& selectedTab = {});
// The form a record command goes to; invalid for the pages and for a tab without form.
FormSlot recordCommandSlot(int currentId, const QString& selectedTab = {});

// The menu "Fenêtre": the home page first, then the open forms in the order they were opened;
// the pages (isPageId) are no windows and are left out.
struct OpenFormEntry {
    int id = 0;
    QString caption;
};
struct WindowListEntry {
    QString key;  // the navigator id to go to
    QString caption;
    bool checked = false;
};
QList<WindowListEntry> windowListEntries(const QString& programTitle, int currentId,
                                         const QList<OpenFormEntry>& formsInLoadOrder);

// The item to show once a window closes: the most recently loaded other window (the first loaded,
// the home page, is never taken), skipping those without caption or id and those of the current
// item; `fallbackId` when none is left.
int previousFormId(const QList<OpenFormEntry>& formsInLoadOrder, int currentId, int fallbackId);

// The close item of a window's side bar.
inline const QString kUnloadCommand = QStringLiteral("ID_Unload");

// What a click on a band item does.
enum class BandAction { Nothing, Calculator, Xml, ExplorerPane, Navigate, Dispatch };
// `id` receives the navigator id of a window-list item.
BandAction bandAction(const QString& key, int* id = nullptr);

// An outside program as a setting names it ("gnome-calculator", "xmlcopyeditor --x"): started
// without a shell, so the text is split into the program and its arguments.
struct OutsideProgram {
    QString program;
    QStringList arguments;
    bool isValid() const { return !program.isEmpty(); }
};
OutsideProgram outsideProgram(const QString& setting);

// "Mise à niveau 1.2.3 des bases de données" and its question.
QString upgradeTitle();
inline const QString kUpgradeQuestion = QStringLiteral("Confirmez-vous la validation ?");
// "Version : 1.2.3" of the about box.
QString aboutVersionCaption();

// The window position kept under "Personnalisation/Position Fenêtre": restored when a width was
// stored, otherwise the window opens maximised.
struct WindowPosition {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    bool maximised() const { return width == 0; }
};
WindowPosition readWindowPosition(const core::UserSettings& settings);
void saveWindowPosition(core::UserSettings& settings, const WindowPosition& position);

// The folder pane's switch "Volet d'exploration" under "Personnalisation": shown unless it was
// stored off.
bool explorerPaneShown(const core::UserSettings& settings);
void saveExplorerPane(core::UserSettings& settings, bool shown);

}  // namespace qm::app
