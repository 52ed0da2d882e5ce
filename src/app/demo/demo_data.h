#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace qm::app::demo {

// One user of the demo data: one per level, all with the password kDemoPassword.
struct DemoUser {
    QString code;
    QString login;
    QString name;
    int level = 1;
};

inline const QString kDemoPassword = QStringLiteral("demo");
inline const QString kDemoServicePassword = QStringLiteral("guichets");
inline const QString kDemoOrganisation = QStringLiteral("CSE de démonstration");

// Levels 1, 2, 3, 4, 10 and 15, in that order; the level-3 user is the database's first
// administrator (ADMIN).
const QList<DemoUser>& demoUsers();

// Files the demo folder holds beside its databases: the installation file that keeps the service
// password, the per-user settings of the demo users and a note that lists the users.
QString demoInstallationFile(const QString& folder);
QString demoUserSettingsFile(const QString& folder);
QString demoNoteFile(const QString& folder);

struct DemoResult {
    bool ok = false;
    // False when the folder already held a Gestion database, which is then left as it was.
    bool created = false;
    QString message;
};

// Makes the demo data folder: creates the folder when missing, the two databases through the
// schema creation, then the organisation, the demo users, members with their families and
// incomes, reference years, ticketing products and seasons, payment modes, the accounting year,
// the service password and the notes. Dates follow `today`, so that the demo year is the current
// one. A failure removes the databases it made.
DemoResult buildDemoData(const QString& folder, const QDate& today = QDate::currentDate());

}  // namespace qm::app::demo
