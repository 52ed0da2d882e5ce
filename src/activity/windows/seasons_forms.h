#pragma once

#include <QList>
#include <QString>

#include "rules/activity_registry/activity_descriptor.h"

namespace qm::ui {
class Panel;
}

namespace qm::activity {

using rules::SeasonSheetLayout;

// One seasons window: they differ only by these.
struct SeasonsFormDef {
    QString form;      // the window's object name, from the registry
    QString code;      // the SAISON_table written by the window
    QString activity;  // the name in the caption
    SeasonSheetLayout layout = SeasonSheetLayout::Usual;
    int navigatorId = 0;  // 0: opened by no navigator entry
    // The family-stay window leaves dates as typed when an item is left.
    bool datesAsTyped = false;
    // Holidays: the caption of the participation ceilings.
    QString participationCaption;

    // "Paramétrage des Saisons et Plafonds - " and the activity's name.
    QString caption() const;
};

// Every seasons window of the activities.
const QList<SeasonsFormDef>& seasonsForms();
// The window of that form name (exact); null for none.
const SeasonsFormDef* findSeasonsForm(const QString& form);
const SeasonsFormDef* findSeasonsFormById(int navigatorId);

// Builds the sheet of a seasons window: every keyed item is a SAISONS column, captions end with a
// tab as the sheets write them, the date items drop a calendar down.
void buildSeasonSheet(ui::Panel& sheet, const SeasonsFormDef& def);

}  // namespace qm::activity
