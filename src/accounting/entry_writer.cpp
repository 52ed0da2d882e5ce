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

// A lock key on the server for a numbering key: a stable 64-bit hash (FNV-1a).
qint64 lockKey(const JournalMonthKey& k) {
    const QByteArray text =
        (QStringLiteral("ECRITURE_ligne|") + k.year + QLatin1Char('|') + k.journal +
         QLatin1Char('|') + monthStart(k.month).toString(QStringLiteral("yyyyMM")))
            .toUtf8();
    quint64 h = 1469598103934665603ULL;
    for (const char c : text) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return qint64(h);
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

void EntryWriter::write() {
    if (written_ == entries_.size())
        return;
    reserve();
    const activity::SqlNames n = l_.names();
    auto c = [&](const char* col) {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    };

    // Numbering: the lock first, then the highest numbers, all keys in one statement each.
    QMap<NumberingKey, qint64> last;
    for (int i = written_; i < entries_.size(); ++i)
        last.insert({entries_[i].year, entries_[i].journal, monthStart(entries_[i].date)}, 0);
    {
        QList<JournalMonthKey> months;
        for (const NumberingKey& k : last.keys()) months.append({k.year, k.journal, k.month});
        lockJournalMonths(l_.sql, months);
    }
    {
        QStringList parts;
        QVariantList binds;
        int index = 0;
        for (const NumberingKey& k : last.keys()) {
            parts << QStringLiteral(
                         "SELECT %1, MAX(%2) FROM %3 WHERE %4 = ? AND %5 = ? AND %6 >= ? "
                         "AND %6 <= ?")
                         .arg(index++)
                         .arg(c("ECRITURE_ligne"), n.table(kLines, data::Db::Compta),
                              c("ECRITURE_exercice"), c("ECRITURE_journal"), c("ECRITURE_date"));
            binds << k.year << k.journal << k.month << k.month.addMonths(1).addDays(-1);
        }
        data::Query q = l_.sql.query(parts.join(QStringLiteral(" UNION ALL ")), binds);
        const QList<NumberingKey> keys = last.keys();
        while (q.next()) last[keys[q.value(0).toInt()]] = q.value(1).toLongLong();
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
    const bool server = l_.conn.engine() == data::Engine::PostgreSQL;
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
    for (auto it = validated.cbegin(); it != validated.cend(); ++it)
        nextNumber.insert(it.key(), takeEntryNumbers(l_, it.key(), it.value()));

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
    insert.write();
    written_ = int(entries_.size());
}

qint64 takeEntryNumbers(Ledger& ledger, const QString& year, int count) {
    try {
        return processing::EntryNumbering(ledger).take(
            year, count, processing::EntryNumbering::Years::ReceivingPostings);
    } catch (const processing::Refused&) {
        throw PostingRefused(closedYear());
    }
}

void lockJournalMonths(data::PreparedStatements& sql, const QList<JournalMonthKey>& months) {
    data::Connection& conn = sql.connection();
    if (months.isEmpty() || conn.engine() != data::Engine::PostgreSQL)
        return;
    QList<qint64> keys;
    for (const JournalMonthKey& k : months) keys << lockKey(k);
    // One order for every writer, so that two of them never wait for each other.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    QStringList rows;
    QVariantList binds{QStringLiteral("%1ms").arg(std::max(1, conn.busyTimeoutMs()))};
    for (qint64 k : keys) {
        rows << QStringLiteral("(?::bigint)");
        binds << k;
    }
    try {
        sql.exec(QStringLiteral("SELECT set_config('lock_timeout', ?, true), "
                                "pg_advisory_xact_lock(k) FROM (VALUES %1) AS v(k)")
                     .arg(rows.join(u',')),
                 binds);
    } catch (const data::DbError& e) {
        throw data::DbError(QStringLiteral("Un autre poste passe des écritures dans le même "
                                           "journal : elles n'ont pas pu être numérotées à "
                                           "temps. Réessayez dans un instant."),
                            e.detail());
    }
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
