#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "data/data_target.h"

namespace qm::app {

// Where the program finds its databases: a data folder (or a postgresql:// server URI), the base
// name of the files and their extension, as given on the command line.
struct CommandLine {
    QString dataFolder;   // empty when a server URI is given
    QString postgresUri;  // empty for SQLite files
    QString baseName;
    QString extension;  // with its leading dot, or empty for files without extension

    data::DataTarget target() const;
};

struct CommandLineDefaults {
    QString dataFolder;  // empty: defaultDataFolder()
    QString baseName = QStringLiteral("Quilmera");
    QString extension = QStringLiteral(".sqlite");
};

// The per-user data folder of the desktop (XDG data home).
QString defaultDataFolder();

// The values of a command line: split at commas and trimmed. A server URI is one value even when
// its host list holds commas: its commas count as separators only after the host part (the first
// "/", "?" or "#" after "://"); a comma inside its path or query must be written %2C.
QStringList splitCommandLine(const QString& line);

// Data folder, base name and extension from the program's arguments (without the program name).
// The arguments are joined with spaces into one line, as the command line always was read, so
// "a, b, c" and "a,b,c" mean the same; a fourth value and any after it are ignored. Empty values
// take the defaults; "~" as extension means files without extension; a folder starting with "~/"
// is under the home folder.
CommandLine parseCommandLine(const QStringList& arguments,
                             const CommandLineDefaults& defaults = {});

// The settings files the program reads.
struct SettingsFiles {
    QString userSettings;  // the users' own values
    QString installation;  // the service password's
};

// A data folder may hold its own settings files, "utilisateurs.ini" and "installation.ini" (the
// demonstration folder does). Chosen in this order: the environment's QUILMERA_USER_SETTINGS and
// QUILMERA_INSTALLATION; then the folder's own file when it holds one; then the defaults. The
// default installation file, where it exists, is never replaced by a folder's: it is the
// administrator's, and writing in a data folder must not set the service password.
SettingsFiles settingsFilesFor(
    const data::DataTarget& target, const SettingsFiles& defaults,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

}  // namespace qm::app
