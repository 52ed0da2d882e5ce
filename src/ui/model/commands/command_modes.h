#pragma once

#include <QString>
#include <QStringList>

#include "ui/model/commands/command_band.h"

namespace qm::ui {

// Main tabs of a form, which are its command modes.
enum FormMode { ListMode = 1, SheetMode = 2, PreviewMode = 3, FourthTabMode = 4 };

// What the mode procedures read of the form and of the session.
struct FormCommandState {
    int mode = ListMode;
    // Rows of the list below its header; -1 when the form passes no list.
    int listRows = -1;
    // Commands the form does not offer from its list.
    QStringList withheld;
    // The command that opened the sheet: only "ID_Visualiser" (read-only view) matters.
    QString currentCommand;
    // Position of the record's page (1-based, 0 when the sheet has no pages) and page count.
    int pagePosition = 0;
    int pageCount = 0;
    bool offerDuplicate = false;
    // The edited record has changed (the sheets that offer "ID_Email" keep their save command
    // when they come back to the sheet tab).
    bool modified = false;
    // The variant of the sheets that offer "ID_Email".
    bool withEmail = false;
    // Session: the user may only read (`UTIL_consultation`); the Gestion database was found.
    bool readOnlyUser = false;
    bool gestionFound = true;
};

// Shows and enables the record commands for the form's mode over the band's previous state.
// A mode other than 1 to 4 changes nothing.
void setCommandMode(CommandBand& band, const FormCommandState& form);
// The statistics form: tab 1 the list, 2 the preview, 3 the chart.
void setCommandModeTabs(CommandBand& band, int tab);
// Hides all the standard commands; with keepClose, "ID_Fermer" stays offered.
void listStandardCommands(CommandBand& band, bool keepClose);
// The first change of an edited record offers "ID_Enregistrer"; later changes do nothing.
void markModified(CommandBand& band, bool& modified);
// The page-stepping commands for a page position (from 1) among a count of pages.
void updateRecordNavigation(CommandBand& band, int position, int count);

}  // namespace qm::ui
