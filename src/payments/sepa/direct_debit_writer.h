#pragma once

#include "payments/sepa/sepa_file.h"

namespace qm::payments::sepa {

enum class SequenceType { Recurrent, First };

// One debtor of a direct debit.
struct DirectDebit {
    QString who;  // names the member in messages
    SepaAccount account;
    core::Money amount;  // whole cents
    QString mandate;     // the mandate reference, written as stored (blanks around dropped)
    QDate signedOn;      // the mandate's signature date
    SequenceType sequence = SequenceType::Recurrent;
};

// The core direct-debit initiation (pain.008.001.02) written as it goes: begin() with the totals
// of both blocks, add() every recurrent collection, then every first one, finish(). A block
// without transactions is not written.
class SepaDirectDebitWriter : public SepaFile {
public:
    explicit SepaDirectDebitWriter(QIODevice& out) : SepaFile(out) {}

    // `creditorId` is the SEPA creditor identifier, checked by its key.
    void begin(const SepaHeader& header, const QString& creditorId, const SepaTotals& recurrent,
               const SepaTotals& first);
    void add(const DirectDebit& debit);
    void finish();

    // The mandate reference as written, or a SepaError naming `who`.
    static QString checkedMandate(const QString& mandate, const QString& who);

private:
    void openBlock(SequenceType sequence);
    void closeBlock();

    QString creditorId_;
    SepaTotals recurrent_, first_;
    SepaTotals writtenBlock_;
    int block_ = -1;  // -1 none yet, else the SequenceType open
    bool firstDone_ = false;
};

}  // namespace qm::payments::sepa
