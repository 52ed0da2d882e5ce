#pragma once

#include <QString>
#include <functional>

namespace qm::core {
class Clock;
}
namespace qm::data {
class Connection;
}

namespace qm::rules {

// Four random digits, 0 to 9999; tests pass their own.
using MandateDigits = std::function<int()>;

// A new SEPA mandate reference of 20 characters: "++", the local date and time "yyyyMMddHHmmss",
// four random digits. Not yet tested for uniqueness.
QString newMandateReference(const core::Clock& clock, const MandateDigits& digits = {});

// True when no member holds the reference in `OD_rum`.
bool isMandateReferenceFree(data::Connection& conn, const QString& reference);

// Draws references until one is free and gives it to the member (`OD_rum`, and `OD_rum_seqtp` so
// that the next direct debit is a first one), testing and writing in one write transaction: two
// workstations never give the same reference. Answers the reference; "" when no member has that
// number.
QString assignNewMandateReference(data::Connection& conn, const core::Clock& clock,
                                  const QString& member, const MandateDigits& digits = {});

}  // namespace qm::rules
