#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using qm::app::CommandLine;
using qm::app::CommandLineDefaults;
using qm::app::parseCommandLine;

namespace {

struct Case {
    const char* name;
    QStringList arguments;
    QString folder;
    QString uri;
    QString base;
    QString extension;
};

CommandLineDefaults defaults() {
    CommandLineDefaults d;
    d.dataFolder = QStringLiteral("/var/lib/quilmera");
    return d;
}

}  // namespace

TEST(CommandLine, SplitsTrimsAndDefaults) {
    const QString home = QDir::homePath();
    const QList<Case> cases = {
        {"nothing", {}, "/var/lib/quilmera", "", "Quilmera", ".sqlite"},
        {"folder only", {"/srv/ce"}, "/srv/ce", "", "Quilmera", ".sqlite"},
        {"three values padded with spaces",
         {" /srv/ce ,  Comite  , .db "},
         "/srv/ce",
         "",
         "Comite",
         ".db"},
        {"values as separate arguments",
         {"/srv/ce,", "Comite,", ".db"},
         "/srv/ce",
         "",
         "Comite",
         ".db"},
        {"tilde: no extension", {"/srv/ce,Comite,~"}, "/srv/ce", "", "Comite", ""},
        {"two commas only", {",,"}, "/var/lib/quilmera", "", "Quilmera", ".sqlite"},
        {"fourth value ignored", {"/srv/ce,B,.db,extra,more"}, "/srv/ce", "", "B", ".db"},
        {"extension without dot", {"/srv/ce,B,db"}, "/srv/ce", "", "B", ".db"},
        {"folder with spaces",
         {"/home/me/Mes", "données,B"},
         "/home/me/Mes données",
         "",
         "B",
         ".sqlite"},
        {"home folder", {"~/ce,B"}, home + "/ce", "", "B", ".sqlite"},
        {"edition base name",
         {"/srv/ce,Quilmera Nardel"},
         "/srv/ce",
         "",
         "Quilmera Nardel",
         ".sqlite"},
        {"server URI",
         {"postgresql://db.local/qm,Comite"},
         "",
         "postgresql://db.local/qm",
         "Comite",
         ".sqlite"},
        {"URI host list keeps its commas",
         {"postgresql://h1:5432,h2:5433/qm?target_session_attrs=any, Comite, ~"},
         "",
         "postgresql://h1:5432,h2:5433/qm?target_session_attrs=any",
         "Comite",
         ""},
        {"URI alone with a host list",
         {"postgres://h1,h2/qm"},
         "",
         "postgres://h1,h2/qm",
         "Quilmera",
         ".sqlite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine cl = parseCommandLine(c.arguments, defaults());
        EXPECT_EQ(cl.dataFolder, c.folder);
        EXPECT_EQ(cl.postgresUri, c.uri);
        EXPECT_EQ(cl.baseName, c.base);
        EXPECT_EQ(cl.extension, c.extension);
    }
}

TEST(CommandLine, TargetNamesTheDatabaseFiles) {
    const CommandLine none = parseCommandLine({"/srv/ce,Comite,~"}, defaults());
    EXPECT_EQ(none.target().gestionPath(), QStringLiteral("/srv/ce/Comite Gestion"));
    EXPECT_EQ(none.target().comptaPath(), QStringLiteral("/srv/ce/Comite Compta"));

    const CommandLine server = parseCommandLine({"postgresql://h1,h2/qm,Comite"}, defaults());
    EXPECT_TRUE(server.target().isPostgres());
    EXPECT_EQ(server.target().postgresUri, QStringLiteral("postgresql://h1,h2/qm"));
}

TEST(CommandLine, DefaultFolderIsTheDesktopDataFolder) {
    const CommandLine cl = parseCommandLine({});
    EXPECT_FALSE(cl.dataFolder.isEmpty());
    EXPECT_TRUE(QDir::isAbsolutePath(cl.dataFolder));
}

// Which settings files a start on a data folder reads.
TEST(CommandLine, DataFolderOwnSettingsFilesAreUsedWhenItHoldsThem) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath(QStringLiteral("demo"));
    root.mkpath(QStringLiteral("vide"));
    root.mkpath(QStringLiteral("etc"));
    for (const char* name : {"demo/utilisateurs.ini", "demo/installation.ini", "etc/admin.ini"}) {
        QFile f(root.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString demo = root.filePath(QStringLiteral("demo"));
    const QString empty = root.filePath(QStringLiteral("vide"));
    const QString desktopUsers = root.filePath(QStringLiteral("config/utilisateurs.ini"));
    const QString adminFile = root.filePath(QStringLiteral("etc/admin.ini"));
    const QString noAdminFile = root.filePath(QStringLiteral("etc/absent.ini"));

    const struct {
        const char* name;
        QString folder;
        QString installationDefault;
        QString environmentUsers;
        QString users;
        QString installation;
    } cases[] = {
        {"folder files",
         demo,
         noAdminFile,
         {},
         demo + "/utilisateurs.ini",
         demo + "/installation.ini"},
        {"folder without files", empty, noAdminFile, {}, desktopUsers, noAdminFile},
        {"the administrator's file wins",
         demo,
         adminFile,
         {},
         demo + "/utilisateurs.ini",
         adminFile},
        {"the environment wins", demo, noAdminFile, root.filePath("autre.ini"),
         root.filePath("autre.ini"), demo + "/installation.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env;
        if (!c.environmentUsers.isEmpty())
            env.insert(QStringLiteral("QUILMERA_USER_SETTINGS"), c.environmentUsers);
        const qm::app::SettingsFiles files = qm::app::settingsFilesFor(
            parseCommandLine({c.folder}).target(), {desktopUsers, c.installationDefault}, env);
        EXPECT_EQ(files.userSettings.toStdString(), c.users.toStdString());
        EXPECT_EQ(files.installation.toStdString(), c.installation.toStdString());
    }
    // A server has no folder of its own.
    const qm::app::SettingsFiles server = qm::app::settingsFilesFor(
        parseCommandLine({QStringLiteral("postgresql://serveur/quilmera")}).target(),
        {desktopUsers, noAdminFile}, QProcessEnvironment());
    EXPECT_EQ(server.userSettings, desktopUsers);
    EXPECT_EQ(server.installation, noAdminFile);
}
