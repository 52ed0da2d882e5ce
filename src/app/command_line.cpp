#include "app/command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qm::app {

namespace {

bool isServerUri(const QString& value) {
    return value.startsWith(QLatin1String("postgresql://")) ||
           value.startsWith(QLatin1String("postgres://"));
}

}  // namespace

data::DataTarget CommandLine::target() const {
    data::DataTarget t =
        data::DataTarget::from(postgresUri.isEmpty() ? dataFolder : postgresUri, baseName);
    // DataTarget keeps its default for an empty extension; here empty means "none".
    t.extension = extension;
    return t;
}

QString defaultDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QStringList splitCommandLine(const QString& line) {
    const QString text = line.trimmed();
    if (text.isEmpty())
        return {};
    QStringList values;
    QString rest = text;
    if (isServerUri(text)) {
        const int authority = text.indexOf(QLatin1String("://")) + 3;
        int hostEnd = -1;
        for (int i = authority; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#')) {
                hostEnd = i;
                break;
            }
        }
        // Without a path the host list cannot be told from the next value: the first comma ends it.
        const int comma = text.indexOf(QLatin1Char(','), hostEnd < 0 ? authority : hostEnd);
        if (comma < 0)
            return {text};
        values << text.left(comma).trimmed();
        rest = text.mid(comma + 1);
        for (const QString& piece : rest.split(QLatin1Char(','))) values << piece.trimmed();
        return values;
    }
    for (const QString& piece : rest.split(QLatin1Char(','))) values << piece.trimmed();
    return values;
}

CommandLine parseCommandLine(const QStringList& arguments, const CommandLineDefaults& defaults) {
    const QStringList values = splitCommandLine(arguments.join(QLatin1Char(' ')));
    const auto valueAt = [&values](int i) { return i < values.size() ? values.at(i) : QString(); };

    CommandLine c;
    QString place = valueAt(0);
    if (isServerUri(place)) {
        c.postgresUri = place;
    } else {
        if (place.isEmpty())
            place = defaults.dataFolder.isEmpty() ? defaultDataFolder() : defaults.dataFolder;
        if (place == QLatin1String("~"))
            place = QDir::homePath();
        else if (place.startsWith(QLatin1String("~/")))
            place = QDir::homePath() + place.mid(1);
        c.dataFolder = QDir::cleanPath(place);
    }

    c.baseName = valueAt(1);
    if (c.baseName.isEmpty())
        c.baseName = defaults.baseName;

    const QString ext = valueAt(2);
    if (ext == QLatin1String("~"))
        c.extension.clear();
    else if (ext.isEmpty())
        c.extension = defaults.extension;
    else
        c.extension = ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext;
    return c;
}

SettingsFiles settingsFilesFor(const data::DataTarget& target, const SettingsFiles& defaults,
                               const QProcessEnvironment& environment) {
    const auto folderFile = [&target](const char* name) {
        if (target.isPostgres() || target.folder.isEmpty())
            return QString();
        const QString file = QDir(target.folder).filePath(QString::fromUtf8(name));
        return QFileInfo(file).isFile() ? file : QString();
    };
    const auto fromEnvironment = [&environment](const char* variable) {
        return environment.value(QString::fromUtf8(variable)).trimmed();
    };

    SettingsFiles files;
    files.userSettings = fromEnvironment("QUILMERA_USER_SETTINGS");
    if (files.userSettings.isEmpty())
        files.userSettings = folderFile("utilisateurs.ini");
    if (files.userSettings.isEmpty())
        files.userSettings = defaults.userSettings;

    files.installation = fromEnvironment("QUILMERA_INSTALLATION");
    if (files.installation.isEmpty() && !QFileInfo::exists(defaults.installation))
        files.installation = folderFile("installation.ini");
    if (files.installation.isEmpty())
        files.installation = defaults.installation;
    return files;
}

}  // namespace qm::app
