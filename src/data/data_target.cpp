#include "data/data_target.h"

#include <QDir>

namespace qm::data {

DataTarget DataTarget::from(const QString& folderOrUri, const QString& baseName,
                            const QString& extension) {
    DataTarget t;
    const QString value = folderOrUri.trimmed();
    if (value.startsWith(QLatin1String("postgresql://")) ||
        value.startsWith(QLatin1String("postgres://"))) {
        t.postgresUri = value;
    } else {
        t.folder = QDir::cleanPath(value.isEmpty() ? QDir::currentPath() : value);
    }
    if (!baseName.trimmed().isEmpty())
        t.baseName = baseName.trimmed();
    const QString ext = extension.trimmed();
    if (ext == QLatin1String("~"))
        t.extension.clear();
    else if (!ext.isEmpty())
        t.extension = ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext;
    return t;
}

QString DataTarget::gestionPath() const {
    return QDir(folder).filePath(baseName + QStringLiteral(" Gestion") + extension);
}

QString DataTarget::comptaPath() const {
    return QDir(folder).filePath(baseName + QStringLiteral(" Compta") + extension);
}

QString DataTarget::lockPath() const {
    return QDir(folder).filePath(baseName + QStringLiteral(" Verrous.lock"));
}

}  // namespace qm::data
