#pragma once

#include <QString>

#include "rules/panel_items.h"

namespace qm::data {
class Connection;
}

namespace qm::rules {

// Whether the member may register at the date: false with the message "L'adhérent est
// actuellement exclus des activités !" when an exclusion applies by then, or "L'adhérent ne fait
// plus partie du CE ou du COS !" when the member left by then. False without a message when the
// date is no date or the member is unknown; `message` is written only on a refusal. The sheets'
// other names for this check (excluded, eligible, may register, allowed) are this function.
bool isMemberAdmitted(data::Connection& conn, const QString& member, const QString& date,
                      QString& message);

// True when the member's mail goes to the professional address.
bool mailsToProfessionalAddress(data::Connection& conn, const QString& member);
// True when the member has a personal address that is not blank; it is then copied to `address`.
bool memberEmail(data::Connection& conn, const QString& member, QString& address);
QString memberAgency(data::Connection& conn, const QString& member);
bool isMemberExternal(data::Connection& conn, const QString& member);
QString memberBeneficiaryRib(data::Connection& conn, const QString& member);
// "Dupont Jean", or "Jean Dupont" first names first; with the title "Monsieur Dupont Jean" (a
// blank for an unknown title code). "" for an unknown member.
QString memberDisplayName(data::Connection& conn, const QString& member, bool firstNamesFirst,
                          bool withTitle);
// " [caption]" of the first ticked members-state item of the side bar ("actifs", "retraités",
// "extérieurs", "sortis", "suspendus", "préretraités"), "" when none is ticked.
QString memberStatusCaption(PanelItems& sideBar);
// The outside body's label; "" when none.
QString organismeLabel(data::Connection& conn, qint32 key);

}  // namespace qm::rules
