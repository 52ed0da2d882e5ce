#pragma once

#include <QList>
#include <QString>

namespace qm::ui {

// What completing a pick does on the asking sheet.
enum class PickKind {
    Number,          // the member number into ACTIVITE_matricule
    NumberFlag,      // and the member's flag
    NumberNameFlag,  // and "Prénoms Nom" as the caption of ACTIVITE_od
    Participants,    // the household as participants; the sheet comes back only when found
    MediaBorrower,   // participants, then the member's unreturned media
    MediaReference,  // a media reference for a loan or a return
};

// The arguments of the participants panel that a pick sets; the others stay false, 0 or empty.
struct PickParticipantOptions {
    bool withoutParticipants = false;  // bSansParticipants
    bool childrenOnly = false;         // bEnfantsSeuls
    // Settings of the settings row giving the age bounds and the exclusions.
    QString minAgeSetting;
    QString maxAgeSetting;
    QString withoutMemberSetting;
    QString withoutSpouseSetting;
    QString withoutChildrenSetting;
    // Items of the asking sheet giving the age bounds (whole numbers, 0 when empty) and the year.
    QString minAgeItem;
    QString maxAgeItem;
    QString yearItem;
};

// A sheet that can ask the members list (or the media catalogue) for a row.
struct AskingSheet {
    QString label;  // what the sheet writes into the list's pending pick
    QString form;
    int navigatorId = 0;
    PickKind kind = PickKind::Number;
    QString dateItem;  // empty: the participants are loaded without a date
    PickParticipantOptions options;
};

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
