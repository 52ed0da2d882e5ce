// quilmera-admin: what an administrator deploying the program needs — create a new database
// pair, upgrade an existing one, verify one.
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <optional>

#include "data/connection.h"
#include "data/db_error.h"
#include "data/instance_lock.h"
#include "data/maintenance/database_files.h"
#include "data/maintenance/upgrade_texts.h"
#include "data/report_layout_file.h"
#include "data/schema/create_database.h"
#include "data/schema/upgrade.h"
#include "data/service_password.h"

using namespace qm::data;

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

int usage() {
    err() << "Usage : quilmera-admin create|upgrade|verify <dossier des données | postgresql://…> "
             "[nom de base] [extension]\n"
             "  create : --password-stdin (lit le mot de passe de l'administrateur sur l'entrée "
             "standard), --organisation NOM, --sans-compta\n"
             "  Sur un serveur, la base et son rôle existent déjà ; le mot de passe du rôle est "
             "dans ~/.pgpass, jamais dans l'adresse.\n"
             "       quilmera-admin set-service-password [fichier d'installation] "
             "[--password-stdin]\n"
             "  enregistre l'empreinte du mot de passe de service (par défaut dans "
             "/etc/quilmera/installation.ini).\n";
    err().flush();
    return 2;
}

// The administrator's session, as other workstations see it on a server.
Identity adminIdentity() {
    const QString login = qEnvironmentVariable("USER", QStringLiteral("admin"));
    return {QStringLiteral("admin-") + login, QSysInfo::machineHostName()};
}

std::unique_ptr<Connection> openTarget(const DataTarget& target) {
    Connection::Options options;
    options.identity = adminIdentity();
    return Connection::open(target, options);
}

QString describe(const DataTarget& target, bool withCompta) {
    if (target.isPostgres()) {
        PostgresAddress address;
        PostgresAddress::parse(target.postgresUri, &address);
        return address.uri() + (withCompta ? QStringLiteral(" (schémas gestion et compta)")
                                           : QStringLiteral(" (schéma gestion)"));
    }
    return target.gestionPath() +
           (withCompta ? QStringLiteral(" et ") + target.comptaPath() : QString());
}

QString readPassword(bool fromStdin, const char* prompt = "Mot de passe de l'administrateur : ") {
    std::string line;
    if (fromStdin || !isatty(STDIN_FILENO)) {
        std::getline(std::cin, line);
        return QString::fromStdString(line);
    }
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    auto ask = [&](const char* prompt) {
        std::cerr << prompt << std::flush;
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        std::string value;
        std::getline(std::cin, value);
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::cerr << "\n";
        return value;
    };
    for (;;) {
        const std::string first = ask(prompt);
        const std::string second = ask("Confirmez le mot de passe : ");
        if (first == second)
            return QString::fromStdString(first);
        std::cerr << "Les deux saisies diffèrent.\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool passwordStdin = false;
    bool withCompta = true;
    QString organisation;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--password-stdin"))
            passwordStdin = true;
        else if (a == QLatin1String("--sans-compta"))
            withCompta = false;
        else if (a == QLatin1String("--organisation") && i + 1 < args.size())
            organisation = args[++i];
        else if (a.startsWith(QLatin1String("--")))
            return usage();
        else
            positional << a;
    }
    if (positional.value(0) == QLatin1String("set-service-password") && positional.size() <= 2) {
        // The password that guards working without accounting belongs to the installation.
        const QString file = positional.value(1, defaultInstallationFile());
        QString why;
        if (!setServicePassword(file, readPassword(passwordStdin, "Mot de passe de service : "),
                                &why)) {
            err() << why << "\n";
            return 1;
        }
        out() << "Le mot de passe de service est enregistré dans " << file << "\n";
        return 0;
    }
    if (positional.size() < 2 || positional.size() > 4)
        return usage();
    const QString command = positional[0];
    const DataTarget target =
        DataTarget::from(positional[1], positional.value(2), positional.value(3));

    try {
        if (command == QLatin1String("create")) {
            CreateOptions options;
            options.withCompta = withCompta;
            if (!organisation.isEmpty())
                options.organisation = organisation;
            options.adminPassword = readPassword(passwordStdin);
            options.identity = adminIdentity();
            auto conn = createDatabase(target, options);
            out() << "Bases créées : " << describe(target, withCompta) << "\n";
            // The report layouts that the cheque letters print with live beside the files.
            if (!target.isPostgres()) {
                QString why;
                if (!writeDefaultReportLayout(target.folder, &why)) {
                    err() << why << "\n";
                    return 1;
                }
                out() << "Mises en page des états : " << reportLayoutPath(target.folder) << "\n";
            }
            return 0;
        }
        if (command == QLatin1String("upgrade")) {
            // On SQLite no program may have the files open meanwhile (the server checks its
            // sessions itself).
            std::optional<InstanceLock> instances;
            if (!target.isPostgres()) {
                // A folder that refuses writing is said as such, not as a lock held.
                if (QFileInfo(target.folder).isDir())
                    if (const QString why = folderWriteProblem(target.folder); !why.isEmpty())
                        throw DbError(why);
                instances.emplace(InstanceLock::pathFor(target));
                QString why;
                if (!instances->acquireShared(&why) || !instances->tryExclusive()) {
                    err() << "La mise à niveau demande l'accès exclusif aux données : fermez "
                             "Quilmera sur ce dossier, puis recommencez."
                          << (why.isEmpty() ? QString() : QStringLiteral("\n") + why) << "\n";
                    return 1;
                }
            }
            auto conn = openTarget(target);
            const QList<UpgradeStep> steps = upgradeDatabase(*conn);
            for (const UpgradeStep& s : steps) out() << s.description() << "\n";
            out() << kDatabasesTitle << " : " << kUpgradeDone << " (" << steps.size()
                  << " opérations)\n";
            return 0;
        }
        if (command == QLatin1String("verify")) {
            auto conn = openTarget(target);
            QStringList problems;
            const bool ok = verifyDatabase(*conn, &problems);
            for (const QString& p : problems) out() << p << "\n";
            if (!conn->collationNote().isEmpty())
                out() << "Remarque : " << conn->collationNote() << "\n";
            out() << (ok ? "La base de données est complète.\n"
                         : "La base de données n'est pas complète.\n");
            return ok ? 0 : 1;
        }
    } catch (const DbError& e) {
        err() << e.message() << "\n";
        if (!e.detail().isEmpty())
            err() << e.detail() << "\n";
        return 1;
    }
    return usage();
}
