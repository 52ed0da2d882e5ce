#include "accounting/entry_writer.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include "accounting/processing/entry_numbering.h"
#include "data/batch_writer.h"
#include "data/catalogue/catalogue.h"
#include "data/db_error.h"

namespace qm::accounting {

using core::Money;

namespace {

const QString kLines = QStringLiteral("ECRITURES");
const QString kDossiers = QStringLiteral("DOSSIERS");

const data::TableDef& lines() {
    return *data::Catalogue::instance().table(kLines, data::Db::Compta);
}

QDate monthStart(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

// The numbering of one journal in one month of one year (its first day).
struct NumberingKey {
    QString year;
    QString journal;
    QDate month;
    bool operator<(const NumberingKey& o) const {
        return std::tie(year, journal, month) < std::tie(o.year, o.journal, o.month);
    }
};

const QString kCounters = QStringLiteral("ECRITURES_lignes");

int monthNumber(const QDate& d) {
    return d.year() * 100 + d.month();
}

// A year that still receives postings.
QString openYear(const activity::SqlNames& n) {
    const QString closed = n.col(kDossiers, QStringLiteral("DOSSIER_cloture"), data::Db::Compta);
    return QStringLiteral("%1 <> 0 AND (%2 IS NULL OR %2 = 0)")
        .arg(n.col(kDossiers, QStringLiteral("DOSSIER_transfert"), data::Db::Compta), closed);
}

QString closedYear() {
    return QStringLiteral(
        "L'exercice comptable ne reçoit plus d'écritures : le transfert "
        "comptable ne peut être effectué !");
}

}  // namespace

QString entryProblem(const Entry& entry) {
    if (entry.lines.isEmpty() || entry.year.isEmpty() || entry.journal.isEmpty() ||
        !entry.date.isValid())
        return QStringLiteral("incomplete");
    Money sum;
    for (const EntryLine& line : entry.lines) {
        if (line.account.isEmpty())
            return QStringLiteral("account");
        sum += line.amount;
    }
    return sum.isZero() ? QString() : QStringLiteral("balance");
}

int EntryWriter::add(Entry entry) {
    const QString problem = entryProblem(entry);
    if (problem == QStringLiteral("balance"))
        throw PostingRefused(
            QStringLiteral("Les montants de l'écriture ne s'équilibrent pas : le "
                           "transfert comptable ne peut être effectué !"));
    if (!problem.isEmpty())
        throw PostingRefused(QString());
    entries_.append(std::move(entry));
    return int(entries_.size()) - 1;
}

void EntryWriter::reserve() {
    int missing = 0;
    for (int i = written_; i < entries_.size(); ++i)
        for (const EntryLine& line : entries_[i].lines)
            if (line.key == 0)
                ++missing;
    if (missing == 0)
        return;
    const QList<qint64> keys = data::reserveKeys(l_.sql, lines(), missing);
    int next = 0;
    for (int i = written_; i < entries_.size(); ++i)
        for (EntryLine& line : entries_[i].lines)
            if (line.key == 0)
                line.key = keys[next++];
}

qint64 EntryWriter::key(int entry) const {
    qint64 k = 0;
    for (const EntryLine& line : entries_[entry].lines)
        if (k == 0 || (line.key != 0 && line.key < k))
            k = line.key;
    return k;
}

qint64 EntryWriter::lineKey(int entry, int line) const {
    return entries_[entry].lines[line].key;
}

void EntryWriter::write(const std::function<Statements()>& alongside) {
    if (written_ == entries_.size()) {
        if (alongside)
            for (const auto& [statement, binds] : alongside()) l_.sql.exec(statement, binds);
        return;
    }
    const activity::SqlNames n = l_.names();
    const bool server = l_.conn.engine() == data::Engine::PostgreSQL;
    // The server takes the keys and the entry numbers with the line numbers, in one statement.
    NumberingAlong along;
    for (int i = written_; i < entries_.size(); ++i) {
        for (const EntryLine& line : entries_[i].lines)
            if (line.key == 0)
                ++along.keys;
        if (entries_[i].type == QStringLiteral("V"))
            ++along.entries[entries_[i].year];
    }
    if (!server)
        reserve();

    // Line numbers: each (year, journal, month) counter raised by the lines it numbers.
    QMap<NumberingKey, qint64> last;
    for (int i = written_; i < entries_.size(); ++i)
        last[{entries_[i].year, entries_[i].journal, monthStart(entries_[i].date)}] +=
            entries_[i].lines.size();
    {
        QList<JournalMonthKey> months;
        for (auto it = last.cbegin(); it != last.cend(); ++it)
            months.append({it.key().year, it.key().journal, it.key().month, int(it.value())});
        const QList<qint64> before = takeLineNumbers(l_.sql, months, server ? &along : nullptr);
        for (int i = 0; i < months.size(); ++i)
            last[{months[i].year, months[i].journal, months[i].month}] = before[i];
    }
    if (server) {
        int next = 0;
        for (int i = written_; i < entries_.size(); ++i)
            for (EntryLine& line : entries_[i].lines)
                if (line.key == 0)
                    line.key = along.reserved[next++];
    }

    // Validated entries take their numbers in their year, which must still receive postings;
    // the year of drafts is held shared on the server, so that no closing crosses the posting.
    QMap<QString, int> validated;
    QSet<QString> drafts;
    for (int i = written_; i < entries_.size(); ++i) {
        if (entries_[i].type == QStringLiteral("V"))
            ++validated[entries_[i].year];
        else
            drafts.insert(entries_[i].year);
    }
    for (const QString& y : validated.keys()) drafts.remove(y);
    // Entries keyed by hand go into any year not closed, on both engines.
    if (!drafts.isEmpty() && (server || keyedByHand_)) {
        const QString code = n.col(kDossiers, QStringLiteral("DOSSIER_exercice"), data::Db::Compta);
        const QString closed =
            n.col(kDossiers, QStringLiteral("DOSSIER_cloture"), data::Db::Compta);
        QVariantList binds;
        for (const QString& y : drafts) binds << y;
        const int open =
            l_.sql
                .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM %2 WHERE %1 IN (%3) "
                                       "AND %4%5) AS y")
                            .arg(code, n.table(kDossiers, data::Db::Compta),
                                 QStringList(binds.size(), QStringLiteral("?")).join(u','),
                                 keyedByHand_ ? QStringLiteral("(%1 IS NULL OR %1 = 0)").arg(closed)
                                              : openYear(n),
                                 server ? QStringLiteral(" FOR SHARE") : QString()),
                        binds)
                .toInt();
        if (open != binds.size())
            throw PostingRefused(
                keyedByHand_ ? QStringLiteral("L'exercice comptable est clôturé : les écritures "
                                              "ne peuvent être enregistrées.")
                             : closedYear());
    }
    QHash<QString, qint64> nextNumber;
    for (auto it = validated.cbegin(); it != validated.cend(); ++it) {
        if (!server)
            nextNumber.insert(it.key(), takeEntryNumbers(l_, it.key(), it.value()));
        else if (!along.firstEntry.contains(it.key()))
            throw PostingRefused(closedYear());
        else
            nextNumber.insert(it.key(), along.firstEntry.value(it.key()));
    }

    data::BatchInsert insert(
        l_.sql, lines(),
        {QStringLiteral("Enr"), QStringLiteral("ECRITURE_exercice"),
         QStringLiteral("ECRITURE_type"), QStringLiteral("ECRITURE_journal"),
         QStringLiteral("ECRITURE_ligne"), QStringLiteral("ECRITURE_date"),
         QStringLiteral("ECRITURE_compte"), QStringLiteral("ECRITURE_montant"),
         QStringLiteral("ECRITURE_libelle"), QStringLiteral("ECRITURE_piece"),
         QStringLiteral("ECRITURE_analytique"), QStringLiteral("ECRITURE_pointage"),
         QStringLiteral("ECRITURE_extourne"), QStringLiteral("ECRITURE_cle"),
         QStringLiteral("ECRITURE_numero"), QStringLiteral("ECRITURE_validation")});
    for (int i = written_; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        qint64& number = last[{e.year, e.journal, monthStart(e.date)}];
        const bool valid = e.type == QStringLiteral("V");
        const QVariant entryNumber = valid ? QVariant(nextNumber[e.year]++) : QVariant();
        const QVariant validation = valid ? QVariant(l_.today()) : QVariant();
        const qint64 cle = key(i);
        for (const EntryLine& line : e.lines) {
            insert.add({line.key, e.year, e.type, e.journal, ++number, e.date, line.account,
                        QVariant::fromValue(line.amount),
                        cutToColumn(line.label, kLines, QStringLiteral("ECRITURE_libelle")),
                        cutToColumn(line.piece, kLines, QStringLiteral("ECRITURE_piece")),
                        cutToColumn(line.analytic, kLines, QStringLiteral("ECRITURE_analytique")),
                        cutToColumn(line.pointage, kLines, QStringLiteral("ECRITURE_pointage")),
                        e.reversal, cle, entryNumber, validation});
        }
    }
    written_ = int(entries_.size());
    const Statements after = alongside ? alongside() : Statements();
    if (!server) {
        insert.write();
        for (const auto& [statement, binds] : after) l_.sql.exec(statement, binds);
        return;
    }
    QStringList with;
    QVariantList withBinds;
    for (const auto& [statement, binds] : after) {
        with << QStringLiteral("a%1 AS (%2)").arg(with.size()).arg(statement);
        withBinds += binds;
    }
    insert.write(with.isEmpty() ? QString() : QStringLiteral("WITH ") + with.join(u','), withBinds);
}

qint64 takeEntryNumbers(Ledger& ledger, const QString& year, int count) {
    try {
        return processing::EntryNumbering(ledger).take(
            year, count, processing::EntryNumbering::Years::ReceivingPostings);
    } catch (const processing::Refused&) {
        throw PostingRefused(closedYear());
    }
}

QList<qint64> takeLineNumbers(data::PreparedStatements& sql, const QList<JournalMonthKey>& months) {
    return takeLineNumbers(sql, months, nullptr);
}

QList<qint64> takeLineNumbers(data::PreparedStatements& sql, const QList<JournalMonthKey>& months,
                              NumberingAlong* along) {
    QList<qint64> out;
    if (months.isEmpty())
        return out;
    data::Connection& conn = sql.connection();
    const bool server = conn.engine() == data::Engine::PostgreSQL;
    const activity::SqlNames n(conn.dialect());
    auto k = [&](const char* col) {
        return n.col(kCounters, QString::fromLatin1(col), data::Db::Compta);
    };
    const QString counters = n.table(kCounters, data::Db::Compta);
    // One order for every writer (the keys' own), so that two of them never wait for each other.
    QMap<NumberingKey, qint64> wanted;
    for (const JournalMonthKey& m : months)
        wanted[{m.year, m.journal, monthStart(m.month)}] += m.count;
    QMap<NumberingKey, qint64> last;

    const QString match = QStringLiteral("c.%1 = v.y AND c.%2 = v.j AND c.%3 = v.m")
                              .arg(k("LIGNE_exercice"), k("LIGNE_journal"), k("LIGNE_mois"));
    const QString rowMarks = QStringLiteral(
        "(CAST(? AS VARCHAR(10)), CAST(? AS VARCHAR(4)), CAST(? AS INTEGER), CAST(? AS INTEGER))");
    if (along && !server)
        throw std::logic_error("takeLineNumbers: keys and entry numbers along are the server's");
    auto raise = [&](const QList<NumberingKey>& counted, bool withAlong) {
        QVariantList binds;
        if (server)
            binds << QStringLiteral("%1ms").arg(std::max(1, conn.busyTimeoutMs()));
        for (const NumberingKey& key : counted)
            binds << key.year << key.journal << monthNumber(key.month) << wanted.value(key);
        const QString values = QStringLiteral("v(y, j, m, n) AS (VALUES %1)")
                                   .arg(QStringList(counted.size(), rowMarks).join(u','));
        const QString set = QStringLiteral("%1 = c.%1 + v.n").arg(k("LIGNE_derniere"));
        const QString returning =
            QStringLiteral(" RETURNING %1, %2, %3, %4")
                .arg(k("LIGNE_exercice"), k("LIGNE_journal"), k("LIGNE_mois"), k("LIGNE_derniere"));
        QString statement;
        if (server) {
            // The rows are locked in the keys' order before any is raised; the wait for another
            // writer is bounded by the busy time.
            const QString head =
                QStringLiteral(
                    "WITH t AS MATERIALIZED (SELECT set_config('lock_timeout', ?, true) AS s), %1, "
                    "h AS MATERIALIZED (SELECT c.%2 AS e FROM t, %3 c JOIN v ON %4 ORDER BY "
                    "c.%5, c.%6, c.%7 FOR UPDATE OF c)")
                    .arg(values, k("Enr"), counters, match, k("LIGNE_exercice"), k("LIGNE_journal"),
                         k("LIGNE_mois"));
            const QString update =
                QStringLiteral("UPDATE %1 c SET %2 FROM v, h WHERE h.e = c.%3 AND %4")
                    .arg(counters, set, k("Enr"), match) +
                returning;
            if (withAlong) {
                // The keys come from the identity's sequence (as reserveKeys); the entry numbers
                // from the years' counters once every line counter is held (as takeEntryNumbers).
                QString with = head + QStringLiteral(", u AS (%1)").arg(update);
                QString select = QStringLiteral(
                    "SELECT 0 AS w, u.* FROM u UNION ALL SELECT 1, NULL, NULL, NULL, "
                    "nextval(pg_get_serial_sequence(?, ?)) FROM generate_series(1, ?)");
                binds << conn.dialect().tableRef(lines().name, lines().db) << QStringLiteral("enr")
                      << along->keys;
                if (!along->entries.isEmpty()) {
                    const QString number = n.col(
                        kDossiers, QStringLiteral("DOSSIER_numero_ecriture"), data::Db::Compta);
                    const QString code =
                        n.col(kDossiers, QStringLiteral("DOSSIER_exercice"), data::Db::Compta);
                    QStringList rows;
                    QVariantList yearBinds;
                    for (auto it = along->entries.cbegin(); it != along->entries.cend(); ++it) {
                        rows << QStringLiteral("(CAST(? AS VARCHAR(10)), CAST(? AS INTEGER))");
                        yearBinds << it.key() << it.value();
                    }
                    with += QStringLiteral(
                                ", d AS (UPDATE %1 SET %2 = COALESCE(%2, 0) + x.n FROM (VALUES "
                                "%3) x(y, n) WHERE %4 = x.y AND %5 AND (SELECT COUNT(*) FROM h) "
                                ">= 0 RETURNING %4 AS y, %2 - x.n + 1 AS f)")
                                .arg(n.table(kDossiers, data::Db::Compta), number, rows.join(u','),
                                     code, openYear(n));
                    select += QStringLiteral(" UNION ALL SELECT 2, y, NULL, NULL, f FROM d");
                    // The values of d come before those of the final SELECT.
                    const QVariantList tail = binds.mid(binds.size() - 3);
                    binds = binds.mid(0, binds.size() - 3) + yearBinds + tail;
                }
                statement = with + QLatin1Char(' ') + select;
            } else {
                statement = head + QLatin1Char(' ') + update;
            }
        } else {
            statement = QStringLiteral("WITH %1 UPDATE %2 AS c SET %3 FROM v WHERE %4")
                            .arg(values, counters, set, match) +
                        returning;
        }
        data::Query q = sql.query(statement, binds);
        const int c = withAlong ? 1 : 0;  // the tag column first
        while (q.next()) {
            if (withAlong && q.value(0).toInt() == 1) {
                along->reserved << q.value(4).toLongLong();
                continue;
            }
            if (withAlong && q.value(0).toInt() == 2) {
                along->firstEntry.insert(q.value(1).toString(), q.value(4).toLongLong());
                continue;
            }
            const int month = q.value(c + 2).toInt();
            const NumberingKey key{q.value(c).toString(), q.value(c + 1).toString(),
                                   QDate(month / 100, month % 100, 1)};
            last.insert(key, q.value(c + 3).toLongLong() - wanted.value(key));
        }
    };
    try {
        raise(wanted.keys(), along != nullptr);
        if (along)
            std::sort(along->reserved.begin(), along->reserved.end());
        QList<NumberingKey> missing;
        for (const NumberingKey& key : wanted.keys())
            if (!last.contains(key))
                missing << key;
        if (!missing.isEmpty()) {
            // Counters not made yet start from the highest number their month's lines hold (a
            // writer that made one meanwhile keeps its own).
            auto e = [&](const char* col) {
                return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
            };
            QStringList parts;
            QVariantList binds;
            for (const NumberingKey& key : missing) {
                parts << QStringLiteral(
                             "SELECT CAST(? AS VARCHAR(10)) AS y, CAST(? AS VARCHAR(4)) AS j, "
                             "CAST(? AS INTEGER) AS m, COALESCE(MAX(%1), 0) AS l FROM %2 WHERE %3 "
                             "= ? AND %4 = ? AND %5 >= ? AND %5 <= ?")
                             .arg(e("ECRITURE_ligne"), n.table(kLines, data::Db::Compta),
                                  e("ECRITURE_exercice"), e("ECRITURE_journal"),
                                  e("ECRITURE_date"));
                binds << key.year << key.journal << monthNumber(key.month) << key.year
                      << key.journal << key.month << key.month.addMonths(1).addDays(-1);
            }
            sql.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) SELECT y, j, m, l FROM (%6) "
                                    "s WHERE 1 = 1 ON CONFLICT (%2, %3, %4) DO NOTHING")
                         .arg(counters, k("LIGNE_exercice"), k("LIGNE_journal"), k("LIGNE_mois"),
                              k("LIGNE_derniere"), parts.join(QStringLiteral(" UNION ALL "))),
                     binds);
            raise(missing, false);
        }
    } catch (const data::DbError& e) {
        throw data::DbError(QStringLiteral("Un autre poste passe des écritures dans le même "
                                           "journal : elles n'ont pas pu être numérotées à "
                                           "temps. Réessayez dans un instant."),
                            e.detail());
    }
    for (const JournalMonthKey& m : months) {
        const auto it = last.constFind({m.year, m.journal, monthStart(m.month)});
        if (it == last.cend())
            throw std::logic_error("line counter missing after its creation");
        out << *it;
    }
    return out;
}

void raiseLineCounters(data::PreparedStatements& sql, const QString& year) {
    data::Connection& conn = sql.connection();
    const activity::SqlNames n(conn.dialect());
    auto k = [&](const char* col) {
        return n.col(kCounters, QString::fromLatin1(col), data::Db::Compta);
    };
    auto e = [&](const char* col) {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    };
    const QString month =
        QStringLiteral("CAST(%1 AS INTEGER)").arg(conn.dialect().monthKey(e("ECRITURE_date")));
    sql.exec(QStringLiteral("INSERT INTO %1 AS c (%2, %3, %4, %5) SELECT %6, %7, %8, MAX(%9) FROM "
                            "%10 WHERE %6 = ? GROUP BY %6, %7, %8 HAVING MAX(%9) IS NOT NULL ON "
                            "CONFLICT (%2, %3, %4) DO "
                            "UPDATE SET %5 = CASE WHEN excluded.%5 > c.%5 THEN excluded.%5 ELSE "
                            "c.%5 END")
                 .arg(n.table(kCounters, data::Db::Compta), k("LIGNE_exercice"), k("LIGNE_journal"),
                      k("LIGNE_mois"), k("LIGNE_derniere"), e("ECRITURE_exercice"),
                      e("ECRITURE_journal"), month, e("ECRITURE_ligne"))
                 .arg(n.table(kLines, data::Db::Compta)),
             {year});
}

qint64 LastJournalLine(Ledger& ledger, const QString& journal, const QDate& date,
                       const QString& year) {
    if (!date.isValid())
        return 0;
    const activity::SqlNames n = ledger.names();
    auto c = [&](const char* col) {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    };
    const QDate first = monthStart(date);
    return ledger.sql
        .scalar(
            QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = ? AND %5 >= ? AND %5 <= ?")
                .arg(c("ECRITURE_ligne"), n.table(kLines, data::Db::Compta), c("ECRITURE_exercice"),
                     c("ECRITURE_journal"), c("ECRITURE_date")),
            {year, journal, first, first.addMonths(1).addDays(-1)})
        .toLongLong();
}

}  // namespace qm::accounting
