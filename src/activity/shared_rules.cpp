#include "activity/shared_rules.h"

#include "activity/sql_names.h"
#include "data/field_io.h"
#include "rules/consumed_participation.h"
#include "rules/family.h"
#include "rules/numbering.h"

namespace qm::activity {

int DatabaseSharedRules::nextPieceNumber(int year, const QString& type) {
    return rules::nextPieceNumber(conn_, QString::number(year), type);
}

QString DatabaseSharedRules::referenceYearForDate(const QDate& date) {
    if (!date.isValid())
        return {};
    const SqlNames n(conn_.dialect());
    const QString t = QStringLiteral("REFERENCES_ir");
    const QVariant year = conn_.scalar(
        // Overlapping periods: the one that starts last decides.
        QStringLiteral(
            "SELECT %1 FROM %2 WHERE %3 <= ? AND (%4 >= ? OR %4 IS NULL) ORDER BY %3 DESC, %5 DESC")
            .arg(n.col(t, QStringLiteral("REFERENCE_annee")), n.table(t),
                 n.col(t, QStringLiteral("REFERENCE_date_debut")),
                 n.col(t, QStringLiteral("REFERENCE_date_fin")), n.col(t, QStringLiteral("Enr"))),
        {date, date});
    return year.isNull() || !year.isValid() ? QString() : year.toString();
}

bool DatabaseSharedRules::incomeAdultNotDependant(const QString& member, const QString& year) {
    return rules::incomeAdultNotDependant(conn_, member, year);
}

bool DatabaseSharedRules::familyMemberEligible(const QString& table, qint64 enr,
                                               const QDate& date) {
    const bool spouse = table == QStringLiteral("CONJOINTS");
    if (!spouse && table != QStringLiteral("ENFANTS"))
        return false;
    const SqlNames n(conn_.dialect());
    const QString situations =
        spouse ? QStringLiteral("CONJOINTS_situation") : QStringLiteral("ENFANTS_situation");
    const QString situationColumn =
        spouse ? QStringLiteral("CONJOINT_situation") : QStringLiteral("ENFANT_situation");
    QString sql = QStringLiteral("SELECT %1 AS hidden, %2 AS macro")
                      .arg(n.qcol(situations, QStringLiteral("SITUATION_affichage")),
                           n.qcol(situations, QStringLiteral("SITUATION_delai_carence_vba")));
    QString joins = QStringLiteral(" FROM %1 LEFT JOIN %2 ON %3 = %4")
                        .arg(n.table(table), n.table(situations), n.qcol(table, situationColumn),
                             n.qcol(situations, QStringLiteral("SITUATION_id")));
    if (!spouse) {
        const QString dependants = QStringLiteral("ENFANTS_a_charge");
        sql += QStringLiteral(", %1 AS dependant")
                   .arg(n.qcol(dependants, QStringLiteral("A_CHARGE_affichage")));
        joins += QStringLiteral(" LEFT JOIN %1 ON %2 = %3")
                     .arg(n.table(dependants), n.qcol(table, QStringLiteral("ENFANT_a_charge")),
                          n.qcol(dependants, QStringLiteral("A_CHARGE_id")));
    }
    data::Query q = conn_.query(
        sql + joins + QStringLiteral(" WHERE %1 = ?").arg(n.qcol(table, QStringLiteral("Enr"))),
        {enr});
    if (!q.next())
        return false;
    if (q.boolean(QStringLiteral("hidden")))
        return true;
    if (!spouse && q.boolean(QStringLiteral("dependant")))
        return true;
    const QString macro = q.text(QStringLiteral("macro")).trimmed();
    if (macro.isEmpty() || !macros_)
        return false;
    QVariantList args{table, enr, date};
    const core::MacroResult r = macros_->run(QStringLiteral("Formules"), macro, args);
    return r.ok && r.value.toBool();
}

QString DatabaseSharedRules::childSituationLabel(const QString& code) {
    return rules::childSituationLabel(conn_, code);
}

QString DatabaseSharedRules::dependantLabel(const QString& code) {
    return rules::dependantLabel(conn_, code);
}

core::Money DatabaseSharedRules::ceTotalByAnalytic(const QString& member, const QString& year,
                                                   const QString& code, qint64 excludeEnr) {
    return rules::ceTotalByAnalytic(conn_, member, year, code, QString::number(excludeEnr));
}

}  // namespace qm::activity
