#include "accounting/posting_years.h"

namespace qm::accounting {

namespace {

const QString kDossiers = QStringLiteral("DOSSIERS");

}  // namespace

QString PostingYears::openYearsSelect(const activity::SqlNames& n) {
    auto c = [&](const char* column) {
        return n.col(kDossiers, QString::fromLatin1(column), data::Db::Compta);
    };
    return QStringLiteral(
               "SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 <> 0 AND (%8 IS NULL OR %8 = 0)")
        .arg(c("DOSSIER_exercice"), c("DOSSIER_date_debut"), c("DOSSIER_date_fin"),
             c("DOSSIER_chevauchement"), c("DOSSIER_exercice_precedent"),
             n.table(kDossiers, data::Db::Compta), c("DOSSIER_transfert"), c("DOSSIER_cloture"));
}

std::optional<PostingYears::Year> PostingYears::readYear(const data::Query& q, int column) {
    if (q.value(column).isNull())
        return std::nullopt;
    Year y;
    y.code = q.value(column).toString();
    y.start = data::dateFromStorage(q.value(column + 1));
    y.windowEnd = addMonths(data::dateFromStorage(q.value(column + 2)),
                            int(q.value(column + 3).toLongLong()));
    y.previous = q.value(column + 4).toString();
    return y;
}

PostingYears::PostingYears(Ledger& ledger, const QString& agencyYear, Lock lock)
    : withoutAccounting_(ledger.settings.withoutAccounting) {
    const activity::SqlNames n = ledger.names();
    const QString code = n.col(kDossiers, QStringLiteral("DOSSIER_exercice"), data::Db::Compta);
    QString sql = openYearsSelect(n);
    QVariantList binds;
    if (!agencyYear.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(code);
        binds << agencyYear;
    }
    sql += QStringLiteral(" ORDER BY %1 DESC").arg(code);
    if (ledger.conn.engine() == data::Engine::PostgreSQL && ledger.conn.transactionDepth() > 0) {
        if (lock == Lock::Share)
            sql += QStringLiteral(" FOR SHARE");
        else if (lock == Lock::Update)
            sql += QStringLiteral(" FOR NO KEY UPDATE");
    }
    data::Query q = ledger.sql.query(sql, binds);
    while (q.next())
        if (const std::optional<Year> y = readYear(q, 0))
            years_.append(*y);
}

PostingYears::PostingYears(const Ledger& ledger, const QString& agencyYear, const QList<Year>& open)
    : withoutAccounting_(ledger.settings.withoutAccounting) {
    for (const Year& y : open)
        if ((agencyYear.isEmpty() || y.code == agencyYear) && !year(y.code))
            years_.append(y);
    // Greatest code first, as the database orders them.
    std::sort(years_.begin(), years_.end(),
              [](const Year& a, const Year& b) { return a.code > b.code; });
}

QString PostingYears::find(const QDate& date) const {
    if (!date.isValid())
        return {};
    for (const Year& y : years_)
        if (y.start.isValid() && y.windowEnd.isValid() && y.start <= date && date <= y.windowEnd)
            return y.code;
    return {};
}

const PostingYears::Year* PostingYears::year(const QString& code) const {
    for (const Year& y : years_)
        if (y.code == code)
            return &y;
    return nullptr;
}

QString PostingYears::check(const QDate& date) const {
    if (withoutAccounting_ || !date.isValid())
        return {};
    int open = 0;
    for (const Year& y : years_)
        if (y.start.isValid() && y.windowEnd.isValid() && y.start <= date && date <= y.windowEnd)
            ++open;
    if (open == 1)
        return {};
    const QString head =
        open == 0
            ? QStringLiteral("Attention - Aucun dossier comptable n'est actuellement paramétré")
            : QStringLiteral("Attention - Plusieurs dossiers comptables sont paramétrés");
    return head + QStringLiteral(" pour\nle transfert en comptabilité !");
}

QString FindPostingExercice(Ledger& ledger, const QDate& date, const QString& agencyYear) {
    return PostingYears(ledger, agencyYear, PostingYears::Lock::None).find(date);
}

QString CheckPostingFolder(Ledger& ledger, const QDate& date, const QString& agencyYear) {
    return PostingYears(ledger, agencyYear, PostingYears::Lock::None).check(date);
}

QString FindExerciceAndPrevious(Ledger& ledger, const QDate& date, QString* previous) {
    if (previous)
        previous->clear();
    const PostingYears years(ledger, {}, PostingYears::Lock::None);
    const QString code = years.find(date);
    if (previous && !code.isEmpty())
        *previous = years.year(code)->previous;
    return code;
}

}  // namespace qm::accounting
