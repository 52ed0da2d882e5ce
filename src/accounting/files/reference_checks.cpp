#include "accounting/files/reference_checks.h"

#include "activity/sql_names.h"
#include "data/db_error.h"

namespace qm::accounting {

namespace {

using core::CheckFailure;
using data::Db;

const QString kDossiers = QStringLiteral("DOSSIERS");
const QString kJournaux = QStringLiteral("JOURNAUX");
const QString kComptes = QStringLiteral("COMPTES");
const QString kEcritures = QStringLiteral("ECRITURES");

const QString kCodeRequired = QStringLiteral("Le code est obligatoire");
const QString kCodeTaken = QString::fromUtf16(u"Le code est déjà utilisé");
const QString kLabelRequired = QString::fromUtf16(u"Le libellé est obligatoire");
const QString kAccountRequired = QStringLiteral("Le compte est obligatoire");
const QString kAccountTaken = QString::fromUtf16(u"Le compte est déjà utilisé");
const QString kRootMissing = QString::fromUtf16(u"La racine n'est pas respectée");

QString leftTrimmed(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    return text.mid(i);
}

// Whether a row of `table` other than `enr` holds `code` in `codeColumn` (and `year` in
// `yearColumn` when one is given).
bool codeTaken(data::Connection& conn, const QString& table, const QString& yearColumn,
               const QString& year, const QString& codeColumn, const QString& code, qint64 enr) {
    const activity::SqlNames n(conn.dialect());
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND Enr <> ?")
                      .arg(n.table(table, Db::Compta), n.col(table, codeColumn, Db::Compta));
    QVariantList binds{code, enr};
    if (!yearColumn.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(n.col(table, yearColumn, Db::Compta));
        binds << year;
    }
    return conn.scalar(sql, binds).toLongLong() > 0;
}

qint64 countWhere(data::Connection& conn, const QString& table, const QString& column,
                  const QVariant& value, const QString& column2 = {}, const QVariant& value2 = {}) {
    const activity::SqlNames n(conn.dialect());
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                      .arg(n.table(table, Db::Compta), n.col(table, column, Db::Compta));
    QVariantList binds{value};
    if (!column2.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(n.col(table, column2, Db::Compta));
        binds << value2;
    }
    return conn.scalar(sql, binds).toLongLong();
}

// Two columns of the row `enr` of `table`; nothing when the row is gone.
std::optional<std::pair<QString, QString>> rowCodes(data::Connection& conn, const QString& table,
                                                    const QString& first, const QString& second,
                                                    qint64 enr) {
    const activity::SqlNames n(conn.dialect());
    data::Query q =
        conn.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE Enr = ?")
                       .arg(n.col(table, first, Db::Compta), n.col(table, second, Db::Compta),
                            n.table(table, Db::Compta)),
                   {enr});
    if (!q.next())
        return std::nullopt;
    return std::make_pair(q.value(0).toString(), q.value(1).toString());
}

}  // namespace

QString accountAtLength(const QString& code, int length) {
    if (length <= 0)
        length = 6;
    QString padded = code;
    if (padded.size() < length)
        padded += QString(length - padded.size(), QLatin1Char('0'));
    return padded.left(length);
}

std::optional<CheckFailure> checkExercice(data::Connection& conn, const QString& code,
                                          const QDate& start, const QDate& end,
                                          const QString& overlap, qint64 enr) {
    const QString trimmed = code.trimmed();
    const QString codeKey = QStringLiteral("DOSSIER_exercice");
    if (trimmed.isEmpty())
        return CheckFailure{kCodeRequired, codeKey};
    if (codeTaken(conn, kDossiers, {}, {}, codeKey, trimmed, enr))
        return CheckFailure{kCodeTaken, codeKey};
    if (start.isValid() && end.isValid() && end < start)
        return CheckFailure{QString::fromUtf16(u"La date de fin précède la date de début"),
                            QStringLiteral("DOSSIER_date_fin")};
    const QString months = overlap.trimmed();
    if (!months.isEmpty()) {
        bool ok = false;
        const int value = months.toInt(&ok);
        if (!ok || value < 0 || value > 6)
            return CheckFailure{QString::fromUtf16(u"La durée de la clôture va de 0 à 6 mois"),
                                QStringLiteral("DOSSIER_chevauchement")};
    }
    return std::nullopt;
}

std::optional<CheckFailure> checkJournal(data::Connection& conn, const QString& year,
                                         const QString& code, const QString& label, qint64 enr) {
    const QString typed = leftTrimmed(code);
    const QString codeKey = QStringLiteral("JOURNAUX_id");
    if (typed.isEmpty())
        return CheckFailure{kCodeRequired, codeKey};
    if (codeTaken(conn, kJournaux, QStringLiteral("JOURNAUX_exercice"), year, codeKey,
                  typed.trimmed(), enr))
        return CheckFailure{kCodeTaken, codeKey};
    if (label.trimmed().isEmpty())
        return CheckFailure{kLabelRequired, QStringLiteral("JOURNAUX_libelle")};
    return std::nullopt;
}

std::optional<CheckFailure> checkGeneralAccount(data::Connection& conn, const QString& year,
                                                const QString& code, const QString& label,
                                                qint64 enr, int length) {
    const QString typed = leftTrimmed(code).trimmed();
    const QString codeKey = QStringLiteral("COMPTE_id");
    const QString yearKey = QStringLiteral("COMPTE_exercice");
    if (typed.isEmpty())
        return CheckFailure{kAccountRequired, codeKey};
    if (codeTaken(conn, kComptes, yearKey, year, codeKey, typed, enr) ||
        codeTaken(conn, kComptes, yearKey, year, codeKey, accountAtLength(typed, length), enr))
        return CheckFailure{kAccountTaken, codeKey};
    if (label.trimmed().isEmpty())
        return CheckFailure{kLabelRequired, QStringLiteral("COMPTE_intitule")};
    return std::nullopt;
}

std::optional<CheckFailure> checkThirdPartyAccount(data::Connection& conn, const QString& year,
                                                   const QString& code, const QString& label,
                                                   qint64 enr, const QString& root) {
    const QString typed = leftTrimmed(code).trimmed();
    const QString codeKey = QStringLiteral("COMPTE_id");
    if (typed.isEmpty())
        return CheckFailure{kAccountRequired, codeKey};
    if (!typed.contains(root.trimmed()))
        return CheckFailure{kRootMissing, codeKey};
    if (codeTaken(conn, kComptes, QStringLiteral("COMPTE_exercice"), year, codeKey, typed, enr))
        return CheckFailure{kAccountTaken, codeKey};
    if (label.trimmed().isEmpty())
        return CheckFailure{kLabelRequired, QStringLiteral("COMPTE_intitule")};
    return std::nullopt;
}

void recheckExerciceCode(data::Connection& conn, const QString& code, qint64 enr) {
    if (codeTaken(conn, kDossiers, {}, {}, QStringLiteral("DOSSIER_exercice"), code.trimmed(), enr))
        throw data::DbError(kCodeTaken);
}

void recheckJournalCode(data::Connection& conn, const QString& year, const QString& code,
                        qint64 enr) {
    if (codeTaken(conn, kJournaux, QStringLiteral("JOURNAUX_exercice"), year,
                  QStringLiteral("JOURNAUX_id"), code.trimmed(), enr))
        throw data::DbError(kCodeTaken);
}

void recheckAccountCode(data::Connection& conn, const QString& year, const QString& code,
                        qint64 enr) {
    if (codeTaken(conn, kComptes, QStringLiteral("COMPTE_exercice"), year,
                  QStringLiteral("COMPTE_id"), code.trimmed(), enr))
        throw data::DbError(kAccountTaken);
}

QString exerciceDeleteRefusal(data::Connection& conn, qint64 enr) {
    const activity::SqlNames n(conn.dialect());
    const QVariant code =
        conn.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Enr = ?")
                        .arg(n.col(kDossiers, QStringLiteral("DOSSIER_exercice"), Db::Compta),
                             n.table(kDossiers, Db::Compta)),
                    {enr});
    if (!code.isValid() || code.isNull())
        return {};
    if (countWhere(conn, kJournaux, QStringLiteral("JOURNAUX_exercice"), code) > 0 ||
        countWhere(conn, kComptes, QStringLiteral("COMPTE_exercice"), code) > 0 ||
        countWhere(conn, kEcritures, QStringLiteral("ECRITURE_exercice"), code) > 0)
        return QString::fromUtf16(
                   u"L'exercice %1 contient des journaux, des comptes ou des écritures : il ne "
                   u"peut "
                   u"être supprimé.")
            .arg(code.toString());
    return {};
}

QString journalDeleteRefusal(data::Connection& conn, qint64 enr) {
    const auto row = rowCodes(conn, kJournaux, QStringLiteral("JOURNAUX_exercice"),
                              QStringLiteral("JOURNAUX_id"), enr);
    if (!row)
        return {};
    if (countWhere(conn, kEcritures, QStringLiteral("ECRITURE_exercice"), row->first,
                   QStringLiteral("ECRITURE_journal"), row->second) > 0)
        return QString::fromUtf16(
                   u"Des écritures de l'exercice utilisent le journal %1 : il ne peut être "
                   u"supprimé.")
            .arg(row->second);
    return {};
}

QString accountDeleteRefusal(data::Connection& conn, qint64 enr) {
    const auto row = rowCodes(conn, kComptes, QStringLiteral("COMPTE_exercice"),
                              QStringLiteral("COMPTE_id"), enr);
    if (!row)
        return {};
    if (countWhere(conn, kEcritures, QStringLiteral("ECRITURE_exercice"), row->first,
                   QStringLiteral("ECRITURE_compte"), row->second) > 0)
        return QString::fromUtf16(
                   u"Des écritures de l'exercice utilisent le compte %1 : il ne peut être "
                   u"supprimé.")
            .arg(row->second);
    return {};
}

}  // namespace qm::accounting
