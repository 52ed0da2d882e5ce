// A ledger for the accounting benchmarks: one exercice with its journals, a chart of accounts
// and balanced entries of two lines spread over the journals and the months, written in large
// transactions. Two parts are shaped for what the entry windows open: one journal-month of a
// given size, and one supplier account carrying a given number of lines.
#pragma once

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "core/money.h"
#include "data/batch_writer.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/statement.h"

namespace qm::bench {

struct LedgerShape {
    QString year = QStringLiteral("2024");
    int lines = 1000000;
    // One journal-month holding exactly this many lines (a journal of its own).
    QString monthJournal = QStringLiteral("SA");
    QDate month = QDate(2024, 6, 1);
    int monthLines = 5000;
    // One supplier account on this many lines (against charge accounts, purchases journal).
    QString hotAccount = QStringLiteral("401HOT");
    int hotAccountLines = 100000;
    int accounts = 200;  // general accounts besides the hot one
};

// The journals of the generated year; the last one is fed by the management side.
inline QStringList generatedJournals() {
    return {QStringLiteral("AC"), QStringLiteral("VT"), QStringLiteral("BQ"),
            QStringLiteral("CA"), QStringLiteral("OD"), QStringLiteral("GE")};
}

inline void generateLedger(data::Connection& c, data::PreparedStatements& sql,
                           const LedgerShape& s) {
    using core::Money;
    QElapsedTimer timer;
    timer.start();
    const data::TableDef& lineTable =
        *data::Catalogue::instance().table(QStringLiteral("ECRITURES"), data::Db::Compta);
    {
        data::Transaction t = c.transaction();
        c.exec(QStringLiteral("INSERT INTO compta.DOSSIERS (DOSSIER_exercice, DOSSIER_date_debut, "
                              "DOSSIER_date_fin, DOSSIER_chevauchement, DOSSIER_transfert, "
                              "DOSSIER_cloture) VALUES (?, ?, ?, 0, 1, 0)"),
               {s.year, QDate(s.year.toInt(), 1, 1), QDate(s.year.toInt(), 12, 31)});
        c.exec(QStringLiteral("UPDATE LICENCE SET COMPTA_dossier = ?"), {s.year});
        QStringList journals = generatedJournals();
        journals << s.monthJournal;
        for (const QString& j : journals)
            c.exec(QStringLiteral("INSERT INTO compta.JOURNAUX (JOURNAUX_exercice, JOURNAUX_id, "
                                  "JOURNAUX_libelle, JOURNAUX_type, JOURNAUX_gestion) VALUES "
                                  "(?, ?, ?, '', ?)"),
                   {s.year, j, QStringLiteral("Journal ") + j, j == QLatin1String("GE")});
        auto account = [&](const QString& code, bool supplier) {
            c.exec(QStringLiteral("INSERT INTO compta.COMPTES (COMPTE_exercice, COMPTE_id, "
                                  "COMPTE_intitule, COMPTE_sens, COMPTE_fournisseur) VALUES "
                                  "(?, ?, ?, 'D', ?)"),
                   {s.year, code, QStringLiteral("Compte ") + code, supplier});
        };
        account(s.hotAccount, true);
        for (int a = 0; a < s.accounts; ++a) account(QString::number(600000 + a * 100), false);
        t.commit();
    }
    auto accountOf = [&](int i) { return QString::number(600000 + (i % s.accounts) * 100); };
    const QStringList journals = generatedJournals();
    qint64 written = 0;
    int pair = 0;
    // Each kind of pair: the journal-month, the hot account, then the rest.
    // Each hot pair puts one of its two lines on the hot account.
    const int monthPairs = s.monthLines / 2, hotPairs = s.hotAccountLines;
    const int pairs = s.lines / 2;
    while (pair < pairs) {
        data::Transaction t = c.transaction();
        data::BatchInsert lines(
            sql, lineTable,
            {QStringLiteral("ECRITURE_exercice"), QStringLiteral("ECRITURE_type"),
             QStringLiteral("ECRITURE_journal"), QStringLiteral("ECRITURE_ligne"),
             QStringLiteral("ECRITURE_date"), QStringLiteral("ECRITURE_compte"),
             QStringLiteral("ECRITURE_montant"), QStringLiteral("ECRITURE_libelle"),
             QStringLiteral("ECRITURE_piece"), QStringLiteral("ECRITURE_cle")});
        const int end = std::min(pairs, pair + 50000);
        for (; pair < end; ++pair) {
            QString journal, debitAccount = accountOf(pair), creditAccount = accountOf(pair + 7);
            QDate date;
            int number = 0;
            if (pair < monthPairs) {
                journal = s.monthJournal;
                date = s.month.addDays(pair % s.month.daysInMonth());
                number = pair * 2 + 1;
            } else if (pair < monthPairs + hotPairs) {
                journal = QStringLiteral("AC");
                date = QDate(s.year.toInt(), 1, 1).addDays(pair % 365);
                creditAccount = s.hotAccount;
                number = pair * 2 + 1;
            } else {
                journal = journals[pair % journals.size()];
                date = QDate(s.year.toInt(), 1, 1).addDays((pair / 7) % 365);
                number = pair * 2 + 1;
            }
            const Money m = Money::fromCents(1000 + pair % 90000);
            const QString type =
                journal == QLatin1String("GE") ? QStringLiteral("V") : QStringLiteral("B");
            const QString piece = QStringLiteral("P") + QString::number(pair);
            // The key of an entry is the Enr of its first line: the generator numbers them by
            // pair, which the benchmarks only group by.
            lines.add({s.year, type, journal, number, date, debitAccount, QVariant::fromValue(m),
                       QStringLiteral("Ligne générée"), piece, pair + 1});
            lines.add({s.year, type, journal, number + 1, date, creditAccount,
                       QVariant::fromValue(-m), QStringLiteral("Ligne générée"), piece, pair + 1});
            written += 2;
            if (lines.size() >= 5000)
                lines.write();
        }
        lines.write();
        t.commit();
    }
    if (c.target().isPostgres())
        c.exec(QStringLiteral("ANALYZE"));
    std::printf("Grand livre : %lld lignes (%d dans %s %s, %d sur %s) en %.1f s\n",
                static_cast<long long>(written), s.monthLines, qPrintable(s.monthJournal),
                qPrintable(s.month.toString(QStringLiteral("MM/yyyy"))), s.hotAccountLines,
                qPrintable(s.hotAccount), timer.elapsed() / 1000.0);
}

}  // namespace qm::bench
