#include "app/login.h"

#include "data/connection.h"
#include "data/db_error.h"
#include "data/password_hash.h"
#include "data/schema_tests.h"

namespace qm::app {

namespace {

const QString kTable = QStringLiteral("UTILISATEURS");
const QStringList kFlags = {
    QStringLiteral("UTIL_sans_facturation"), QStringLiteral("UTIL_sans_remboursement"),
    QStringLiteral("UTIL_consultation"), QStringLiteral("UTIL_modules_uniquement")};

}  // namespace

LoginResult checkLogin(data::Connection& conn, const QString& login, const QString& password) {
    LoginResult result;
    const QString wanted = login.trimmed().toUpper();
    if (wanted.isEmpty())
        return result;

    const data::Dialect& d = conn.dialect();
    QStringList columns = {QStringLiteral("Enr"), QStringLiteral("UTIL_login"),
                           QStringLiteral("UTIL_nom"), QStringLiteral("UTIL_groupe"),
                           QStringLiteral("UTIL_pwd")};
    // An older database may lack the restriction columns: they then stay false.
    for (const QString& flag : kFlags)
        if (data::columnExists(conn, kTable, flag))
            columns << flag;
    QStringList select;
    for (const QString& c : columns) select << d.ident(c);

    data::Query q = conn.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4 = 0 ORDER BY %5")
            .arg(select.join(QStringLiteral(", ")), d.ident(kTable),
                 d.equalsNoCase(d.ident(QStringLiteral("UTIL_login"))),
                 d.ident(QStringLiteral("UTIL_inactif")), d.ident(QStringLiteral("Enr"))),
        {wanted});
    while (q.next()) {
        const QString stored = q.text(QStringLiteral("UTIL_pwd"));
        bool legacyClear = false;
        if (!stored.isEmpty() && !data::verifyPassword(password, stored, &legacyClear))
            continue;

        CurrentUser& u = result.user;
        u.enr = q.integer(QStringLiteral("Enr"));
        u.login = q.text(QStringLiteral("UTIL_login")).toUpper();
        u.name = q.text(QStringLiteral("UTIL_nom"));
        u.level = effectiveLevel(int(q.integer(QStringLiteral("UTIL_groupe"))));
        const auto flag = [&q](const QString& column) {
            return q.indexOf(column) >= 0 && q.boolean(column);
        };
        u.sansFacturation = flag(kFlags.at(0));
        u.sansRemboursement = flag(kFlags.at(1));
        u.consultation = flag(kFlags.at(2));
        u.modulesOnly = flag(kFlags.at(3));
        result.accepted = true;

        if (legacyClear) {
            try {
                conn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                              .arg(d.ident(kTable), d.ident(QStringLiteral("UTIL_pwd")),
                                   d.ident(QStringLiteral("Enr"))),
                          {data::hashPassword(password), u.enr});
                result.passwordRehashed = true;
            } catch (const data::DbError&) {
                // A database opened read-only keeps the old form until the next login.
            }
        }
        return result;
    }
    return result;
}

}  // namespace qm::app
