#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <memory>
#include <ostream>

#include "accounting/ledger.h"
#include "accounting/sheet_posting.h"
#include "core/money.h"
#include "data/batch_writer.h"
#include "support/test_database.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qm::accounting::test {

using core::Money;

inline Money eur(double units) {
    return Money::fromDouble(units);
}

// A line of ECRITURES as the tests compare it.
struct Line {
    qint64 enr = 0, cle = 0, ligne = 0, numero = 0;
    QString year, journal, account, type, label, piece, analytic;
    QDate date;
    Money amount;
    bool reversed = false;
};

// A database with an accounting year 2024 (overlap two months, receiving postings), the member
// 1234 Dupont Jean, the payment modes CHQ (receipts 511200 in BQ, disbursements 512000 in BQ2) and
// VIR (512100 in BQ3), the sales journal VT and the purchases journal AC; on each engine.
class LedgerTest : public qm::test::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The accounting options; the ledger reads them again.
    void setOptions(bool cashBasis, bool memberAccounts, bool draftEntries);
    void addYear(const QString& code, const QDate& start, const QDate& end, int overlap = 2,
                 bool transfer = true, bool closed = false);
    qint64 insert(const QString& table, const QVariantMap& values, data::Db db = data::Db::Gestion);
    qint64 registration(int state, const QDate& accord, Money family, Money council = {},
                        const QString& member = QStringLiteral("1234"));
    // A payment line as the sheets store it (refunds negative).
    qint64 paymentRow(qint64 registration, const QString& type, const QDate& date, Money amount,
                      const QString& mode = QStringLiteral("CHQ"), const QString& piece = {},
                      int line2 = 0);
    void setRow(qint64 row, const QString& column, const QVariant& value);
    void setRegistration(qint64 registration, const QString& column, const QVariant& value);
    QVariant registrationValue(qint64 registration, const QString& column);
    qint64 reference(qint64 row);

    SheetPosting sale() const;
    // Posts in a transaction of its own, committed when posted, rolled back otherwise.
    PostingOutcome post(qint64 registration, const SheetPosting& request);

    QList<Line> lines(const QString& where = {}, const QVariantList& binds = {});
    int lineCount();
    // Every table the postings touch, as text: what "left as before" compares.
    QString snapshot();
    // The ledger's invariants: every entry balances exactly and holds one year, journal and
    // date; no line lies in a year that does not receive postings unless it was there before;
    // line numbers are unique per journal and month; the validated lines of `before` are still
    // there unchanged (their reversal mark aside).
    void expectInvariants(const QList<Line>& before = {});

    qm::test::TestDatabase db;
    std::unique_ptr<data::PreparedStatements> statements;
    std::unique_ptr<Ledger> ledger;
};

}  // namespace qm::accounting::test
