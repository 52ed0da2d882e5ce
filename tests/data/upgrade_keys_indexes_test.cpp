// An upgraded database gets what the catalogue now defines for the tables it already has: their
// indexes, and member numbers in the one form the joins compare.
#include <gtest/gtest.h>

#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/schema/create_database.h"
#include "data/schema/upgrade.h"
#include "support/test_database.h"

using namespace qm::data;
using qm::test::EngineTest;
using qm::test::TestDatabase;

namespace {

class UpgradeOfExistingTables : public EngineTest {};
QM_ON_EVERY_ENGINE(UpgradeOfExistingTables);

QString indexName(Connection& c, const QString& table, const QStringList& columns) {
    const TableDef& t = *Catalogue::instance().table(table);
    const QString name = t.indexName({columns, false});
    return c.dialect().ident(c.engine() == Engine::PostgreSQL ? name.toLower() : name);
}

// The planned steps of one kind, as "table.column", sorted.
QStringList planned(Connection& c, UpgradeStep::Kind kind) {
    QStringList out;
    for (const UpgradeStep& s : planUpgrade(c))
        if (s.kind == kind)
            out << s.table + QLatin1Char('.') + s.column;
    out.sort();
    return out;
}

// Upgrades, then nothing is left to do and the database is sound.
void upgradeFully(Connection& c) {
    upgradeDatabase(c);
    EXPECT_TRUE(planUpgrade(c).isEmpty());
    QStringList problems;
    EXPECT_TRUE(verifyDatabase(c, &problems)) << problems.join('\n').toStdString();
}

TEST_P(UpgradeOfExistingTables, MissingIndexesAreCreatedOnce) {
    TestDatabase db;
    Connection& c = db.conn();
    // A database made before the family tables' member numbers were indexed.
    const QList<QPair<QString, QStringList>> dropped = {
        {QStringLiteral("CONJOINTS"),
         {QStringLiteral("CONJOINT_matricule"), QStringLiteral("CONJOINT_annee")}},
        {QStringLiteral("ENFANTS"),
         {QStringLiteral("ENFANT_matricule"), QStringLiteral("ENFANT_annee")}},
        {QStringLiteral("REVENUS"),
         {QStringLiteral("REVENU_matricule"), QStringLiteral("REVENU_annee")}},
        {QStringLiteral("ACTIVITES"), {QStringLiteral("ACTIVITE_matricule")}},
    };
    for (const auto& [table, columns] : dropped)
        c.exec(QStringLiteral("DROP INDEX %1").arg(indexName(c, table, columns)));
    c.exec(QStringLiteral("INSERT INTO OD (OD_matricule) VALUES ('A1')"));
    c.exec(QStringLiteral(
        "INSERT INTO CONJOINTS (CONJOINT_matricule, CONJOINT_annee) VALUES ('A1', 2024)"));

    EXPECT_EQ(planned(c, UpgradeStep::Kind::CreateIndex),
              QStringList({QStringLiteral("ACTIVITES.ACTIVITE_matricule"),
                           QStringLiteral("CONJOINTS.CONJOINT_matricule, CONJOINT_annee"),
                           QStringLiteral("ENFANTS.ENFANT_matricule, ENFANT_annee"),
                           QStringLiteral("REVENUS.REVENU_matricule, REVENU_annee")}));
    upgradeFully(c);
}

TEST_P(UpgradeOfExistingTables, MemberNumbersTypedInLowerCaseAreStoredInCapitals) {
    TestDatabase db;
    Connection& c = db.conn();
    // Rows written before numbers were kept in capitals, the family rows pointing to the member
    // in another case than the member's own.
    c.exec(QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom) VALUES ('ab1', 'Martin')"));
    c.exec(QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom) VALUES ('CD2', 'Durand')"));
    c.exec(QStringLiteral(
        "INSERT INTO CONJOINTS (CONJOINT_matricule, CONJOINT_annee) VALUES ('Ab1', 2024)"));
    c.exec(QStringLiteral(
        "INSERT INTO ACTIVITES (ACTIVITE_table, ACTIVITE_matricule) VALUES ('Cinéma', 'aB1')"));
    c.exec(QStringLiteral(
        "INSERT INTO ACTIVITES (ACTIVITE_table, ACTIVITE_matricule) VALUES ('Cinéma', 'CD2')"));

    EXPECT_EQ(planned(c, UpgradeStep::Kind::StoreKeys),
              QStringList({QStringLiteral("ACTIVITES.ACTIVITE_matricule"),
                           QStringLiteral("CONJOINTS.CONJOINT_matricule"),
                           QStringLiteral("OD.OD_matricule")}));
    upgradeFully(c);

    // Every registration finds its member by the exact comparison the lists use.
    Query q = c.query(QStringLiteral("SELECT a.ACTIVITE_matricule, o.OD_nom FROM ACTIVITES a "
                                     "LEFT JOIN OD o ON %1 ORDER BY a.Enr")
                          .arg(c.dialect().sameKey(QStringLiteral("o.OD_matricule"),
                                                   QStringLiteral("a.ACTIVITE_matricule"))));
    QStringList rows;
    while (q.next())
        rows << q.text(QStringLiteral("ACTIVITE_matricule")) + QLatin1Char(' ') +
                    q.text(QStringLiteral("OD_nom"));
    EXPECT_EQ(rows, QStringList({QStringLiteral("AB1 Martin"), QStringLiteral("CD2 Durand")}));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CONJOINT_matricule FROM CONJOINTS")).toString(),
              QStringLiteral("AB1"));
}

}  // namespace
