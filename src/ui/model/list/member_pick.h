#pragma once

#include <QList>
#include <QString>

#include "rules/activity_registry/activity_descriptor.h"

namespace qm::ui {

using rules::PickKind;
using rules::PickParticipantOptions;

// A sheet that can ask the members list (or the media catalogue) for a row.
struct AskingSheet {
    QString label;  // what the sheet writes into the list's pending pick
    QString form;
    int navigatorId = 0;
    PickKind kind = PickKind::Number;
    QString dateItem;  // empty: the participants are loaded without a date
    PickParticipantOptions options;
};

// Every pick of the activities' sheets.
const QList<AskingSheet>& askingSheets();
// The sheet of a label, compared exactly (case counts); null for none.
const AskingSheet* findAskingSheet(const QString& label);

// The cells of the chosen row that a pick hands over.
struct PickedRow {
    QString memberNumber;  // the column keyed by the member-number caption
    QString firstNames;    // "Prénoms"
    QString name;          // "Nom"
    QString reference;     // "Référence" of the media catalogue
};

}  // namespace qm::ui
