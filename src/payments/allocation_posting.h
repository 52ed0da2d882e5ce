#pragma once

#include <QString>

#include "payments/allocation.h"

namespace qm::core {
class Clock;
class MessageService;
}  // namespace qm::core
namespace qm::data {
class Connection;
}

namespace qm::payments {

// The payment as the allocation's payment panel holds it, and who paid.
struct AllocationPayment {
    QString dateText;
    QString amountText;
    QString mode;
    QString piece;
    QString label;
    QString firstNames;
    QString name;
    QString member;
};

struct AllocationContext {
    data::Connection& conn;
    core::MessageService& messages;
    const core::Clock& clock;
};

enum class AllocationResult {
    NothingToDo,  // no valid date, or nothing to record
    Refused,      // a question answered "Annuler"/"Non", or what the posting cannot write
    Posted,
};

// Records one payment spread over the ticked rows of the grid: the till row, one balanced entry
// (the payment on the mode's account, one counterpart line per row, the rounding difference on
// 658000 when the user accepts it), the allocation mark and each registration's payment line
// (an unposted line the user picks, or a new one). Every question is asked before anything is
// written; then one short transaction writes it all, checking again that each picked line is
// still unposted. A row without a counterpart account, or a mode without an account, is refused
// with a message rather than posting an entry that does not balance. Refused: nothing written,
// "L'imputation des règlements a été annulée !" shown.
AllocationResult PostPaymentAllocation(AllocationContext& context, const AllocationPayment& payment,
                                       const AllocationGrid& grid);

}  // namespace qm::payments
