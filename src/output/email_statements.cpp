#include "output/email_statements.h"

#include "data/connection.h"
#include "data/field_io.h"

namespace qm::output {

QString defaultStatementBody() {
    return QStringLiteral(
        "Le Comité d'entreprise vous prie de bien vouloir prendre connaissance du décompte "
        "ci-joint.\r\n\r\nRestant à votre disposition pour tout complément "
        "d'information.\r\n\r\nCordialement,\r\nLe Comité d'entreprise");
}

QString statementBody(data::Connection& conn, const QString& kind, bool cesuSheet) {
    QString column;
    if (kind == QLatin1String("F"))
        column = cesuSheet ? QStringLiteral("CESU_body") : QStringLiteral("ACD_body");
    else if (kind == QLatin1String("R"))
        column = QStringLiteral("REMBT_body");
    else
        column = QStringLiteral("BA_body");
    const QString body = data::readSettingColumn(conn, QStringLiteral("LICENCE"), column, {});
    return body.isEmpty() ? defaultStatementBody() : body;
}

int countStatementRecipients(data::Connection& conn, const std::vector<qint64>& selectedKeys) {
    int count = 0;
    for (qint64 key : selectedKeys) {
        if (key == 0)
            continue;
        data::Query q = conn.query(
            QStringLiteral("SELECT OD.OD_contact_email FROM ACTIVITES "
                           "LEFT JOIN OD ON ACTIVITES.ACTIVITE_matricule = OD.OD_matricule "
                           "WHERE ACTIVITES.Enr = ? AND OD.OD_contact_email IS NOT NULL "
                           "AND OD.OD_contact_email <> ?"),
            {key, QStringLiteral("")});
        if (q.next())
            ++count;
    }
    return count;
}

QString emailFormCaption(int recipients) {
    if (recipients == 1)
        return QStringLiteral("Un Courriel à envoyer");
    return QStringLiteral("%1 Courriels à envoyer").arg(recipients);
}

bool emailStatements(data::Connection& conn, const std::vector<qint64>& selectedKeys,
                     const QString& kind, bool cesuSheet, bool smtpChannel, EmailFormHost& host,
                     const SendStatements& onSendEmail) {
    if (selectedKeys.empty())
        return false;
    const int recipients = countStatementRecipients(conn, selectedKeys);
    if (recipients == 0)
        return false;
    EmailForm form(smtpChannel);
    form.caption = emailFormCaption(recipients);
    form.text = statementBody(conn, kind, cesuSheet);
    host.showModal(form);
    if (!form.accepted())
        return false;
    if (onSendEmail)
        onSendEmail(form.text, form.options());
    return true;
}

}  // namespace qm::output
