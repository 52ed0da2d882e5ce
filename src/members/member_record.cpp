#include "members/member_record.h"

#include "core/dates.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "rules/child_package.h"
#include "rules/db_support.h"
#include "rules/settings_reads.h"

namespace qm::members {

namespace {

const data::TableDef& table(const char* name) {
    return rules::catalogueTable(QString::fromLatin1(name));
}

}  // namespace

MemberRecord::MemberRecord(const MemberYears& years)
    : years(years), member(table("OD")), spouse(table("CONJOINTS")), incomes(table("REVENUS")) {}

QString MemberRecord::number() const {
    return member.value(QStringLiteral("OD_matricule")).toString().trimmed();
}

MemberChild MemberRecord::newChild() const {
    return MemberChild(data::Record(table("ENFANTS")));
}

MemberRecord newMemberRecord(const MemberYears& years) {
    MemberRecord doc(years);
    doc.incomes.setValue(QStringLiteral("REVENU_annee"), years.income);
    return doc;
}

data::Record loadIncomes(data::Connection& conn, const QString& member, const QString& year) {
    const data::TableDef& def = table("REVENUS");
    if (!member.isEmpty() && rules::holdsNumber(year)) {
        data::Query q = conn.query(
            QStringLiteral("SELECT * FROM REVENUS WHERE REVENU_matricule = ? AND REVENU_annee = ? "
                           "ORDER BY Enr"),
            {member, rules::numberOf(year)});
        if (q.next())
            return data::Record::fromQuery(def, q);
    }
    data::Record row(def);
    if (rules::holdsNumber(year))
        row.setValue(QStringLiteral("REVENU_annee"), year);
    return row;
}

std::optional<MemberRecord> loadMemberRecord(data::Connection& conn, qint64 enr,
                                             const MemberYears& years) {
    std::optional<data::Record> od = data::Record::load(conn, table("OD"), enr);
    if (!od)
        return std::nullopt;
    MemberRecord doc(years);
    doc.member = *od;
    const QString m = doc.number();
    doc.loadedNumber = m;
    doc.loadedIban = doc.member.value(QStringLiteral("OD_iban_code")).toString();
    doc.loadedBic = doc.member.value(QStringLiteral("OD_iban_bic")).toString();
    const qint64 y = rules::numberOf(years.reference);
    if (!m.isEmpty() && years.hasReference()) {
        data::Query s =
            conn.query(QStringLiteral("SELECT * FROM CONJOINTS WHERE CONJOINT_matricule = ? AND "
                                      "CONJOINT_annee = ? ORDER BY Enr"),
                       {m, y});
        if (s.next()) {
            doc.spouse = data::Record::fromQuery(table("CONJOINTS"), s);
            doc.hasSpouse = true;
        }
        const bool withPackage = rules::isChildPackageEnabled(conn);
        data::Query c = conn.query(
            QStringLiteral("SELECT * FROM ENFANTS WHERE ENFANT_matricule = ? AND ENFANT_annee = ? "
                           "ORDER BY CASE WHEN ENFANT_date_naissance IS NULL THEN 1 ELSE 0 END, "
                           "ENFANT_date_naissance DESC, Enr"),
            {m, y});
        while (c.next()) {
            MemberChild child(data::Record::fromQuery(table("ENFANTS"), c));
            child.loadedName = child.row.value(QStringLiteral("ENFANT_nom")).toString();
            child.loadedFirstNames = child.row.value(QStringLiteral("ENFANT_prenoms")).toString();
            child.loadedBirth = child.row.value(QStringLiteral("ENFANT_date_naissance")).toDate();
            doc.loadedChildren.append(
                {child.row.enr(), child.loadedName, child.loadedFirstNames, child.loadedBirth});
            doc.children << child;
        }
        if (withPackage && years.referenceFrom.isValid())
            for (MemberChild& child : doc.children)
                child.packageUsed = rules::childPackageUsed(
                    conn, QStringLiteral("0"), QString::number(child.row.enr()),
                    core::formatFrenchDate(years.referenceFrom),
                    core::formatFrenchDate(years.referenceTo));
    }
    doc.incomes = loadIncomes(conn, m, years.income);
    return doc;
}

}  // namespace qm::members
