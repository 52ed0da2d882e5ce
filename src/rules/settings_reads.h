#pragma once

#include <QString>
#include <QStringList>

namespace qm::core {
class UserSettings;
}
namespace qm::data {
class Connection;
}

namespace qm::rules {

// The settings row (LICENCE) as the program keeps it from login on; Null reads as "".
struct LicenceSettings {
    QString nom, adresse, cp, commune, telephone, fax, email, agrement;
    QString logoPortrait, logoPaysage;
    QString eligibiliteVba, acdEligibiliteVba, billetterie2EligibiliteVba, voyagesEligibiliteVba;
    bool eligibiliteVba2 = false;
    int echeanceNombre = 12;  // highest number of instalments; 12 when empty or 0
};
LicenceSettings loadLicenceSettings(data::Connection& conn);

// The signed-in user, found by login without case. `conn` is null when there is no Gestion
// database: the answers are then empty without a query.
QString currentUserName(data::Connection* conn, const QString& login);
// True when the user may use the activity modules only. A database error answers true: a
// restriction that cannot be read is kept.
bool isModulesOnlyUser(data::Connection* conn, const QString& login);
// True when the user's level is 15, "Comptabilité".
bool isAccountingOnlyUser(data::Connection* conn, const QString& login);

// Yes/no columns of OPTIONS and LICENCE, and any LICENCE column as text. Column names must be
// in the catalogue (std::invalid_argument otherwise); a missing row or Null gives the default.
bool getOptionFlag(data::Connection& conn, const QString& column);
bool isPointsEnabled(data::Connection& conn);
bool isChildPackageEnabled(data::Connection& conn);
bool isGmailEnabled(data::Connection& conn);
QString getLicenceSetting(data::Connection& conn, const QString& column);
// True when the stored flag is false; Null gives false.
bool isLicenceFlagOff(data::Connection& conn, const QString& column);
// The outside toy program's path, "" unless the file exists.
QString partnerProgram(data::Connection& conn);
// True when the member floor field serves as the meal-ticket counter: the floor caption
// (`OD_etage2`) contains "TICKET" in any case and the meal options are set.
bool restaurantOptions(data::Connection& conn);
// The hidden multi-event ticketing module: no setting switches it on.
bool isBilletteriesEnabled();

// Name, address, postal code, town, telephone and e-mail joined by " - ", empty ones left out;
// then a line feed and the approval number when there is one.
QString licenseeHeader(const LicenceSettings& settings);
// The logo of the page orientation (0 portrait, any other landscape); "" when its file is
// missing.
QString logoPath(const LicenceSettings& settings, int orientation);

// The activity modules of the explorer, in its order; each also names the user's "Activités"
// setting that offers it.
QStringList activityModuleNames();
bool isConciergerieEnabled(const core::UserSettings& settings);
// The alternate row colour of printed lists; `defaultColor` when not set.
qint32 printAlternateColor(const core::UserSettings& settings, qint32 defaultColor);
bool useCalendar2(const core::UserSettings& settings);
// A per-user number as the options window stores it: its leading number, or "&H" and hex digits.
double userSettingNumber(const QString& text);

}  // namespace qm::rules
