#include "accounting/processing/entry_numbering.h"

#include <QHash>

namespace qm::accounting::processing {

namespace {

const QString kLines = QStringLiteral("ECRITURES");
const QString kDossiers = QStringLiteral("DOSSIERS");
// The work table of one numbering, dropped before the numbering returns.
const QString kWork = QStringLiteral("qm_entry_numbering");

}  // namespace

qint64 EntryNumbering::take(const QString& year, int count, Years years) {
    if (count <= 0)
        return 0;
    const activity::SqlNames n = l_.names();
    auto d = [&](const char* col) {
        return n.col(kDossiers, QString::fromLatin1(col), data::Db::Compta);
    };
    QString condition = QStringLiteral("(%1 IS NULL OR %1 = 0)").arg(d("DOSSIER_cloture"));
    if (years == Years::ReceivingPostings)
        condition += QStringLiteral(" AND %1 <> 0").arg(d("DOSSIER_transfert"));
    const QVariant raised = l_.sql.scalar(
        QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ? WHERE %3 = ? AND %4 RETURNING %2")
            .arg(n.table(kDossiers, data::Db::Compta), d("DOSSIER_numero_ecriture"),
                 d("DOSSIER_exercice"), condition),
        {count, year});
    if (!raised.isValid() || raised.isNull())
        throw Refused(QStringLiteral("L'exercice comptable %1 est clôturé ou n'existe pas : "
                                     "ses écritures ne peuvent être numérotées !")
                          .arg(year));
    return raised.toLongLong() - count + 1;
}

int EntryNumbering::keyLooseLines(const QString& year, const LedgerScope& scope) {
    const activity::SqlNames n = l_.names();
    auto c = [&](const char* col) {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    };
    QVariantList binds{year};
    binds += scope.binds;
    data::Query q = l_.conn.query(
        QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? AND %7 IS NULL AND (%8) "
                       "ORDER BY %1")
            .arg(c("Enr"), c("ECRITURE_journal"), c("ECRITURE_date"), c("ECRITURE_piece"),
                 n.table(kLines, data::Db::Compta), c("ECRITURE_exercice"), c("ECRITURE_cle"),
                 scope.where.isEmpty() ? QStringLiteral("1 = 1") : scope.where),
        binds);
    // The lowest Enr of each (journal, date, piece) comes first, so it keys its group.
    QHash<QString, QList<qint64>> groups;
    QList<QString> order;
    while (q.next()) {
        const QString group = q.text(QStringLiteral("ECRITURE_journal")) + QChar(1) +
                              q.date(QStringLiteral("ECRITURE_date")).toString(Qt::ISODate) +
                              QChar(1) + q.text(QStringLiteral("ECRITURE_piece")).trimmed();
        if (!groups.contains(group))
            order.append(group);
        groups[group].append(q.value(0).toLongLong());
    }
    int keyed = 0;
    for (const QString& group : order) {
        const QList<qint64>& enrs = groups[group];
        for (qsizetype from = 0; from < enrs.size(); from += 500) {
            const QList<qint64> part = enrs.mid(from, 500);
            QVariantList b{enrs.first()};
            for (qint64 e : part) b << e;
            keyed += l_.sql.exec(
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 IN (%4)")
                    .arg(n.table(kLines, data::Db::Compta), c("ECRITURE_cle"), c("Enr"),
                         QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                b);
        }
    }
    return keyed;
}

int EntryNumbering::numberValidated(const QString& year, const LedgerScope& scope,
                                    const QDate& day) {
    keyLooseLines(year, scope);
    const activity::SqlNames n = l_.names();
    auto c = [&](const char* col) {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    };
    const QString lines = n.table(kLines, data::Db::Compta);
    const QString where = QStringLiteral("%1 = ? AND %2 = ? AND %3 IS NULL AND (%4)")
                              .arg(c("ECRITURE_exercice"), c("ECRITURE_type"), c("ECRITURE_numero"),
                                   scope.where.isEmpty() ? QStringLiteral("1 = 1") : scope.where);
    QVariantList binds{year, QStringLiteral("V")};
    binds += scope.binds;

    // Each entry's rank in (date, key) order, kept in a work table so that the update reads
    // ranks that its own writes cannot move.
    const bool server = l_.conn.engine() == data::Engine::PostgreSQL;
    l_.conn.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kWork));
    l_.conn.exec(QStringLiteral("CREATE TEMP TABLE %1 (cle %2 PRIMARY KEY, n %2 NOT NULL)")
                     .arg(kWork, server ? QStringLiteral("bigint") : QStringLiteral("INTEGER")));
    struct DropWork {
        data::Connection& conn;
        ~DropWork() {
            try {
                conn.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kWork));
            } catch (...) {
                // A failed transaction drops it with its rollback.
            }
        }
    } dropWork{l_.conn};
    l_.conn.exec(QStringLiteral("INSERT INTO %1 (cle, n) SELECT %2, ROW_NUMBER() OVER (ORDER BY "
                                "MIN(%3), %2) FROM %4 WHERE %5 GROUP BY %2")
                     .arg(kWork, c("ECRITURE_cle"), c("ECRITURE_date"), lines, where),
                 binds);
    const int count = l_.conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(kWork)).toInt();
    if (count == 0)
        return 0;
    const qint64 first = take(year, count);
    QVariantList updateBinds{first - 1, day};
    updateBinds += binds;
    l_.conn.exec(QStringLiteral("UPDATE %1 SET %2 = (SELECT w.n FROM %3 w WHERE w.cle = %1.%4) + "
                                "?, %5 = COALESCE(%5, ?) WHERE %6")
                     .arg(lines, c("ECRITURE_numero"), kWork, c("ECRITURE_cle"),
                          c("ECRITURE_validation"), where),
                 updateBinds);
    return count;
}

}  // namespace qm::accounting::processing
