#pragma once

#include "accounting/ledger_fixture.h"

namespace qm::accounting::test {

// The ledger of the 2024 year with the journals VT and BQ, the accounts 706000, 512000, the
// lettrable customer 411DUP and supplier 401ACME, and a way to write entry lines directly.
class ProcessingTest : public LedgerTest {
protected:
    void SetUp() override;

    void journal(const QString& code, const QString& label);
    void account(const QString& id, const QString& label, bool lettrable = false,
                 bool supplier = false, bool customer = false);
    struct Row {
        QString journal = QStringLiteral("VT");
        QDate date;
        QString account;
        Money amount;
        QString piece = QStringLiteral("P1");
        QString label = QStringLiteral("Libellé");
        QString type = QStringLiteral("B");
        qint64 cle = -1;  // -1: the line's own Enr (a one-line entry); 0: none
        QString letter;
        QDate letterDate;
    };
    static Row at(const QDate& date, const QString& account, Money amount) {
        Row r;
        r.date = date;
        r.account = account;
        r.amount = amount;
        return r;
    }
    qint64 line(const Row& row);
    // A two-line entry (debit on `debit`, credit on `credit`), keyed by its first line.
    qint64 entry(const QDate& date, const QString& debit, const QString& credit, Money amount,
                 const QString& type = QStringLiteral("B"), const QString& journal = {},
                 const QString& piece = QStringLiteral("P1"));
    QVariant value(const QString& sql, const QVariantList& binds = {});
};

}  // namespace qm::accounting::test
