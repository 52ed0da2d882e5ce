#pragma once

#include <QIODevice>
#include <QString>

#include "payments/sepa/sepa_line_writer.h"
#include "payments/sepa/sepa_text.h"
#include "payments/sepa/sepa_values.h"

namespace qm::payments::sepa {

// What both bank files share: the header's checks, the identifiers, the running totals and the
// final comparison with the totals announced. A value the bank would refuse throws SepaError
// before its line is written.
class SepaFile {
protected:
    explicit SepaFile(QIODevice& out) : lines_(out) {}

    // Checks and keeps the header; the texts come back folded in `header_`.
    void takeHeader(const SepaHeader& header, const SepaTotals& total);
    // Checks one transaction's account and amount; `who` names the member in messages.
    SepaAccount checkedAccount(const SepaAccount& account, const QString& who) const;
    void checkAmount(core::Money amount, const QString& who) const;

    // Identifiers of the next transaction, unique within the file: the reference (or the label)
    // followed by the transaction's number.
    QString nextInstructionId();
    QString endToEndId() const;
    // A block identifier: the reference, with `suffix` kept whole within 35 characters.
    QString blockId(const QString& suffix) const;
    QString creationText() const;
    QString dateText() const;

    // Compares what was written with the totals announced; throws on a difference.
    void checkWritten(const SepaTotals& announced, const SepaTotals& written,
                      const QString& what) const;
    void checkDevice() const;

    // The group header: identifier, moment of creation, count, control sum, initiating party.
    void writeGroupHeader(const SepaTotals& total);
    // An account in the order a block names its own side (holder, account, bank), then in the
    // order a transaction names the other side (bank, holder, account).
    void writeOwnSide(const char* party, const char* account, const char* agent,
                      const SepaAccount& values);
    void writeOtherSide(const char* agent, const char* party, const char* account,
                        const SepaAccount& values);

    SepaLineWriter lines_;
    SepaHeader header_;
    QString labelText_;  // the batch label folded for remittance texts (the reference when empty)
    SepaTotals announced_;
    SepaTotals written_;
    int sequence_ = 0;
};

}  // namespace qm::payments::sepa
