#include "rules/settings_reads.h"

#include <QFileInfo>
#include <cmath>

#include "core/services/user_settings.h"
#include "core/text.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/record.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/db_support.h"

namespace qm::rules {

namespace {

const QString kActivites = QStringLiteral("Activités");
const QString kErgonomie = QStringLiteral("Personnalisation/Ergonomie");

QVariant userColumn(data::Connection& conn, const char* column, const QString& login) {
    return conn.scalar(
        QStringLiteral("SELECT %1 FROM UTILISATEURS WHERE %2")
            .arg(QLatin1String(column), conn.dialect().equalsNoCase(QStringLiteral("UTIL_login"))),
        {login});
}

// The first row's value of a one-row settings table, typed by the catalogue.
QVariant settingValue(data::Connection& conn, const QString& table, const QString& column) {
    const data::ColumnDef& def = catalogueColumn(table, column);
    const QVariant stored =
        conn.scalar(QStringLiteral("SELECT %1 FROM %2").arg(def.name, catalogueTable(table).name));
    if (!stored.isValid() || stored.isNull())
        return {};
    return data::valueFromStorage(def, stored);
}

int hexDigit(QChar c) {
    const char16_t u = c.toLower().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

bool flagOf(const QVariant& v) {
    return v.isValid() && v.toBool();
}

}  // namespace

LicenceSettings loadLicenceSettings(data::Connection& conn) {
    LicenceSettings s;
    data::Query q = conn.query(QStringLiteral(
        "SELECT LICENCE_nom, LICENCE_adresse, LICENCE_cp, LICENCE_commune, LICENCE_telephone, "
        "LICENCE_fax, LICENCE_email, LICENCE_agrement, LOGO_portrait, LOGO_paysage, "
        "ELIGIBILITE_vba, ACD_ELIGIBILITE_vba, BILLETTERIE2_ELIGIBILITE_vba, "
        "VOYAGES_ELIGIBILITE_vba, ELIGIBILITE_vba2, ECHEANCE_nombre FROM LICENCE"));
    if (!q.next())
        return s;
    auto t = [&q](const char* c) { return q.text(QLatin1String(c)); };
    s.nom = t("LICENCE_nom");
    s.adresse = t("LICENCE_adresse");
    s.cp = t("LICENCE_cp");
    s.commune = t("LICENCE_commune");
    s.telephone = t("LICENCE_telephone");
    s.fax = t("LICENCE_fax");
    s.email = t("LICENCE_email");
    s.agrement = t("LICENCE_agrement");
    s.logoPortrait = t("LOGO_portrait");
    s.logoPaysage = t("LOGO_paysage");
    s.eligibiliteVba = t("ELIGIBILITE_vba");
    s.acdEligibiliteVba = t("ACD_ELIGIBILITE_vba");
    s.billetterie2EligibiliteVba = t("BILLETTERIE2_ELIGIBILITE_vba");
    s.voyagesEligibiliteVba = t("VOYAGES_ELIGIBILITE_vba");
    s.eligibiliteVba2 = q.boolean(QStringLiteral("ELIGIBILITE_vba2"));
    const int instalments = int(q.integer(QStringLiteral("ECHEANCE_nombre")));
    s.echeanceNombre = instalments > 0 ? instalments : 12;
    return s;
}

QString currentUserName(data::Connection* conn, const QString& login) {
    if (!conn || login.isEmpty())
        return {};
    return userColumn(*conn, "UTIL_nom", login).toString();
}

bool isModulesOnlyUser(data::Connection* conn, const QString& login) {
    if (!conn)
        return false;
    try {
        return userColumn(*conn, "UTIL_modules_uniquement", login).toLongLong() != 0;
    } catch (const data::DbError&) {
        return true;
    }
}

bool isAccountingOnlyUser(data::Connection* conn, const QString& login) {
    if (!conn)
        return false;
    const QVariant level = userColumn(*conn, "UTIL_groupe", login);
    return !level.isNull() && level.isValid() && level.toLongLong() == 15;
}

bool getOptionFlag(data::Connection& conn, const QString& column) {
    return flagOf(settingValue(conn, QStringLiteral("OPTIONS"), column));
}

bool isPointsEnabled(data::Connection& conn) {
    return getOptionFlag(conn, QStringLiteral("OPTION_vba_points"));
}

bool isChildPackageEnabled(data::Connection& conn) {
    return getOptionFlag(conn, QStringLiteral("OPTION_forfait_enfance"));
}

bool isGmailEnabled(data::Connection& conn) {
    return flagOf(settingValue(conn, QStringLiteral("LICENCE"), QStringLiteral("GMAIL")));
}

QString getLicenceSetting(data::Connection& conn, const QString& column) {
    return data::valueText(settingValue(conn, QStringLiteral("LICENCE"), column));
}

bool isLicenceFlagOff(data::Connection& conn, const QString& column) {
    const QVariant v = settingValue(conn, QStringLiteral("LICENCE"), column);
    return v.isValid() && !v.toBool();
}

QString partnerProgram(data::Connection& conn) {
    const QString path =
        settingValue(conn, QStringLiteral("OPTIONS"), QStringLiteral("PARTNERJOUET_programme"))
            .toString();
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

bool restaurantOptions(data::Connection& conn) {
    data::Query q =
        conn.query(QStringLiteral("SELECT OD_restauration, OD_etage, OD_etage2 FROM OPTIONS"));
    if (!q.next())
        return false;
    for (int i = 0; i < 3; ++i)
        if (q.value(i).isNull())
            return false;
    return q.value(2).toString().toUpper().contains(QLatin1String("TICKET"));
}

bool isBilletteriesEnabled() {
    return false;
}

QString licenseeHeader(const LicenceSettings& s) {
    QString header;
    for (const QString* part : {&s.nom, &s.adresse, &s.cp, &s.commune, &s.telephone, &s.email}) {
        if (part->isEmpty())
            continue;
        if (!header.isEmpty())
            header += QStringLiteral(" - ");
        header += *part;
    }
    if (!s.agrement.isEmpty())
        header += u'\n' + s.agrement;
    return header;
}

QString logoPath(const LicenceSettings& settings, int orientation) {
    const QString path = orientation == 0 ? settings.logoPortrait : settings.logoPaysage;
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

QStringList activityModuleNames() {
    QStringList names;
    for (const ModuleListing& m : activityModules()) names << m.module.name;
    return names;
}

double userSettingNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        quint32 value = 0;
        for (QChar c : t.mid(2)) {
            const int digit = hexDigit(c);
            if (digit < 0)
                break;
            value = value * 16 + quint32(digit);
        }
        // Eight hex digits are a 32-bit colour, sign included.
        return double(qint32(value));
    }
    return core::leadingNumber(t);
}

bool isConciergerieEnabled(const core::UserSettings& settings) {
    return userSettingNumber(settings.value(kActivites, QStringLiteral("Conciergerie"))) != 0;
}

qint32 printAlternateColor(const core::UserSettings& settings, qint32 defaultColor) {
    const QString v = settings.value(kErgonomie, QStringLiteral("PrintBackColorAlternate"));
    if (v.isEmpty())
        return defaultColor;
    return qint32(std::llround(userSettingNumber(v)));
}

bool useCalendar2(const core::UserSettings& settings) {
    return userSettingNumber(settings.value(kErgonomie, QStringLiteral("Calendrier2"))) != 0;
}

}  // namespace qm::rules
