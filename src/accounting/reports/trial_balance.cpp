#include "accounting/reports/trial_balance.h"

#include <QHash>
#include <QSet>
#include <map>

#include "output/xlsx_stream.h"

namespace qm::accounting::reports {

namespace {

void addTo(std::optional<Money>& total, const std::optional<Money>& amount) {
    if (!amount)
        return;
    total = total.value_or(Money()) + *amount;
}

std::optional<Money> moneyOrNone(data::Query& q, int column) {
    if (q.value(column).isNull())
        return std::nullopt;
    return q.money(column);
}

struct Account {
    QString label;
    bool supplier = false;
    bool customer = false;
};

bool ofKind(const Account& a, AccountKind kind) {
    switch (kind) {
        case AccountKind::General:
            return !a.supplier && !a.customer;
        case AccountKind::Suppliers:
            return a.supplier;
        case AccountKind::Customers:
            return a.customer;
        case AccountKind::None:
            return true;
    }
    return true;
}

struct Sums {
    std::optional<Money> debit, credit, balance;
};

// The accounts of one year, by number.
QHash<QString, Account> readAccounts(data::Connection& conn, const QString& year) {
    QHash<QString, Account> accounts;
    if (year.isEmpty())
        return accounts;
    data::Query q = conn.query(
        QStringLiteral("SELECT COMPTE_id, COMPTE_intitule, COMPTE_fournisseur, COMPTE_client "
                       "FROM %1 WHERE COMPTE_exercice = ?")
            .arg(conn.dialect().tableRef(QStringLiteral("COMPTES"), data::Db::Compta)),
        {year});
    while (q.next())
        accounts.insert(q.value(0).toString(),
                        Account{q.value(1).toString(), q.value(2).toLongLong() != 0,
                                q.value(3).toLongLong() != 0});
    return accounts;
}

// The year's entry lines under the conditions, summed by account.
QHash<QString, Sums> readSums(data::Connection& conn, const QString& year, const Where& where) {
    QHash<QString, Sums> sums;
    if (year.isEmpty())
        return sums;
    QVariantList binds{year};
    binds << where.binds();
    data::Query q = conn.query(
        QStringLiteral(
            "SELECT ECRITURE_compte, "
            "SUM(CASE WHEN ECRITURE_montant > 0 THEN ECRITURE_montant END), "
            "SUM(CASE WHEN ECRITURE_montant < 0 THEN -ECRITURE_montant END), "
            "SUM(ECRITURE_montant) FROM %1 WHERE ECRITURE_exercice = ?%2 GROUP BY ECRITURE_compte")
            .arg(conn.dialect().tableRef(QStringLiteral("ECRITURES"), data::Db::Compta),
                 where.andSql()),
        binds);
    while (q.next())
        sums.insert(q.value(0).toString(),
                    Sums{moneyOrNone(q, 1), moneyOrNone(q, 2), moneyOrNone(q, 3)});
    return sums;
}

}  // namespace

std::vector<TrialBalanceLine> buildTrialBalance(data::Connection& conn,
                                                const AccountingFolder& folder,
                                                const TrialBalanceRequest& request) {
    Where where;
    where.add(periodCondition(QStringLiteral("ECRITURE_date"), request.from, request.to));
    where.add(
        entryTypeCondition(QStringLiteral("ECRITURE_type"), request.draft, request.validated));
    const bool withPrevious = request.withPrevious && !folder.previousYear.isEmpty();

    const QHash<QString, Account> current = readAccounts(conn, folder.year);
    const QHash<QString, Sums> currentSums = readSums(conn, folder.year, where);
    QHash<QString, Account> previous;
    QHash<QString, Sums> previousSums;
    if (withPrevious) {
        previous = readAccounts(conn, folder.previousYear);
        previousSums = readSums(conn, folder.previousYear, Where());
    }
    const bool everyAccount = where.isEmpty();

    std::map<QString, TrialBalanceLine> lines;
    // The collective lines: present, summed, as the accounts that make them.
    struct Collective {
        TrialBalanceLine line;
        bool present = false;
    };
    Collective suppliers{{folder.supplierRoot + QStringLiteral("000"),
                          QStringLiteral("FOURNISSEURS et COMPTES RATTACHES"),
                          {},
                          {},
                          {},
                          true}};
    Collective customers{{folder.customerRoot + QStringLiteral("000"),
                          QStringLiteral("CLIENTS et COMPTES RATTACHES"),
                          {},
                          {},
                          {},
                          true}};
    const bool general = request.kind == AccountKind::General;

    auto takeCurrent = [&](const QString& id, const Account& a) {
        const auto s = currentSums.constFind(id);
        const bool hasEntries = s != currentSums.cend();
        const bool listed = hasEntries || everyAccount || withPrevious;
        if (general && (a.supplier || a.customer)) {
            Collective& c = a.supplier ? suppliers : customers;
            if (listed)
                c.present = true;
            if (hasEntries) {
                addTo(c.line.debit, s->debit);
                addTo(c.line.credit, s->credit);
            }
            return;
        }
        if (!ofKind(a, request.kind) || !listed)
            return;
        TrialBalanceLine& line = lines[id];
        line.account = id;
        line.label = a.label;
        if (hasEntries) {
            line.debit = s->debit;
            line.credit = s->credit;
        }
    };
    for (auto it = current.cbegin(); it != current.cend(); ++it) takeCurrent(it.key(), it.value());

    if (withPrevious) {
        for (auto it = previous.cbegin(); it != previous.cend(); ++it) {
            const Account& a = it.value();
            const auto s = previousSums.constFind(it.key());
            const std::optional<Money> balance =
                s != previousSums.cend() ? s->balance : std::nullopt;
            if (general && (a.supplier || a.customer)) {
                Collective& c = a.supplier ? suppliers : customers;
                c.present = true;
                addTo(c.line.previous, balance);
                continue;
            }
            if (!ofKind(a, request.kind))
                continue;
            TrialBalanceLine& line = lines[it.key()];
            if (line.account.isEmpty()) {
                line.account = it.key();
                line.label = a.label;
            }
            line.previous = balance;
        }
    }
    if (general) {
        for (Collective* c : {&suppliers, &customers})
            if (c->present) {
                TrialBalanceLine& line = lines[c->line.account];
                if (line.account.isEmpty()) {
                    line = c->line;
                } else {
                    // A general account that bears the collective number: one line of both.
                    addTo(line.debit, c->line.debit);
                    addTo(line.credit, c->line.credit);
                    addTo(line.previous, c->line.previous);
                }
            }
    }
    std::vector<TrialBalanceLine> result;
    result.reserve(lines.size());
    for (auto& [id, line] : lines) result.push_back(std::move(line));
    return result;
}

std::vector<AccountBalance> statementBalances(data::Connection& conn, const QString& year,
                                              const Where& where, const QString& supplierRoot,
                                              const QString& customerRoot) {
    const QHash<QString, Account> accounts = readAccounts(conn, year);
    const QHash<QString, Sums> sums = readSums(conn, year, where);
    std::map<QString, Money> balances;
    Money suppliers, customers;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const auto a = accounts.constFind(it.key());
        if (a == accounts.cend())
            continue;  // a line whose account the year's chart lacks: no statement line
        const Money balance = it.value().balance.value_or(Money());
        if (a->supplier)
            suppliers += balance;
        else if (a->customer)
            customers += balance;
        else
            balances[it.key()] += balance;
    }
    balances[supplierRoot + QStringLiteral("000")] += suppliers;
    balances[customerRoot + QStringLiteral("000")] += customers;
    std::vector<AccountBalance> result;
    for (const auto& [account, balance] : balances)
        if (balance != Money())
            result.push_back({account, balance});
    return result;
}

qint64 exportTrialBalanceToExcel(const std::vector<TrialBalanceLine>& lines, bool withPrevious,
                                 const QString& path, QString* error) {
    if (lines.empty())
        return 0;
    output::StreamedWorkbook book(path, QStringLiteral("Balance"));
    auto value = [](const std::optional<Money>& m) {
        return m ? QVariant::fromValue(*m) : QVariant();
    };
    for (const TrialBalanceLine& l : lines) {
        QVariantList row{l.account, l.label, value(l.debit), value(l.credit)};
        if (withPrevious)
            row << value(l.previous);
        book.addRow(row);
    }
    const qint64 n = book.rowCount();
    return book.close(error) ? n : -1;
}

QString trialBalanceClassLabel(QChar first, AccountKind kind) {
    if (first == QLatin1Char('4')) {
        if (kind == AccountKind::Suppliers)
            return QStringLiteral("Fournisseurs");
        if (kind == AccountKind::Customers)
            return QStringLiteral("Clients");
    }
    const QString label = classLabel(first);
    return label.isEmpty() ? QString(first) : label;
}

namespace {

QString previousText(Money amount, bool zeroIsCredit) {
    if (amount > Money())
        return amount.toString(Money::Format::Standard) + QStringLiteral(" Db");
    if (amount < Money() || zeroIsCredit)
        return (-amount).toString(Money::Format::Standard) + QStringLiteral(" Cr");
    return amount.toString(Money::Format::Standard);
}

}  // namespace

TrialBalanceGrid trialBalanceGrid(const std::vector<TrialBalanceLine>& lines, AccountKind kind,
                                  bool withPrevious) {
    TrialBalanceGrid grid;
    grid.withPrevious = withPrevious;
    if (lines.empty())
        return grid;
    Money classDebit, classCredit, classPrevious, totalDebit, totalCredit, totalPrevious;
    size_t heading = 0;
    QChar key;
    bool open = false;
    auto closeClass = [&] {
        TrialBalanceGridRow& row = grid.rows[heading];
        row.debit = classDebit;
        row.credit = classCredit;
        row.balance = classDebit - classCredit;
        row.balanceText = balanceText(row.balance);
        if (withPrevious && classPrevious != Money()) {
            row.previous = classPrevious;
            row.previousText = previousText(classPrevious, false);
        }
        totalDebit += classDebit;
        totalCredit += classCredit;
        totalPrevious += classPrevious;
        classDebit = classCredit = classPrevious = Money();
    };
    for (const TrialBalanceLine& line : lines) {
        const QChar first = line.account.isEmpty() ? QChar() : line.account.at(0);
        if (!open || first != key) {
            if (open)
                closeClass();
            key = first;
            open = true;
            heading = grid.rows.size();
            TrialBalanceGridRow h;
            h.kind = TrialBalanceGridRow::Kind::Class;
            h.classLabel = trialBalanceClassLabel(first, kind);
            grid.rows.push_back(h);
        }
        TrialBalanceGridRow row;
        row.account = line.account;
        row.label = line.label;
        row.debit = line.debit;
        row.credit = line.credit;
        const Money d = line.debit.value_or(Money());
        const Money c = line.credit.value_or(Money());
        classDebit += d;
        classCredit += c;
        row.balance = d - c;
        if (d != c)
            row.balanceText = balanceText(row.balance);
        if (withPrevious && line.previous) {
            row.previous = line.previous;
            row.previousText = previousText(*line.previous, true);
            classPrevious += *line.previous;
        }
        grid.rows.push_back(row);
    }
    closeClass();
    TrialBalanceGridRow total;
    total.kind = TrialBalanceGridRow::Kind::Total;
    total.label = QStringLiteral("Totaux");
    total.debit = totalDebit;
    total.credit = totalCredit;
    total.balance = totalDebit - totalCredit;
    total.balanceText = balanceText(total.balance);
    if (withPrevious) {
        total.previous = totalPrevious;
        total.previousText = previousText(totalPrevious, false);
    }
    grid.rows.push_back(total);
    return grid;
}

}  // namespace qm::accounting::reports
