#include "data/data_target.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace qm::data {

namespace {

QString decode(const QString& text) {
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString encode(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

bool PostgresAddress::parse(const QString& uri, PostgresAddress* address) {
    PostgresAddress a;
    QString rest = uri.trimmed();
    for (const QLatin1String scheme :
         {QLatin1String("postgresql://"), QLatin1String("postgres://")})
        if (rest.startsWith(scheme)) {
            rest = rest.mid(scheme.size());
            break;
        }
    if (rest.size() == uri.trimmed().size())
        return false;

    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    const QString query = question < 0 ? QString() : rest.mid(question + 1);
    if (question >= 0)
        rest.truncate(question);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    QString authority = slash < 0 ? rest : rest.left(slash);
    a.database = slash < 0 ? QString() : decode(rest.mid(slash + 1));

    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
        a.hasPassword = colon >= 0;
        a.user = decode(colon < 0 ? userInfo : userInfo.left(colon));
    }

    // Each host may carry its port; IPv6 addresses stand in brackets.
    static const QRegularExpression hostPort(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[^:\\[\\]]*)(?::(\\d*))?$"));
    QStringList hosts, ports;
    bool anyHost = false, anyPort = false;
    if (!authority.isEmpty()) {
        for (const QString& part : authority.split(QLatin1Char(','))) {
            const QRegularExpressionMatch m = hostPort.match(part);
            if (!m.hasMatch())
                return false;
            QString host = decode(m.captured(1));
            if (host.startsWith(QLatin1Char('[')))
                host = host.mid(1, host.size() - 2);
            hosts << host;
            ports << m.captured(2);
            anyHost = anyHost || !host.isEmpty();
            anyPort = anyPort || !m.captured(2).isEmpty();
        }
    }
    if (anyHost)
        a.hosts = hosts.join(QLatin1Char(','));
    if (anyPort)
        a.ports = ports.join(QLatin1Char(','));

    static const QRegularExpression keyword(QStringLiteral("^[a-z_]+$"));
    if (!query.isEmpty()) {
        for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            if (eq <= 0)
                return false;
            const QString key = decode(pair.left(eq));
            if (!keyword.match(key).hasMatch())
                return false;
            if (key == QLatin1String("password"))
                a.hasPassword = true;
            a.parameters.append({key, decode(pair.mid(eq + 1))});
        }
    }
    if (address)
        *address = a;
    return true;
}

QString PostgresAddress::uri() const {
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += encode(user) + QLatin1Char('@');
    const QStringList hostList = hosts.split(QLatin1Char(','));
    const QStringList portList = ports.split(QLatin1Char(','));
    QStringList parts;
    for (qsizetype i = 0; i < std::max(hostList.size(), portList.size()); ++i) {
        QString host = hostList.value(i);
        if (host.contains(QLatin1Char(':')))
            host = QLatin1Char('[') + host + QLatin1Char(']');
        const QString port = portList.size() == 1 ? portList.value(0) : portList.value(i);
        parts << (port.isEmpty() ? host : host + QLatin1Char(':') + port);
    }
    text += parts.join(QLatin1Char(','));
    if (!database.isEmpty())
        text += QLatin1Char('/') + encode(database);
    QStringList query;
    for (const auto& [key, value] : parameters)
        if (key != QLatin1String("password"))
            query << key + QLatin1Char('=') + encode(value);
    if (!query.isEmpty())
        text += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return text;
}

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

DataTarget DataTarget::withPostgresDatabase(const QString& database) const {
    PostgresAddress address;
    PostgresAddress::parse(postgresUri, &address);
    address.database = database;
    DataTarget t = *this;
    t.postgresUri = address.uri();
    return t;
}

}  // namespace qm::data
