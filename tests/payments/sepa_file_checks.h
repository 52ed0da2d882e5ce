#pragma once

// Checks of the bank files that the schemas do not hold, and the schema check itself through
// xmllint. Used by the writer tests and by the run tests on what the runs leave at their target.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/money.h"

namespace qm::payments::test {

// What a file holds, read back.
struct SepaFileFacts {
    int transactions = 0;
    core::Money controlSum;      // of the group header
    QList<core::Money> amounts;  // InstdAmt in file order
    QStringList sequenceTypes;   // SeqTp of each block in order
    QStringList names;           // Nm of the payees or debtors (Cdtr/Dbtr in transactions)
    QStringList mandates;        // MndtId
    QStringList signatureDates;  // DtOfSgntr
    QString creation;            // CreDtTm
};

// The folder of the schemas beside the project; empty when it is absent.
QString schemaFolder();

// xmllint --noout --schema <schema> on the bytes; empty when valid, else its output.
QString schemaErrors(const QByteArray& file, const QString& schemaName);

// Every rule of the bank files the schemas leave out, as a list of faults (empty when sound):
// CRLF after every line and no bare LF, no byte-order mark, text in the EPC set, identifiers
// unique and without "//" or "/" at either end, CtrlSum = Σ InstdAmt per block and in the
// header, NbOfTxs = the transactions, amounts within limits, IBAN and creditor identifier keys.
QStringList fileFaults(const QByteArray& file, SepaFileFacts* facts = nullptr);

}  // namespace qm::payments::test
