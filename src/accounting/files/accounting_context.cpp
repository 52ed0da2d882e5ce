#include "accounting/files/accounting_context.h"

#include "accounting/analytic_plan.h"
#include "activity/sql_names.h"

namespace qm::accounting {

AccountingContext::AccountingContext(data::Connection& conn, QObject* parent)
    : QObject(parent), conn_(conn), settings_(AccountingSettings::load(conn)) {
    load(settings_.folder);
}

void AccountingContext::load(const QString& code) {
    const QString trimmed = code.trimmed();
    if (const std::optional<AccountingFolder> folder = LoadAccountingFolder(conn_, trimmed)) {
        folder_ = *folder;
    } else {
        folder_ = AccountingFolder{};
        folder_.year = trimmed;
    }
}

bool AccountingContext::choose(const QString& code) {
    if (code.trimmed() == folder_.year)
        return false;
    for (const auto& [owner, guard] : QList(guards_))
        if (owner && !guard())
            return false;
    load(code);
    emit exerciceChanged(folder_.year);
    return true;
}

void AccountingContext::addLeaveGuard(QObject* owner, std::function<bool()> guard) {
    guards_.removeIf([](const auto& g) { return g.first.isNull(); });
    guards_.append({QPointer<QObject>(owner), std::move(guard)});
}

QString AccountingContext::analyticPlanFile() const {
    const data::DataTarget& target = conn_.target();
    return analyticPlanPath(target.folder, target.baseName, folder_.year);
}

QStringList AccountingContext::exercices(bool openOnly) const {
    if (!conn_.isComptaOpen())
        return {};
    const activity::SqlNames n(conn_.dialect());
    const QString table = QStringLiteral("DOSSIERS");
    auto c = [&](const char* col) {
        return n.col(table, QString::fromLatin1(col), data::Db::Compta);
    };
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(c("DOSSIER_exercice"), n.table(table, data::Db::Compta));
    if (openOnly)
        sql += QStringLiteral(" WHERE COALESCE(%1, 0) = 0").arg(c("DOSSIER_cloture"));
    sql += QStringLiteral(" ORDER BY %1").arg(c("DOSSIER_exercice"));
    QStringList codes;
    data::Query q = conn_.query(sql);
    while (q.next()) codes << q.value(0).toString();
    return codes;
}

}  // namespace qm::accounting
