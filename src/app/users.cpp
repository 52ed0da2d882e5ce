#include "app/users.h"

#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/field_io.h"
#include "data/password_hash.h"
#include "data/record.h"

namespace qm::app {

namespace {

const QString kTable = QStringLiteral("UTILISATEURS");
const QString kEnr = QStringLiteral("Enr");
const QString kCode = QStringLiteral("UTIL_code");
const QString kLogin = QStringLiteral("UTIL_login");
const QString kName = QStringLiteral("UTIL_nom");
const QString kLevel = QStringLiteral("UTIL_groupe");
const QString kPwd = QStringLiteral("UTIL_pwd");

const data::TableDef& usersTable() {
    return *data::Catalogue::instance().table(kTable);
}

// Place in the granting order; -1 for the accounting level, which stands apart.
int grantRank(int level) {
    switch (effectiveLevel(level)) {
        case kLevelAnimateur:
            return 1;
        case kLevelGestionParametrage:
            return 2;
        case kLevelAdministrateur:
            return 3;
        case kLevelDeveloppeur:
            return 4;
        case kLevelComptabilite:
            return -1;
        default:
            return 0;
    }
}

// A text that its column cannot keep as it is: longer than the column, or holding a NUL
// character (which matches nothing). `what` names the field in the message.
std::optional<core::CheckFailure> textRefusal(const QString& what, const QString& column,
                                              const QString& text) {
    if (text.contains(QChar(0)))
        return core::CheckFailure{
            QStringLiteral("%1 contient un caractère non autorisé !").arg(what), column};
    const int size = usersTable().column(column)->size;
    if (size > 0 && text.size() > size)
        return core::CheckFailure{
            QStringLiteral("%1 ne peut pas dépasser %2 caractères !").arg(what).arg(size), column};
    return std::nullopt;
}

int storedLevel(data::Connection& conn, qint64 enr, bool* found) {
    const data::Dialect& d = conn.dialect();
    const QVariant v = conn.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                       .arg(d.ident(kLevel), d.ident(kTable), d.ident(kEnr)),
                                   {enr});
    *found = v.isValid();
    return effectiveLevel(v.toInt());
}

}  // namespace

bool canManageUsers(int actorLevel) {
    const int level = effectiveLevel(actorLevel);
    return level != kLevelUtilisateur && level != kLevelGestionParametrage;
}

bool canGrant(int actorLevel, int level) {
    if (!canManageUsers(actorLevel) || !isKnownLevel(level))
        return false;
    const int actor = effectiveLevel(actorLevel);
    if (actor == kLevelComptabilite)
        return level == kLevelComptabilite;
    if (level == kLevelComptabilite)
        return actor == kLevelAdministrateur || actor == kLevelDeveloppeur;
    return grantRank(level) <= grantRank(actor);
}

QList<int> grantableLevels(int actorLevel) {
    QList<int> out;
    for (int level : levels())
        if (canGrant(actorLevel, level))
            out << level;
    return out;
}

UserAdmin::UserAdmin(data::Connection& conn, core::MessageService& messages, CurrentUser& current,
                     const core::Clock* clock)
    : conn_(conn), messages_(messages), current_(current), clock_(clock) {}

QList<UserRow> UserAdmin::list() const {
    const data::Dialect& d = conn_.dialect();
    data::Query q =
        conn_.query(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 ORDER BY %7, %1")
                        .arg(d.ident(kEnr), d.ident(kCode), d.ident(kLogin), d.ident(kName),
                             d.ident(kLevel), d.ident(kTable), d.collateFrench(d.ident(kName))));
    QList<UserRow> rows;
    while (q.next()) {
        UserRow r;
        r.enr = q.integer(kEnr);
        r.code = q.text(kCode);
        r.login = q.text(kLogin);
        r.name = q.text(kName);
        r.level = int(q.integer(kLevel));
        r.levelText = levelCaption(r.level);
        rows << r;
    }
    return rows;
}

UserSheet UserAdmin::newUser() const {
    UserSheet s;
    s.creationDate = clock_ ? clock_->today() : QDate::currentDate();
    return s;
}

std::optional<UserSheet> UserAdmin::load(qint64 enr) const {
    const std::optional<data::Record> r = data::Record::load(conn_, usersTable(), enr);
    if (!r)
        return std::nullopt;
    UserSheet s;
    s.enr = enr;
    s.creationDate = r->value(QStringLiteral("UTIL_date_creation")).toDate();
    s.code = r->value(kCode).toString();
    s.login = r->value(kLogin).toString();
    s.name = r->value(kName).toString();
    s.level = r->isNull(kLevel) ? 0 : r->value(kLevel).toInt();
    s.consultation = r->value(QStringLiteral("UTIL_consultation")).toBool();
    s.modulesOnly = r->value(QStringLiteral("UTIL_modules_uniquement")).toBool();
    s.sansFacturation = r->value(QStringLiteral("UTIL_sans_facturation")).toBool();
    s.sansRemboursement = r->value(QStringLiteral("UTIL_sans_remboursement")).toBool();
    s.inactive = r->value(QStringLiteral("UTIL_inactif")).toBool();
    s.hasPassword = !r->value(kPwd).toString().isEmpty();
    return s;
}

std::optional<core::CheckFailure> UserAdmin::check(const UserSheet& sheet) const {
    const data::Dialect& d = conn_.dialect();
    const int actor = current_.level;

    if (!canManageUsers(actor))
        return core::CheckFailure{
            QStringLiteral("Vous n'avez pas les droits pour gérer les utilisateurs."), kCode};
    if (sheet.enr != 0) {
        bool found = false;
        const int stored = storedLevel(conn_, sheet.enr, &found);
        if (found && !canGrant(actor, stored))
            return core::CheckFailure{
                QStringLiteral("Vous ne pouvez pas modifier un utilisateur du groupe « %1 ».")
                    .arg(levelCaption(stored)),
                kCode};
    }

    const QString code = sheet.code.trimmed();
    if (code.isEmpty())
        return core::CheckFailure{QStringLiteral("Le Code utilisateur est obligatoire !"), kCode};
    if (std::optional<core::CheckFailure> refused =
            textRefusal(QStringLiteral("Le Code utilisateur"), kCode, code))
        return refused;
    const QVariant sameCode =
        conn_.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %1 <> ?")
                         .arg(d.ident(kEnr), d.ident(kTable), d.equalsNoCase(d.ident(kCode))),
                     {code, sheet.enr});
    if (sameCode.isValid())
        return core::CheckFailure{QStringLiteral("Le Code utilisateur est déjà utilisé !"), kCode};

    // The login is kept as typed, never cut: the user logs in with what was typed here.
    const QString login = sheet.login.trimmed().toUpper();
    if (login.isEmpty())
        return core::CheckFailure{QStringLiteral("Le Nom de login est obligatoire !"), kLogin};
    if (std::optional<core::CheckFailure> refused =
            textRefusal(QStringLiteral("Le Nom de login"), kLogin, login))
        return refused;
    const QVariant sameLogin =
        conn_.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %1 <> ?")
                         .arg(d.ident(kEnr), d.ident(kTable), d.equalsNoCase(d.ident(kLogin))),
                     {login, sheet.enr});
    if (sameLogin.isValid())
        return core::CheckFailure{QStringLiteral("Le Nom de login est déjà utilisé !"), kLogin};

    const QString name = sheet.name.trimmed();
    if (name.isEmpty())
        return core::CheckFailure{QStringLiteral("Le Nom de l'utilisateur est obligatoire !"),
                                  kName};
    if (std::optional<core::CheckFailure> refused =
            textRefusal(QStringLiteral("Le Nom de l'utilisateur"), kName, name))
        return refused;
    if (sheet.level == 0)
        return core::CheckFailure{QStringLiteral("Le Groupe de l'utilisateur est obligatoire !"),
                                  kLevel};
    if (!canGrant(actor, sheet.level))
        return core::CheckFailure{QStringLiteral("Vous ne pouvez pas attribuer le groupe « %1 ».")
                                      .arg(levelCaption(sheet.level)),
                                  kLevel};
    if (sheet.passwordEdited && sheet.password != sheet.confirmation)
        return core::CheckFailure{
            QStringLiteral("Les mots de passe entrés sont différents !\n"
                           "Entrez le nouveau mot de passe dans les deux zones de texte."),
            kPwd};
    return std::nullopt;
}

std::optional<core::CheckFailure> UserAdmin::save(UserSheet& sheet) {
    if (std::optional<core::CheckFailure> refused = check(sheet)) {
        messages_.timedMsgBox(refused->message, core::MsgKind::Ok, core::MsgAnswer::Ok, kCheckTitle,
                              30);
        return refused;
    }
    try {
        data::Transaction tx = conn_.transaction();
        std::optional<data::Record> loaded;
        if (sheet.enr != 0)
            loaded = data::Record::load(conn_, usersTable(), sheet.enr);
        if (sheet.enr != 0 && !loaded)
            throw data::DbError(QStringLiteral("L'utilisateur n'existe plus."));
        data::Record r = loaded ? *loaded : data::Record(usersTable());

        data::setFieldFromControl(r, kCode, sheet.code);
        data::setFieldFromControl(r, kLogin, sheet.login.trimmed().toUpper());
        data::setFieldFromControl(r, kName, sheet.name);
        r.setValue(kLevel, sheet.level);
        r.setValue(QStringLiteral("UTIL_date_creation"),
                   sheet.creationDate.isValid() ? QVariant(sheet.creationDate) : QVariant());
        r.setValue(QStringLiteral("UTIL_inactif"), sheet.inactive);
        r.setValue(QStringLiteral("UTIL_sans_facturation"), sheet.sansFacturation);
        r.setValue(QStringLiteral("UTIL_sans_remboursement"), sheet.sansRemboursement);
        r.setValue(QStringLiteral("UTIL_consultation"), sheet.consultation);
        r.setValue(QStringLiteral("UTIL_modules_uniquement"), sheet.modulesOnly);

        if (sheet.passwordEdited) {
            r.setValue(kPwd, sheet.password.isEmpty()
                                 ? QVariant()
                                 : QVariant(data::hashPassword(sheet.password)));
        } else {
            // Left as loaded: the stored password stays, a clear one from an older version is
            // replaced by its hash.
            const QString stored = r.value(kPwd).toString();
            if (!stored.isEmpty() && !data::isPasswordHash(stored))
                r.setValue(kPwd, data::hashPassword(stored));
        }
        r.save(conn_);
        tx.commit();
        sheet.enr = r.enr();
    } catch (const data::DbError& e) {
        const core::CheckFailure failed{
            QStringLiteral("Attention !\nLa validation n'a pas été effectuée"), kCode};
        messages_.timedMsgBox(failed.message, core::MsgKind::Ok, core::MsgAnswer::Ok,
                              QStringLiteral("Erreur"), 30);
        return failed;
    }

    if (sheet.enr == current_.enr) {
        current_.name = sheet.name.trimmed();
        current_.sansFacturation = sheet.sansFacturation;
        current_.sansRemboursement = sheet.sansRemboursement;
        current_.consultation = sheet.consultation;
        current_.modulesOnly = sheet.modulesOnly;
    }
    return std::nullopt;
}

UserAdmin::DeleteOutcome UserAdmin::remove(qint64 enr) {
    const data::Dialect& d = conn_.dialect();
    const std::optional<UserSheet> target = load(enr);
    if (!target || enr == current_.enr ||
        target->login.trimmed().compare(current_.login, Qt::CaseInsensitive) == 0)
        return DeleteOutcome::Refused;
    const qint64 users =
        conn_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d.ident(kTable))).toLongLong();
    if (users <= 1)
        return DeleteOutcome::Refused;
    if (!canGrant(current_.level, effectiveLevel(target->level))) {
        messages_.timedMsgBox(QStringLiteral("Vous ne pouvez pas supprimer un utilisateur du "
                                             "groupe « %1 ».")
                                  .arg(levelCaption(target->level)),
                              core::MsgKind::Ok, core::MsgAnswer::Ok, kCheckTitle, 30);
        return DeleteOutcome::Refused;
    }

    // Asked before anything is touched: no transaction stays open while the question waits.
    const core::MsgAnswer answer = messages_.timedMsgBox(
        QStringLiteral("Voulez-vous supprimer l'utilisateur ?"), core::MsgKind::YesNo,
        core::MsgAnswer::No, QStringLiteral("Suppression d'un enregistrement"), 30);
    if (answer != core::MsgAnswer::Yes)
        return DeleteOutcome::Declined;

    data::Transaction tx = conn_.transaction();
    conn_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d.ident(kTable), d.ident(kEnr)),
               {enr});
    tx.commit();
    return DeleteOutcome::Deleted;
}

bool verifyIncomePassword(data::Connection& conn, const QString& storedPassword,
                          const QString& typed) {
    if (storedPassword.isEmpty())
        return true;
    bool legacyClear = false;
    if (!data::verifyPassword(typed, storedPassword, &legacyClear))
        return false;
    if (legacyClear) {
        try {
            const data::Dialect& d = conn.dialect();
            conn.exec(QStringLiteral("UPDATE %1 SET %2 = ?")
                          .arg(d.ident(QStringLiteral("LICENCE")), d.ident(QStringLiteral("PWD"))),
                      {data::hashPassword(typed)});
        } catch (const data::DbError&) {
            // Replaced at the next check or at the next save of the options.
        }
    }
    return true;
}

}  // namespace qm::app
