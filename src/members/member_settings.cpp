#include "members/member_settings.h"

#include "data/connection.h"
#include "data/field_io.h"
#include "rules/db_support.h"
#include "rules/settings_reads.h"

namespace qm::members {

namespace {

bool licenceFlag(data::Connection& conn, const QString& column) {
    const QString text = rules::getLicenceSetting(conn, column);
    return text == QStringLiteral("Vrai") || text == QStringLiteral("1") ||
           text == QStringLiteral("True");
}

int licenceNumber(data::Connection& conn, const QString& column) {
    return int(rules::numberOf(rules::getLicenceSetting(conn, column)));
}

void caption(data::Connection& conn, const QString& column, QString& target) {
    target = data::readSettingColumn(conn, QStringLiteral("OPTIONS"), column, target);
}

}  // namespace

MemberSettings loadMemberSettings(data::Connection& conn) {
    MemberSettings s;
    auto text = [&](const char* column) {
        return rules::getLicenceSetting(conn, QString::fromLatin1(column));
    };
    auto flag = [&](const char* column) { return licenceFlag(conn, QString::fromLatin1(column)); };
    s.numberLength = licenceNumber(conn, QStringLiteral("OD_longueur_matricule"));
    s.ageMin = licenceNumber(conn, QStringLiteral("OD_age_mini"));
    s.ageMax = licenceNumber(conn, QStringLiteral("OD_age_maxi"));
    s.searchRequired = flag("OD_liste");
    s.uppercaseFirstNames = flag("OD_prenoms_maj");
    s.incomesGuarded = flag("OD_revenus");
    s.password = text("PWD");
    s.photoFolder = text("PHOTOS");
    s.coef1 = flag("OD_coef1");
    s.coef1Macro = text("CE_coef1");
    s.leisureAllowance = flag("OD_allocationLoisirs");
    s.leisureAllowanceMacro = text("CE_allocationLoisirs");
    s.familyQuotient = flag("OD_quotientfamilial");
    s.familyQuotientMacro = text("CE_quotientfamilial");
    s.specific = flag("OD_specifique");
    s.specificMacro = text("OD_specifique_fonction");
    s.remainingAllowanceMacro = text("OD_vba_alloc_restante");
    s.activitiesFrom = text("ACTIVITES_date_debut");
    s.activitiesTo = text("ACTIVITES_date_fin");
    caption(conn, QStringLiteral("OD_matricule2"), s.numberCaption);
    caption(conn, QStringLiteral("OD_interim2"), s.interimCaption);
    caption(conn, QStringLiteral("OD_agence2"), s.agencyCaption);
    caption(conn, QStringLiteral("OD_secteur2"), s.sectorCaption);
    caption(conn, QStringLiteral("OD_service2"), s.serviceCaption);
    caption(conn, QStringLiteral("OD_type_contrat2"), s.contractCaption);
    caption(conn, QStringLiteral("OD_categorie2"), s.categoryCaption);
    caption(conn, QStringLiteral("OD_etage2"), s.floorCaption);
    caption(conn, QStringLiteral("REVENU_imposable2"), s.taxableCaption);
    caption(conn, QStringLiteral("REVENU_justifie2"), s.justifiedCaption);
    return s;
}

}  // namespace qm::members
