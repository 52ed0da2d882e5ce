#include "app/eml_mail_transport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include "app/mail_message.h"

namespace qm::app {

namespace {

QString temporaryMailFolder() {
    const QString folder =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("quilmera-courriels-") + QString::number(::getuid()));
    QDir().mkpath(folder);
    // Messages may hold members' data: the folder is the user's alone.
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

}  // namespace

EmlMailTransport::EmlMailTransport(std::function<QString()> folder, Opener opener)
    : folder_(std::move(folder)), opener_(std::move(opener)) {}

bool EmlMailTransport::openWithDesktop(const QString& path, QString* error) {
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {path}))
        return true;
    if (error)
        *error = QStringLiteral(
                     "Le logiciel de messagerie n'a pas pu être ouvert (xdg-open) pour "
                     "« %1 ».")
                     .arg(path);
    return false;
}

bool EmlMailTransport::send(const core::MailMessage& message, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QString why;
    if (!validateMailMessage(message, &why))
        return fail(why);

    QString folder = folder_ ? folder_().trimmed() : QString();
    if (folder.isEmpty()) {
        folder = temporaryMailFolder();
    } else if (!QDir().mkpath(folder)) {
        return fail(
            QStringLiteral("Le dossier des courriels « %1 » ne peut pas être créé.").arg(folder));
    }

    const QDateTime now = QDateTime::currentDateTime();
    const QString stem =
        QStringLiteral("Courriel ") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(folder).filePath(stem + QStringLiteral(".eml"));
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.eml").arg(stem).arg(n));

    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(buildMimeMessage(message, now, true)) < 0 ||
        !f.commit())
        return fail(QStringLiteral("Le courriel « %1 » ne peut pas être écrit : %2")
                        .arg(path, f.errorString()));
    if (!opener_(path, &why))
        return fail(why);
    lastFile_ = path;
    return true;
}

}  // namespace qm::app
