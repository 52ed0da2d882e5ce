#include "accounting/processing/draft_validation.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <functional>

#include "accounting/posted_entries.h"
#include "data/connection.h"

namespace qm::accounting::processing {

using core::Money;

namespace {

const QString kLines = QStringLiteral("ECRITURES");
const QString kJournals = QStringLiteral("JOURNAUX");
const QString kAccounts = QStringLiteral("COMPTES");
// How many faults a refusal lists before it only counts them.
constexpr int kShownFaults = 30;
constexpr int kFetchedFaults = 200;

struct Names {
    activity::SqlNames n;
    explicit Names(Ledger& l) : n(l.names()) {}
    QString e(const char* col) const {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    }
    QString lines() const { return n.table(kLines, data::Db::Compta); }
};

QString balanceOf(Money sum) {
    return FormatBalance(sum > Money() ? sum : Money(), sum < Money() ? -sum : Money());
}

QString day(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString monthName(const QDate& d) {
    return QLocale(QLocale::French, QLocale::France).toString(d, QStringLiteral("MMMM yyyy"));
}

// The lines of the chosen journal-months within the year that meet `state` (a condition with one
// bound value).
LedgerScope journalMonths(const Names& x, const DraftSelection& s, const QString& state,
                          const QVariant& stateValue) {
    LedgerScope scope;
    QStringList months;
    for (const auto& [journal, month] : s.journalMonths) {
        const QDate first = std::max(QDate(month.year(), month.month(), 1), s.start);
        const QDate last =
            std::min(QDate(month.year(), month.month(), 1).addMonths(1).addDays(-1), s.end);
        months << QStringLiteral("(%1 = ? AND %2 >= ? AND %2 <= ?)")
                      .arg(x.e("ECRITURE_journal"), x.e("ECRITURE_date"));
        scope.binds << journal << first << last;
    }
    scope.where =
        QStringLiteral("%1 = ? AND %2 AND (%3)")
            .arg(x.e("ECRITURE_exercice"), state,
                 months.isEmpty() ? QStringLiteral("1 = 0") : months.join(QStringLiteral(" OR ")));
    scope.binds.prepend(stateValue);
    scope.binds.prepend(s.year);
    return scope;
}

// The drafts of the selection.
LedgerScope draftScope(const Names& x, const DraftSelection& s) {
    return journalMonths(x, s, QStringLiteral("COALESCE(%1, '') <> ?").arg(x.e("ECRITURE_type")),
                         QStringLiteral("V"));
}

}  // namespace

QList<JournalMonth> LoadJournalMonths(Ledger& ledger, const QString& year, const QDate& start,
                                      const QDate& end) {
    const Names x(ledger);
    const activity::SqlNames& n = x.n;
    QHash<QString, QString> labels;
    {
        data::Query q = ledger.conn.query(
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                .arg(n.col(kJournals, QStringLiteral("JOURNAUX_id"), data::Db::Compta),
                     n.col(kJournals, QStringLiteral("JOURNAUX_libelle"), data::Db::Compta),
                     n.table(kJournals, data::Db::Compta),
                     n.col(kJournals, QStringLiteral("JOURNAUX_exercice"), data::Db::Compta)),
            {year});
        while (q.next())
            labels.insert(q.value(0).toString(), q.text(QStringLiteral("JOURNAUX_libelle")));
    }
    const QString amount = x.e("ECRITURE_montant");
    const QString monthKey = ledger.conn.dialect().monthKey(x.e("ECRITURE_date"));
    data::Query q = ledger.conn.query(
        QStringLiteral("SELECT %1 AS m, %2 AS j, COUNT(*) AS k, SUM(CASE WHEN %3 > 0 THEN %3 ELSE "
                       "0 END) AS d, SUM(CASE WHEN %3 < 0 THEN -%3 ELSE 0 END) AS c FROM %4 "
                       "WHERE %5 = ? AND COALESCE(%6, '') <> ? AND %7 >= ? AND %7 <= ? "
                       "GROUP BY %1, %2")
            .arg(monthKey, x.e("ECRITURE_journal"), amount, x.lines(), x.e("ECRITURE_exercice"),
                 x.e("ECRITURE_type"), x.e("ECRITURE_date")),
        {year, QStringLiteral("V"), start, end});
    QList<JournalMonth> out;
    while (q.next()) {
        JournalMonth m;
        m.month = QDate::fromString(q.value(0).toString() + QStringLiteral("01"),
                                    QStringLiteral("yyyyMMdd"));
        m.journal = q.value(1).toString();
        m.label = labels.value(m.journal);
        m.lines = q.value(2).toInt();
        m.debit = q.money(3);
        m.credit = q.money(4);
        out.append(m);
    }
    const QCollator fr(QLocale(QLocale::French, QLocale::France));
    std::sort(out.begin(), out.end(), [&](const JournalMonth& a, const JournalMonth& b) {
        if (a.month != b.month)
            return a.month < b.month;
        const int byLabel = fr.compare(a.label, b.label);
        return byLabel != 0 ? byLabel < 0 : a.journal < b.journal;
    });
    return out;
}

QStringList CheckDrafts(Ledger& ledger, const DraftSelection& selection) {
    const Names x(ledger);
    const activity::SqlNames& n = x.n;
    const LedgerScope scope = draftScope(x, selection);
    const QString amount = x.e("ECRITURE_montant");
    const QString limit = QStringLiteral(" LIMIT %1").arg(kFetchedFaults);
    QStringList faults;
    auto run = [&](const QString& sql, const std::function<QString(data::Query&)>& line) {
        data::Query q = ledger.conn.query(sql + limit, scope.binds);
        while (q.next()) faults << line(q);
    };

    run(QStringLiteral("SELECT %1, MIN(%2) AS d, SUM(%3) AS s FROM %4 WHERE %5 GROUP BY %1, %6 "
                       "HAVING SUM(%3) <> 0 ORDER BY 2, 1")
            .arg(x.e("ECRITURE_journal"), x.e("ECRITURE_date"), amount, x.lines(), scope.where,
                 ledger.conn.dialect().monthKey(x.e("ECRITURE_date"))),
        [&](data::Query& q) {
            return QStringLiteral("Journal %1, %2 : déséquilibré de %3")
                .arg(q.value(0).toString(), monthName(q.date(QStringLiteral("d"))),
                     balanceOf(q.money(2)));
        });
    run(QStringLiteral("SELECT %1, MIN(%2) AS d, MIN(%3) AS j, MIN(%4) AS p, SUM(%5) AS s FROM %6 "
                       "WHERE %7 AND %1 IS NOT NULL GROUP BY %1 HAVING SUM(%5) <> 0 ORDER BY 2, 1")
            .arg(x.e("ECRITURE_cle"), x.e("ECRITURE_date"), x.e("ECRITURE_journal"),
                 x.e("ECRITURE_piece"), amount, x.lines(), scope.where),
        [&](data::Query& q) {
            return QStringLiteral("Écriture du %1, journal %2, pièce « %3 » : déséquilibrée de %4")
                .arg(day(q.date(QStringLiteral("d"))), q.text(QStringLiteral("j")),
                     q.text(QStringLiteral("p")), balanceOf(q.money(4)));
        });
    run(QStringLiteral("SELECT %1 AS d, %2 AS j, COALESCE(%3, '') AS p, SUM(%4) AS s FROM %5 "
                       "WHERE %6 AND %7 IS NULL GROUP BY %1, %2, COALESCE(%3, '') HAVING "
                       "SUM(%4) <> 0 ORDER BY 1, 2, 3")
            .arg(x.e("ECRITURE_date"), x.e("ECRITURE_journal"), x.e("ECRITURE_piece"), amount,
                 x.lines(), scope.where, x.e("ECRITURE_cle")),
        [&](data::Query& q) {
            return QStringLiteral("Écriture du %1, journal %2, pièce « %3 » : déséquilibrée de %4")
                .arg(day(q.date(QStringLiteral("d"))), q.text(QStringLiteral("j")),
                     q.text(QStringLiteral("p")), balanceOf(q.money(3)));
        });

    const QString lineHead = QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 AND ")
                                 .arg(x.e("Enr"), x.e("ECRITURE_date"), x.e("ECRITURE_journal"),
                                      x.e("ECRITURE_compte"), x.lines(), scope.where);
    auto lineFault = [&](const QString& what) {
        return [&, what](data::Query& q) {
            return QStringLiteral("Ligne n° %1 du %2 (journal %3, compte %4) : %5")
                .arg(q.value(0).toString(), day(q.date(QStringLiteral("ECRITURE_date"))),
                     q.text(QStringLiteral("ECRITURE_journal")),
                     q.text(QStringLiteral("ECRITURE_compte")), what);
        };
    };
    const QString order = QStringLiteral(" ORDER BY %1").arg(x.e("Enr"));
    // A line whose account or journal has no row of that code in the year.
    auto unknown = [&](const QString& table, const char* year, const char* id, const char* line,
                       const QString& what) {
        run(lineHead +
                QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 WHERE %2 = %3 AND %4 = %5)")
                    .arg(n.table(table, data::Db::Compta),
                         n.col(table, QString::fromLatin1(year), data::Db::Compta),
                         x.e("ECRITURE_exercice"),
                         n.col(table, QString::fromLatin1(id), data::Db::Compta), x.e(line)) +
                order,
            lineFault(what));
    };
    unknown(kAccounts, "COMPTE_exercice", "COMPTE_id", "ECRITURE_compte",
            QStringLiteral("compte inconnu dans l'exercice"));
    unknown(kJournals, "JOURNAUX_exercice", "JOURNAUX_id", "ECRITURE_journal",
            QStringLiteral("journal inconnu dans l'exercice"));
    run(lineHead + QStringLiteral("TRIM(COALESCE(%1, '')) = ''").arg(x.e("ECRITURE_piece")) + order,
        lineFault(QStringLiteral("pièce absente")));
    run(lineHead + QStringLiteral("TRIM(COALESCE(%1, '')) = ''").arg(x.e("ECRITURE_libelle")) +
            order,
        lineFault(QStringLiteral("libellé absent")));

    if (faults.size() > kShownFaults) {
        const qsizetype more = faults.size() - kShownFaults;
        faults = faults.mid(0, kShownFaults);
        faults << QStringLiteral("… et %1 autre(s) anomalie(s).").arg(more);
    }
    return faults;
}

ValidationOutcome ValidateDrafts(Ledger& ledger, const DraftSelection& selection,
                                 const QDate& validationDay) {
    const Names x(ledger);
    ValidationOutcome out;
    data::Transaction t = ledger.conn.transaction();
    const QStringList faults = CheckDrafts(ledger, selection);
    if (!faults.isEmpty())
        throw Refused(QStringLiteral("Les écritures ne peuvent être validées :\n\n") +
                      faults.join(QLatin1Char('\n')));
    const LedgerScope drafts = draftScope(x, selection);
    // Loose lines take their keys while they are still drafts, apart from older validated ones.
    EntryNumbering numbering(ledger);
    numbering.keyLooseLines(selection.year, drafts);
    QVariantList binds{QStringLiteral("V"), validationDay};
    binds += drafts.binds;
    out.lines = ledger.sql.exec(
        QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4")
            .arg(x.lines(), x.e("ECRITURE_type"), x.e("ECRITURE_validation"), drafts.where),
        binds);
    // The lines just validated: their validation day is today's and they have no number yet.
    const LedgerScope numbered = journalMonths(
        x, selection, QStringLiteral("%1 = ?").arg(x.e("ECRITURE_validation")), validationDay);
    out.entries = numbering.numberValidated(selection.year, numbered, validationDay);
    t.commit();
    return out;
}

}  // namespace qm::accounting::processing
