#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace qm::data {
class Connection;
}
namespace qm::ui {
class Panel;
class PanelItem;
}  // namespace qm::ui

namespace qm::members {

struct MemberSettings;

// What the member sheet does between the load and the save while the user works in it: the
// tab band that opens its sections, the photo album, the header, the tidying of committed
// values, the income year chosen, and the organisation's personalisation. Panels only: the
// window wires these to its views and events.

// The sections of the sheet as the tab band lists them; the band's item and the sheet's group
// share the key.
struct SheetSection {
    QString key;
    QString caption;
};
const QList<SheetSection>& sheetSections();
// One unticked tick per section; "Album Photos" is never shown (a preference opens it).
void buildSectionBand(ui::Panel& band);
// The album bar: "OD" (ticked), "Conjoint" and "Enfant" (with one entry per child), the last
// two hidden until a member shows a spouse or children.
void buildAlbumPanel(ui::Panel& album);

// A section opened (shown and expanded) or closed (collapsed and hidden); "Enfants" also shows
// the child groups 1 to `NombreEnfants`.
void showSection(ui::Panel& sheet, const QString& key, bool open);
// Child groups 1 to n shown (a hidden one expanded as it appears), those above n collapsed and
// hidden.
void showChildGroups(ui::Panel& sheet, int n);

// The header of the sheet: the caption of `ID`, " " and the member header.
void rebuildHeader(ui::Panel& sheet, const ui::Panel& typePanel, const QString& interimCaption);

// A value the user has finished typing, tidied: trimmed, income amounts typed as arithmetic
// evaluated, dates completed (with the age beside a birth date, counted at the period start),
// names and towns in capitals, first names in capitals or with capital initials. First names of
// a child rebuild the album's child entries.
struct CommitContext {
    const MemberSettings& settings;
    QDate periodStart;
    QDate today;
    ui::Panel* album = nullptr;
};
void tidyCommittedValue(ui::Panel& sheet, ui::PanelItem& item, const CommitContext& context);

// The album's child entries from the sheet's first names (children 1 to `NombreEnfants`);
// `changedChild` names the child whose first names changed, so that the caption of "Enfant"
// follows it when it is the one on show (0: the caption is left).
void rebuildAlbumChildren(const ui::Panel& sheet, ui::Panel& album, int changedChild = 0);
// After a load: the member on show, the spouse and the children entries as the sheet holds them.
void resetAlbum(const ui::Panel& sheet, ui::Panel& album);
// A click on an album item or entry: who is on show changes; answers the photo name to show.
QString albumClick(const ui::Panel& sheet, ui::Panel& album, const QString& key);
// The photo name of whoever the album shows.
QString albumPhotoName(const ui::Panel& sheet, const ui::Panel& album);

// A health-insurance tariff chosen as "number -> label" keeps its number.
void trimTariffChoice(ui::PanelItem& item);
// A coded list (situations, dependants): the tag takes the code of the entry shown.
void tagFromChosenEntry(ui::PanelItem& item);

// The incomes of the member for a year chosen in `REVENU_annee`: its row, or every income
// item emptied when it has none.
void showIncomesOfYear(data::Connection& conn, ui::Panel& sheet, const QString& member,
                       const QString& year);

// The organisation's settings applied to a newly built sheet: the income items it hides
// (LICENCE), the items and member types it leaves out when it personalises the sheet (OPTIONS,
// `OD_personnalisation` set), its captions, and the list filters that go with them.
void personaliseMemberSheet(data::Connection& conn, ui::Panel& sheet, ui::Panel& typePanel,
                            ui::Panel& statusBar, const MemberSettings& settings);

}  // namespace qm::members
