#include "members/reference/household_rollover.h"

#include <QStringList>

#include "core/dates.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/dialect.h"
#include "rules/db_support.h"
#include "ui/model/panel/panel.h"

namespace qm::members {

namespace {

const QString kTarget = QStringLiteral("REFERENCE_annee");
const QString kSource = QStringLiteral("annee_precedente");
const QString kExit = QStringLiteral("date_sortie");
const QString kBirth = QStringLiteral("date_enfant_mini");

// The columns copied, the year excepted (it becomes the target year). The identity, the entry
// date and the childhood package are the new year's own.
const QStringList& spouseColumns() {
    static const QStringList c = {"CONJOINT_genre",
                                  "CONJOINT_nom",
                                  "CONJOINT_nom_patronymique",
                                  "CONJOINT_prenoms",
                                  "CONJOINT_date_naissance",
                                  "CONJOINT_nationalite",
                                  "CONJOINT_bureau_telephone",
                                  "CONJOINT_bureau_email",
                                  "CONJOINT_matricule2",
                                  "CONJOINT_ce",
                                  "CONJOINT_situation",
                                  "CONJOINT_situation_date",
                                  "CONJOINT_photo"};
    return c;
}

const QStringList& childColumns() {
    static const QStringList c = {"ENFANT_nom",       "ENFANT_prenoms",     "ENFANT_date_naissance",
                                  "ENFANT_genre",     "ENFANT_nationalite", "ENFANT_a_charge",
                                  "ENFANT_situation", "ENFANT_non_actif",   "ENFANT_photo"};
    return c;
}

bool yearHoldsRows(data::Connection& conn, const QString& table, const QString& yearColumn,
                   int year) {
    const data::Dialect& d = conn.dialect();
    return conn
        .query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                   .arg(d.tableRef(table, data::Db::Gestion), d.ident(yearColumn)),
               {year})
        .next();
}

// One household table of the source year into the target year, members present in OD only.
void copyTable(data::Connection& conn, const HouseholdRollover& r, const QString& table,
               const QString& prefix, const QStringList& columns, bool byBirth) {
    const data::Dialect& d = conn.dialect();
    const data::TableDef& def = rules::catalogueTable(table);
    const QString member = prefix + QStringLiteral("matricule");
    const QString year = prefix + QStringLiteral("annee");
    QStringList targets{d.ident(member), d.ident(year)};
    QStringList sources{QStringLiteral("h.") + d.ident(member),
                        QStringLiteral("CAST(? AS %1)").arg(d.columnType(*def.column(year)))};
    for (const QString& c : columns) {
        const data::ColumnDef& column = rules::catalogueColumn(table, c);
        targets << d.ident(column.name);
        sources << QStringLiteral("h.") + d.ident(column.name);
    }
    QVariantList binds{r.targetYear, r.sourceYear};
    QString where = QStringLiteral("h.%1 = ?").arg(d.ident(year));
    if (byBirth && r.minimumBirth.isValid()) {
        where += QStringLiteral(" AND h.%1 >= ?")
                     .arg(d.ident(prefix + QStringLiteral("date_naissance")));
        binds << r.minimumBirth;
    }
    if (r.exitLimit.isValid()) {
        where += QStringLiteral(" AND (o.%1 IS NULL OR o.%1 > ?)")
                     .arg(d.ident(QStringLiteral("OD_sortie_date")));
        binds << r.exitLimit;
    }
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 o INNER JOIN %1 h ON "
                             "o.%5 = h.%6 WHERE %7")
                  .arg(d.tableRef(table, data::Db::Gestion), targets.join(QStringLiteral(", ")),
                       sources.join(QStringLiteral(", ")),
                       d.tableRef(QStringLiteral("OD"), data::Db::Gestion),
                       d.ident(QStringLiteral("OD_matricule")), d.ident(member), where),
              binds);
}

}  // namespace

HouseholdRollover HouseholdRollover::fromSheet(const ui::Panel& sheet) {
    HouseholdRollover r;
    r.targetYear = int(rules::numberOf(sheet.text(kTarget).trimmed()));
    r.sourceYear = int(rules::numberOf(sheet.text(kSource).trimmed()));
    r.exitLimit = core::readDate(sheet.text(kExit).trimmed());
    r.minimumBirth = core::readDate(sheet.text(kBirth).trimmed());
    return r;
}

QString yearAlreadyCreatedText(int year) {
    return QString::fromUtf8("La création des tables a déjà été effectué pour %1 !").arg(year);
}

bool yearHoldsHouseholds(data::Connection& conn, int year) {
    return yearHoldsRows(conn, QStringLiteral("ENFANTS"), QStringLiteral("ENFANT_annee"), year) ||
           yearHoldsRows(conn, QStringLiteral("CONJOINTS"), QStringLiteral("CONJOINT_annee"), year);
}

std::optional<core::CheckFailure> checkHouseholdRollover(data::Connection& conn,
                                                         const ui::Panel& sheet) {
    const HouseholdRollover r = HouseholdRollover::fromSheet(sheet);
    if (r.targetYear == 0)
        return core::CheckFailure{
            QString::fromUtf8("L'année de référence de l'IR est obligatoire !"), kTarget};
    // Spouse rows alone already make the year: copying into it would give them twice.
    if (yearHoldsHouseholds(conn, r.targetYear))
        return core::CheckFailure{yearAlreadyCreatedText(r.targetYear), kTarget};
    if (r.sourceYear == 0)
        return core::CheckFailure{
            QString::fromUtf8("L'année précédente de référence de l'IR est erronée !"), kSource};
    if (!yearHoldsRows(conn, QStringLiteral("ENFANTS"), QStringLiteral("ENFANT_annee"),
                       r.sourceYear))
        return core::CheckFailure{
            QString::fromUtf8("L'année précédente de référence de l'IR n'existe pas !"), kSource};
    if (!sheet.text(kExit).trimmed().isEmpty() && !r.exitLimit.isValid())
        return core::CheckFailure{QString::fromUtf8("La date de sortie de l'OD est erronée !"),
                                  kExit};
    if (!sheet.text(kBirth).trimmed().isEmpty() && !r.minimumBirth.isValid())
        return core::CheckFailure{
            QString::fromUtf8("La date de naissance de prise en compte des enfants est erronée !"),
            kBirth};
    return std::nullopt;
}

void copyHouseholdYear(data::Connection& conn, const HouseholdRollover& rollover) {
    // Checked again inside the save's transaction: another workstation may have rolled the
    // year over since the sheet's checks.
    if (yearHoldsHouseholds(conn, rollover.targetYear))
        throw data::DbError(yearAlreadyCreatedText(rollover.targetYear));
    copyTable(conn, rollover, QStringLiteral("CONJOINTS"), QStringLiteral("CONJOINT_"),
              spouseColumns(), false);
    copyTable(conn, rollover, QStringLiteral("ENFANTS"), QStringLiteral("ENFANT_"), childColumns(),
              true);
}

}  // namespace qm::members
