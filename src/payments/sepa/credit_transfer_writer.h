#pragma once

#include "payments/sepa/sepa_file.h"

namespace qm::payments::sepa {

// One payee of a credit transfer.
struct CreditTransfer {
    QString who;  // names the member in messages ("Adhérent 1234 DUPONT Jean")
    SepaAccount account;
    core::Money amount;  // whole cents
    QString remittance;
};

// The customer credit-transfer initiation (pain.001.001.03) written as it goes: begin() with the
// totals, add() once per payee, finish(). One payment block, the sender's account debited.
class SepaCreditTransferWriter : public SepaFile {
public:
    explicit SepaCreditTransferWriter(QIODevice& out) : SepaFile(out) {}

    void begin(const SepaHeader& header, const SepaTotals& total);
    void add(const CreditTransfer& transfer);
    // Closes the file; throws when what was written is not what was announced.
    void finish();
};

}  // namespace qm::payments::sepa
