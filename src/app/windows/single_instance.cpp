#include "app/windows/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace qm::app::windows {

namespace {

// What a later start says; a connection that says nothing (a start only looking whether the place
// is taken) asks for nothing.
const QByteArray kActivate = QByteArrayLiteral("activer\n");
const int kWaitMs = 2000;

QString runtimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("quilmera-%1").arg(::getuid()));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// A program listens on the path and answers.
bool someoneListens(const QString& path) {
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool connected = probe.waitForConnected(kWaitMs);
    probe.abort();
    return connected;
}

}  // namespace

SingleInstance::SingleInstance(const QString& place, QObject* parent) : QObject(parent) {
    const QByteArray hash =
        QCryptographicHash::hash(place.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    path_ = QDir(runtimeFolder())
                .filePath(QStringLiteral("quilmera-%1.sock").arg(QString::fromLatin1(hash)));
}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
}

bool SingleInstance::isListening() const {
    return server_ && server_->isListening();
}

bool SingleInstance::activateRunning() {
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(kActivate);
    const bool sent = socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWaitMs);
    return sent;
}

bool SingleInstance::listen() {
    if (isListening())
        return true;
    if (someoneListens(path_))
        return false;
    // Nobody answers: a file left by a program that crashed goes.
    QLocalServer::removeServer(path_);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path_)) {
        delete server;
        return false;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onIncoming);
    return true;
}

void SingleInstance::onIncoming() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine() && client->bytesAvailable() < kActivate.size())
                return;
            const QByteArray said = client->readAll();
            client->disconnectFromServer();
            if (said.startsWith(kActivate.trimmed()))
                emit activationRequested();
        });
    }
}

}  // namespace qm::app::windows
