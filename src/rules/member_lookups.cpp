#include "rules/member_lookups.h"

#include "rules/states.h"

#include "core/dates.h"
#include "core/text.h"
#include "data/connection.h"
#include "rules/db_support.h"

namespace qm::rules {

namespace {

QString dayKey(const QDate& d) {
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QVariant memberColumn(data::Connection& conn, const QString& member, const char* column) {
    return conn.scalar(
        QStringLiteral("SELECT %1 FROM OD WHERE OD_matricule = ?").arg(QLatin1String(column)),
        {member});
}

QString titleOf(const QVariant& genre) {
    const QString title = titleText(genre);
    return title.isEmpty() ? QStringLiteral(" ") : title;
}

}  // namespace

bool isMemberAdmitted(data::Connection& conn, const QString& member, const QString& date,
                      QString& message) {
    const QDate day = core::readDate(date);
    if (!day.isValid())
        return false;
    data::Query q = conn.query(
        QStringLiteral("SELECT OD_activite_exclus, OD_activite_exclus_date, OD_sortie_date "
                       "FROM OD WHERE OD_matricule = ?"),
        {member});
    if (!q.next())
        return false;
    const QString d = dayKey(day);
    const QDate excludedFrom = q.date(QStringLiteral("OD_activite_exclus_date"));
    if (q.boolean(QStringLiteral("OD_activite_exclus")) && excludedFrom.isValid() &&
        dayKey(excludedFrom) <= d) {
        message = QStringLiteral("L'adhérent est actuellement exclus des activités !");
        return false;
    }
    const QDate left = q.date(QStringLiteral("OD_sortie_date"));
    if (left.isValid() && dayKey(left) <= d) {
        message = QStringLiteral("L'adhérent ne fait plus partie du CE ou du COS !");
        return false;
    }
    return true;
}

bool mailsToProfessionalAddress(data::Connection& conn, const QString& member) {
    if (member.isEmpty())
        return false;
    data::Query q =
        conn.query(QStringLiteral("SELECT OD_contact_email, OD_contact_email2, OD_emailing_societe "
                                  "FROM OD WHERE OD_matricule = ?"),
                   {member});
    if (!q.next() || q.isNull(QStringLiteral("OD_contact_email2")))
        return false;
    return q.text(QStringLiteral("OD_contact_email")).isEmpty() ||
           q.boolean(QStringLiteral("OD_emailing_societe"));
}

bool memberEmail(data::Connection& conn, const QString& member, QString& address) {
    const QVariant v = memberColumn(conn, member, "OD_contact_email");
    if (v.isNull() || !v.isValid() || core::trimSpaces(v.toString()).isEmpty())
        return false;
    address = v.toString();
    return true;
}

QString memberAgency(data::Connection& conn, const QString& member) {
    return memberColumn(conn, member, "OD_agence").toString();
}

bool isMemberExternal(data::Connection& conn, const QString& member) {
    return memberColumn(conn, member, "OD_exterieur").toLongLong() != 0;
}

QString memberBeneficiaryRib(data::Connection& conn, const QString& member) {
    if (member.isEmpty())
        return {};
    return memberColumn(conn, member, "OD_rib_beneficiaire").toString();
}

QString memberDisplayName(data::Connection& conn, const QString& member, bool firstNamesFirst,
                          bool withTitle) {
    if (member.isEmpty())
        return {};
    data::Query q = conn.query(
        QStringLiteral("SELECT OD_nom, OD_prenoms, OD_genre FROM OD WHERE OD_matricule = ?"),
        {member});
    if (!q.next())
        return {};
    const QString nom = q.text(QStringLiteral("OD_nom"));
    const QString prenoms = q.text(QStringLiteral("OD_prenoms"));
    const QString name =
        core::trimSpaces(firstNamesFirst ? prenoms + u' ' + nom : nom + u' ' + prenoms);
    if (!withTitle)
        return name;
    return titleOf(q.value(QStringLiteral("OD_genre"))) + u' ' + name;
}

QString memberStatusCaption(PanelItems& sideBar) {
    static const char* const states[] = {"actifs", "retraités", "extérieurs",
                                         "sortis", "suspendus", "préretraités"};
    for (const char* s : states) {
        const QString key = QString::fromUtf8(s);
        data::FieldSource* item = sideBar.item(key);
        if (item && isItemChecked(*item))
            return QStringLiteral(" [%1]").arg(sideBar.caption(key));
    }
    return {};
}

QString organismeLabel(data::Connection& conn, qint32 key) {
    return conn
        .scalar(QStringLiteral("SELECT ORGANISME_libelle FROM ORGANISMES WHERE Enr = ?"), {key})
        .toString();
}

}  // namespace qm::rules
