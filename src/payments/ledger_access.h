#pragma once

#include <QDateTime>
#include <memory>

#include "accounting/ledger.h"
#include "data/batch_writer.h"

namespace qm::payments {

// A ledger of the accounting routines over one connection, with the settings and the current
// accounting folder as they stand now: made for one piece of work.
class LedgerAccess {
public:
    LedgerAccess(data::Connection& conn, const QDateTime& now);
    accounting::Ledger& ledger() { return *ledger_; }

private:
    data::PreparedStatements statements_;
    std::unique_ptr<accounting::Ledger> ledger_;
};

}  // namespace qm::payments
