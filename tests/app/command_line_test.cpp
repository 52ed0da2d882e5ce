#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QDir>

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
