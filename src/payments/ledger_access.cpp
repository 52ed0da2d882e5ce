#include "payments/ledger_access.h"

namespace qm::payments {

LedgerAccess::LedgerAccess(data::Connection& conn, const QDateTime& now) : statements_(conn) {
    accounting::AccountingSettings settings = accounting::AccountingSettings::load(conn);
    accounting::AccountingFolder folder =
        conn.isComptaOpen() ? accounting::LoadAccountingFolder(conn, settings.folder)
                                  .value_or(accounting::AccountingFolder{})
                            : accounting::AccountingFolder{};
    ledger_.reset(new accounting::Ledger{conn, statements_, settings, folder, now});
}

}  // namespace qm::payments
