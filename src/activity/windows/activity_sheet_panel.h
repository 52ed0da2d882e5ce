#pragma once

#include <QHash>
#include <QString>

#include "activity/framework/registration.h"
#include "activity/framework/sheet_descriptor.h"

namespace qm::ui {
class Panel;
class PanelItem;
}  // namespace qm::ui

namespace qm::activity {

// The "Activité" panel of an activity sheet, made from the activity's descriptor: the
// carried values, the registration (date, state, accord date), the product and its formula with
// the seat rows, the member with the name and agency, and one row per participant (tick,
// subscriber box, type, title, name, first names, birth, age, situation, dependency, ticket
// count, note). The other panels are the controller's own.
void buildActivityPanel(ui::Panel& panel, const framework::SheetDescriptor& sheet);

// Shows the registration on the panel: every value written by the program, the participant
// rows rebuilt when their number changed.
void showRegistration(ui::Panel& panel, const framework::SheetDescriptor& sheet,
                      const framework::Registration& r, const QHash<QString, QString>& seats);

// The option row of an item key ("BILLETTERIE_ligne2" is row 1), -1 for an item of no row.
int optionRow(const QString& key, const framework::SheetDescriptor& sheet);

// The participant row of an item key ("AD_check3" is row 2), -1 for an item of no row.
int participantRow(const QString& key);
// The participant row of a subscriber box ("AD_adherent2" is row 1), -1 for any other item.
int subscriberRow(const QString& key);

}  // namespace qm::activity
