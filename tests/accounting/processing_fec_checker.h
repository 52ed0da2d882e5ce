#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/money.h"

namespace qm::accounting::test {

// What a file of entries is checked against, besides the published rules themselves.
struct FecExpectation {
    QDate start, end;  // the year: every EcritureDate lies within it
    // The file given to the administration: its name, numbers 1..n without gap in file order,
    // every line validated. A working export may hold drafts ("B" numbers, no ValidDate).
    bool legal = true;
    QString siren;                // the legal file's name: <SIREN>FEC<end as AAAAMMJJ>.txt
    std::optional<qint64> lines;  // as in the ledger
    std::optional<core::Money> debit, credit;
    QString openingJournal;  // when set, its entries come first
};

// The text of ISO-8859-15 bytes.
QString fromLatin9(const QByteArray& bytes);

// Our checker of the audit file of entries, from the published layout (18 zones) and its rules;
// answers the faults found, empty when the file passes.
QStringList checkFec(const QString& path, const FecExpectation& expected);

}  // namespace qm::accounting::test
