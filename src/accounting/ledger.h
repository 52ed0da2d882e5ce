#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>

#include "activity/sql_names.h"
#include "data/batch_writer.h"
#include "data/connection.h"

namespace qm::accounting {

// The accounting options of the settings row (LICENCE), read once at login.
struct AccountingSettings {
    QString folder;               // COMPTA_dossier: the year the accounting windows show
    bool cashBasis = false;       // COMPTA_encaissement_decaissement
    bool memberAccounts = false;  // COMPTA_detail: one customer account per member
    bool draftEntries = false;    // COMPTA_type_ecriture: postings are drafts ("G"), not "V"
    QString salesJournal, salesJournalLabel;     // COMPTA_journal_produit_*
    QString chargeJournal, chargeJournalLabel;   // COMPTA_journal_charge_*
    QString allocationAccount, allocationLabel;  // CE_allocationCompte, CE_allocationIntitulé
    bool withoutAccounting = false;              // QMR_sans_compta
    bool agencyYears = false;  // COMPTA_dossier_inclus_code_agence: one year code per agency
    QString agencySuffix;      // COMPTA_dossier2: what follows the agency in such a code

    static AccountingSettings load(data::Connection& conn);
    // The type of the lines a posting writes.
    QString entryType() const { return draftEntries ? QStringLiteral("G") : QStringLiteral("V"); }
    // The year code the agency option forces for a registration of `agency`; empty without it.
    QString agencyYear(const QString& agency) const;
};

// The current accounting folder (the year of COMPTA_dossier): its dates and the shape of its
// account codes, with their defaults.
struct AccountingFolder {
    QString year;
    QDate startDate;
    QDate endDate;
    QDate windowEnd;  // endDate moved forward by the overlap months
    int generalLength = 6;
    int supplierLength = 12;
    int customerLength = 12;
    QString supplierRoot = QStringLiteral("401");
    QString customerRoot = QStringLiteral("411");
    QString previousYear;
};

// Loads the folder of `year` (COMPTA_dossier); nullopt without the Compta database or without a
// year code. A code without a DOSSIERS row gives the defaults.
std::optional<AccountingFolder> LoadAccountingFolder(data::Connection& conn, const QString& year);

// The journals and accounts a connection has found in the ledger (year + code: label), so that
// a run of postings reads each once. Only rows read from the database go in, and never in the
// transaction that made them through this connection (it may still roll back).
struct LedgerLookups {
    QHash<QString, QString> journals;
    QHash<QString, QString> accounts;
    QHash<QString, quint64> made;  // "J"/"C" + year + code: the transaction that made the row

    // Keeps what a read found, unless this connection's open transaction made it.
    void found(QHash<QString, QString>& into, QChar kind, const QString& key, const QString& label,
               quint64 transaction) {
        const auto it = made.constFind(kind + key);
        if (it != made.cend() && *it == transaction)
            return;
        made.remove(kind + key);
        into.insert(key, label);
    }
};

// What every accounting routine works with: the connection holding both databases, its prepared
// statements, the settings, the current folder and who works when.
struct Ledger {
    data::Connection& conn;
    data::PreparedStatements& sql;
    AccountingSettings settings;
    AccountingFolder folder;
    QDateTime now;
    std::shared_ptr<LedgerLookups> lookups = std::make_shared<LedgerLookups>();

    activity::SqlNames names() const { return activity::SqlNames(conn.dialect()); }
    QDate today() const { return now.date(); }
};

// A text cut to the size of its column (labels, pieces, analytic codes, check marks).
QString cutToColumn(const QString& text, const QString& table, const QString& column);

// A date moved forward by whole months, falling back to the month's last day.
QDate addMonths(const QDate& date, int months);

}  // namespace qm::accounting
