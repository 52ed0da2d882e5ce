#pragma once

#include <QString>

namespace qm::core {
class MessageService;
}
namespace qm::data {
class Connection;
}

namespace qm::members {

// What still names a member number: spouses, children and incomes of any year, registrations,
// till lines and meal clockings.
struct MemberUsage {
    int spouses = 0, children = 0, incomes = 0, registrations = 0, tillLines = 0, meals = 0;
    bool any() const { return spouses + children + incomes + registrations + tillLines + meals; }
};
MemberUsage memberNumberUsage(data::Connection& conn, const QString& number);

// Why a member number cannot change or be deleted, in French; "" when nothing uses it.
QString usageRefusal(const MemberUsage& usage, const QString& number, bool deletion);

// Deletes the member of row `enr` once the user confirmed it. Refused with a French message
// (title "Suppression impossible de …") when any row still names the member's number: deleting
// it would leave registrations or family rows pointing at nobody. False when refused or gone.
bool deleteMember(data::Connection& conn, core::MessageService& messages, qint64 enr,
                  const QString& title);

}  // namespace qm::members
