#include "data/schema_tests.h"

#include <gtest/gtest.h>

#include "support/test_database.h"

using namespace qm::data;
using qm::test::TestDatabase;

namespace {

class SchemaTests : public qm::test::EngineTest {};
QM_ON_EVERY_ENGINE(SchemaTests);

TEST_P(SchemaTests, TablesByExactNameOnly) {
    TestDatabase db;
    Connection& c = db.conn();
    c.exec(QStringLiteral("CREATE VIEW V_licence AS SELECT * FROM LICENCE"));
    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"LICENCE", true},   {"OPTIONS", true},   {"licence", false},   {"Licence", false},
        {"", false},         {"INCONNUE", false}, {"V_licence", false},  // a view is not a table
        {"DOSSIERS", false},  // Compta's tables are not asked about here
    };
    for (const auto& t : cases) {
        const QString name = QString::fromLatin1(t.name);
        EXPECT_EQ(tableExists(c, name), t.exists) << t.name;
        EXPECT_EQ(hasTable(c, name), t.exists) << t.name;
    }
}

TEST_P(SchemaTests, ColumnsByExactTableAndColumnName) {
    TestDatabase db;
    Connection& c = db.conn();
    EXPECT_TRUE(columnExists(c, QStringLiteral("OPTIONS"), QStringLiteral("OD_agence2")));
    EXPECT_FALSE(columnExists(c, QStringLiteral("OPTIONS"), QStringLiteral("od_agence2")));
    EXPECT_FALSE(columnExists(c, QStringLiteral("options"), QStringLiteral("OD_agence2")));
    EXPECT_FALSE(columnExists(c, QStringLiteral("INCONNUE"), QStringLiteral("Enr")));
    EXPECT_FALSE(columnExists(c, QStringLiteral("OPTIONS"), QString()));
    c.exec(QStringLiteral("ALTER TABLE OPTIONS DROP COLUMN OD_agence2"));
    EXPECT_FALSE(columnExists(c, QStringLiteral("OPTIONS"), QStringLiteral("OD_agence2")));
}

}  // namespace
