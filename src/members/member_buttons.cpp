#include "members/member_buttons.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "data/connection.h"
#include "members/iban.h"
#include "rules/bank_details.h"
#include "rules/mandates.h"

namespace qm::members {

std::optional<ButtonResult> nextMemberNumber(data::Connection& conn, int length) {
    data::Query q = conn.query(QStringLiteral("SELECT OD_matricule FROM OD"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool any = false;
    qint64 highest = -1;
    while (q.next()) {
        any = true;
        const QString n = q.value(0).toString().trimmed();
        if (n.size() <= 18 && digits.match(n).hasMatch())
            highest = std::max(highest, n.toLongLong());
    }
    if (!any)
        return std::nullopt;
    const QString next = QString::number(highest + 1);
    if (length > 0 && next.size() > length)
        return ButtonResult{{},
                            QStringLiteral("Il n'y a plus de référence libre sur %1 chiffres : "
                                           "la plus haute est atteinte.")
                                .arg(length)};
    return ButtonResult{length > 0 ? next.rightJustified(length, QLatin1Char('0')) : next, {}};
}

ButtonResult ibanButton(const QString& bank, const QString& branch, const QString& account,
                        const QString& key) {
    const QString iban = ibanFromRib(bank, branch, account, key);
    if (iban.isEmpty())
        return {{}, QString::fromUtf16(kWrongRibKey)};
    return {rules::formatIban(iban), {}};
}

QString accountHolder(const QString& title, const QString& name, const QString& firstNames) {
    return (title == QStringLiteral("Madame") ? QStringLiteral("MME") : QStringLiteral("M.")) +
           QLatin1Char(' ') + name.toUpper() + QLatin1Char(' ') + firstNames.toUpper();
}

ButtonResult photoName(const QString& photoFolder, const QString& chosenPath) {
    if (photoFolder.trimmed().isEmpty())
        return {{}, QStringLiteral("Aucun dossier des photos n'est défini dans les paramètres.")};
    const QString folder = QDir::cleanPath(QFileInfo(photoFolder).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(chosenPath).absoluteFilePath());
    if (!file.startsWith(folder + QLatin1Char('/')))
        return {{},
                QStringLiteral("La photo doit être choisie dans le dossier des photos : %1")
                    .arg(photoFolder)};
    return {file.mid(folder.size() + 1), {}};
}

QString photoPath(const QString& photoFolder, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty() || photoFolder.trimmed().isEmpty())
        return {};
    const QString path = QDir(photoFolder).filePath(n);
    return QFileInfo::exists(path) ? path : QString();
}

QString drawMandateReference(data::Connection& conn, const core::Clock& clock) {
    QString reference;
    do {
        reference = rules::newMandateReference(clock);
    } while (!rules::isMandateReferenceFree(conn, reference));
    return reference;
}

}  // namespace qm::members
