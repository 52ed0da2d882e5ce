#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "app/current_user.h"
#include "core/check_failure.h"

namespace qm::core {
class Clock;
class MessageService;
}  // namespace qm::core

namespace qm::data {
class Connection;
}

namespace qm::app {

// Granting order 1 < 2 < 10 < 3 < 4: a user gives and manages only the levels at or below their
// own place. Level 15 ("Comptabilité") stands apart: an accounting user manages accounting users
// only, and only the administrators (3 and 4) create them. Levels 1 and 10 manage nobody (the
// users window is not theirs).
bool canManageUsers(int actorLevel);
bool canGrant(int actorLevel, int level);
// The levels the actor may give, in the order of the level list.
QList<int> grantableLevels(int actorLevel);

struct UserRow {
    qint64 enr = 0;
    QString code;
    QString login;
    QString name;
    int level = 0;
    QString levelText;
};

// One user as the user sheet edits it.
struct UserSheet {
    qint64 enr = 0;  // 0: a new user
    QDate creationDate;
    QString code;
    QString login;
    QString name;
    int level = 0;  // 0: not chosen
    // The two password items. The stored password is never shown: while passwordEdited is false
    // the stored password stays. Edited, both empty means no password.
    bool passwordEdited = false;
    bool hasPassword = false;  // as loaded: a password is stored
    QString password;
    QString confirmation;
    bool consultation = false;
    bool modulesOnly = false;
    bool sansFacturation = false;
    bool sansRemboursement = false;
    bool inactive = false;
};

inline const QString kCheckTitle = QStringLiteral("Contrôle de la saisie");

// The users list and sheet ("Gestionnaire des utilisateurs") on behalf of the logged-in user.
class UserAdmin {
public:
    UserAdmin(data::Connection& conn, core::MessageService& messages, CurrentUser& current,
              const core::Clock* clock = nullptr);

    core::MessageService& messages() const { return messages_; }

    // Every user, by name.
    QList<UserRow> list() const;
    UserSheet newUser() const;
    std::optional<UserSheet> load(qint64 enr) const;

    // The checks of the sheet, in order; the first failure. A code, login or name longer than its
    // column or holding a NUL character is refused, never cut.
    std::optional<core::CheckFailure> check(const UserSheet& sheet) const;
    // Checks, then saves in one short transaction. A failed check or save is shown (30 s) and
    // returned; nothing when saved. Saving the logged-in user's own sheet also updates the run's
    // restrictions; any other user's sheet leaves them alone.
    std::optional<core::CheckFailure> save(UserSheet& sheet);

    enum class DeleteOutcome { Deleted, Declined, Refused };
    // The logged-in user's own row, the last user and a user the actor may not manage are
    // refused. Otherwise asks first (No by default) and deletes on Yes.
    DeleteOutcome remove(qint64 enr);

private:
    data::Connection& conn_;
    core::MessageService& messages_;
    CurrentUser& current_;
    const core::Clock* clock_;
};

// The income-data password (setting PWD): true when none is set or the typed one verifies. A
// password kept in the clear by an older version is replaced by its hash.
bool verifyIncomePassword(data::Connection& conn, const QString& storedPassword,
                          const QString& typed);

}  // namespace qm::app
