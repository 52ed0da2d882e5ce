#include <gtest/gtest.h>

#include <QSet>
#include <stdexcept>
#include <utility>

#include "data/catalogue/catalogue.h"

namespace qm::data {
namespace {

const TableDef& tableOf(const char* name) {
    const TableDef* t = Catalogue::instance().table(QString::fromLatin1(name));
    if (!t)
        throw std::runtime_error(std::string("missing table ") + name);
    return *t;
}

const ColumnDef& columnOf(const char* table, const char* column) {
    const ColumnDef* c =
        Catalogue::instance().column(QString::fromLatin1(table), QString::fromLatin1(column));
    if (!c)
        throw std::runtime_error(std::string("missing column ") + table + "." + column);
    return *c;
}

struct TableShape {
    const char* name;
    int ownEntries;  // Enr and Locked included
    bool stamped;
    bool locked;
};

void PrintTo(const TableShape& s, std::ostream* os) {
    *os << s.name;
}

class ActivityTableShape : public testing::TestWithParam<TableShape> {};

TEST_P(ActivityTableShape, HasItsColumnsLockAndStamps) {
    const TableShape& s = GetParam();
    const TableDef& t = tableOf(s.name);
    EXPECT_EQ(t.columns.size(), s.ownEntries + (s.stamped ? 8 : 0));
    EXPECT_EQ(t.hasStamps, s.stamped);
    EXPECT_EQ(t.hasLocked, s.locked);
    EXPECT_EQ(t.columns.first().name, QStringLiteral("Enr"));
    EXPECT_EQ(t.columns.first().type, ColumnType::Counter);
    if (s.locked) {
        EXPECT_EQ(t.columns.at(1).name, QStringLiteral("Locked"));
    }
    if (s.stamped) {
        EXPECT_EQ(t.columns.at(s.ownEntries).name, QStringLiteral("Cree_le"));
        EXPECT_EQ(t.columns.last().name, QStringLiteral("Modifie_temps"));
    }
    // Generated names must not collide; the engines compare identifiers without case.
    QSet<QString> seen;
    for (const ColumnDef& c : t.columns) {
        EXPECT_FALSE(seen.contains(c.name.toLower())) << c.name.toStdString();
        seen.insert(c.name.toLower());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, ActivityTableShape,
    testing::Values(
        TableShape{"BILLETTERIES", 12, true, true},
        TableShape{"BILLETTERIES_tickets", 155, true, true}, TableShape{"ACD", 71, true, true},
        TableShape{"ANCV", 40, true, true}, TableShape{"CINEMAS", 37, true, true},
        TableShape{"BSPECTACLES", 37, true, true}, TableShape{"BSPECTACLES_tarif", 8, false, false},
        TableShape{"BSPECTACLES_achat", 10, false, false}, TableShape{"BONSACHAT", 59, true, true},
        TableShape{"ABONNEMENTS", 14, true, true}, TableShape{"ABONNEMENTS_tarif", 9, false, false},
        TableShape{"CD", 18, true, true}, TableShape{"BAFA", 14, true, true},
        TableShape{"CAERES", 15, true, true}, TableShape{"BRICOLAGE", 14, true, true},
        TableShape{"LS", 16, true, true}, TableShape{"CONCIERGERIE", 12, true, true},
        TableShape{"MA", 7, true, true}, TableShape{"MA2", 6, false, false},
        TableShape{"FACTURATIONS", 49, true, true}, TableShape{"LOCATIONS", 45, true, true},
        TableShape{"MEDIA_articles", 46, true, true},
        TableShape{"MEDIA_parametres", 19, true, true}, TableShape{"MEDIA_tarifs", 21, true, true},
        TableShape{"MUTUELLES", 16, true, true}, TableShape{"MUTUELLES_tarif", 7, false, false}),
    [](const testing::TestParamInfo<TableShape>& info) { return std::string(info.param.name); });

// Columns whose type or position a reader relies on: generated names, money kept exact
// (including amounts that used to be floats), rates as doubles, the time of day, NOT NULL.
TEST(ActivityTableColumns, TypesAndPositionsThatMatter) {
    struct Case {
        const char* table;
        const char* column;
        ColumnType type;
        int position;  // 1-based as in the table lists; 0: not checked
    };
    const Case cases[] = {
        {"BILLETTERIES_tickets", "BILLETTERIE_libelle10", ColumnType::Text, 101},
        {"BILLETTERIES_tickets", "BILLETTERIE_participation_vba10", ColumnType::Text, 110},
        {"BILLETTERIES_tickets", "BILLETTERIE_participation_vba", ColumnType::Text, 119},
        {"BILLETTERIES_tickets", "BILLETTERIE_carte3", ColumnType::Money, 38},
        {"BILLETTERIES_tickets", "BILLETTERIE_achat_date011", ColumnType::Date, 123},
        {"BILLETTERIES_tickets", "BILLETTERIE_achat_nombre011", ColumnType::SmallInt, 124},
        {"BILLETTERIES_tickets", "BILLETTERIE_achat_date021", ColumnType::Date, 133},
        {"BILLETTERIES_tickets", "BILLETTERIE_achat_nombre035", ColumnType::SmallInt, 152},
        {"BILLETTERIES_tickets", "BILLETTERIE_sans_stock", ColumnType::Bool, 155},
        {"ACD", "ACD_points", ColumnType::Byte, 61},
        {"ACD", "ACD_activite5", ColumnType::Memo, 64},
        {"ACD", "ACD_plafond_journalier", ColumnType::Money, 68},
        {"ANCV", "ANCV_ir", ColumnType::SmallInt, 40},
        {"CINEMAS", "CINEMA_adulte_ticket1", ColumnType::Money, 12},
        {"CINEMAS", "CINEMA_enfant_perdu2", ColumnType::Int, 27},
        {"BSPECTACLES", "BILLETTERIE_horaire", ColumnType::Time, 7},
        {"BSPECTACLES", "BILLETTERIE_lieu", ColumnType::Memo, 10},
        {"BSPECTACLES_achat", "SPECTACLE_participation_montant", ColumnType::Money, 9},
        {"BAFA", "BAFA_analytique2", ColumnType::Text, 9},
        {"BAFA", "BAFA_participation", ColumnType::Double, 13},
        {"MA", "MA_pourcentage", ColumnType::Double, 6},
        {"FACTURATIONS", "FACTURATION_participation", ColumnType::Money, 11},
        {"FACTURATIONS", "FACTURATION_participation2", ColumnType::Money, 13},
        {"FACTURATIONS", "FACTURATION_plafond_vba3", ColumnType::Bool, 46},
        {"FACTURATIONS", "FACTURATION_base_calcul", ColumnType::Money, 49},
        {"LOCATIONS", "LOCATION_participation3", ColumnType::Money, 36},
        {"MEDIA_articles", "MEDIA_image", ColumnType::Blob, 42},
        {"MEDIA_tarifs", "MEDIA_normal_pourcentage", ColumnType::Double, 11},
        {"MEDIA_tarifs", "MEDIA_penalite_jour", ColumnType::Byte, 19},
        {"MUTUELLES_tarif", "MUTUELLE_tarif", ColumnType::Byte, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const ColumnDef& col = columnOf(c.table, c.column);
        EXPECT_EQ(col.name, QString::fromLatin1(c.column));  // exact case, not a fallback hit
        EXPECT_EQ(col.type, c.type);
        if (c.position > 0) {
            EXPECT_EQ(tableOf(c.table).columns.at(c.position - 1).name, col.name);
        }
    }

    EXPECT_EQ(columnOf("BILLETTERIES_tickets", "BILLETTERIE_controle_periodicite").size, 2);
    EXPECT_EQ(columnOf("LOCATIONS", "LOCATION_vba2").size, 100);
    EXPECT_EQ(columnOf("LOCATIONS", "LOCATION_vba1").size, 255);
    EXPECT_EQ(columnOf("MEDIA_parametres", "MEDIA_tarif").size, 50);
    EXPECT_EQ(columnOf("MEDIA_tarifs", "MEDIA_tarif").size, 30);

    // The only NOT NULL columns besides the yes/no flags.
    const std::pair<const char*, QStringList> required[] = {
        {"ACD", {QStringLiteral("ACD_libelle"), QStringLiteral("ACD_date_debut")}},
        {"ABONNEMENTS", {QStringLiteral("ABONNEMENT_etablissement")}},
        {"ABONNEMENTS_tarif", {QStringLiteral("ABONNEMENT_libelle")}},
        {"CD", {}},
        {"FACTURATIONS", {}},
    };
    for (const auto& [table, expected] : required) {
        QStringList notNull;
        for (const ColumnDef& c : tableOf(table).columns)
            if (c.notNull && c.type != ColumnType::Bool)
                notNull << c.name;
        EXPECT_EQ(notNull, expected) << table;
    }
}

TEST(ActivityTableColumns, KeysIndexesAndConditions) {
    const TableDef& tarif = tableOf("BSPECTACLES_tarif");
    ASSERT_EQ(tarif.foreignKeys.size(), 1);
    EXPECT_EQ(tarif.foreignKeys[0].column, QStringLiteral("BILLETTERIE_id"));
    EXPECT_EQ(tarif.foreignKeys[0].refTable, QStringLiteral("BSPECTACLES"));
    EXPECT_EQ(tarif.foreignKeys[0].refColumn, QStringLiteral("Enr"));

    const TableDef& achat = tableOf("BSPECTACLES_achat");
    ASSERT_EQ(achat.foreignKeys.size(), 2);
    EXPECT_EQ(achat.foreignKeys[1].column, QStringLiteral("BILLETTERIE_tarif"));
    EXPECT_EQ(achat.foreignKeys[1].refTable, QStringLiteral("BSPECTACLES_tarif"));
    ASSERT_EQ(achat.indexes.size(), 2);
    EXPECT_EQ(achat.indexes[1].columns, QStringList{QStringLiteral("BILLETTERIE_tarif")});

    const TableDef& ma2 = tableOf("MA2");
    ASSERT_EQ(ma2.foreignKeys.size(), 1);
    EXPECT_EQ(ma2.foreignKeys[0].column, QStringLiteral("MA2_id"));
    EXPECT_EQ(ma2.foreignKeys[0].refTable, QStringLiteral("MA"));

    // The contract and line number form the key of a tariff line, each also indexed alone.
    const TableDef& mt = tableOf("MUTUELLES_tarif");
    ASSERT_EQ(mt.indexes.size(), 3);
    EXPECT_TRUE(mt.indexes[0].unique);
    EXPECT_EQ(mt.indexes[0].columns,
              (QStringList{QStringLiteral("MUTUELLE_id"), QStringLiteral("MUTUELLE_tarif")}));
    EXPECT_FALSE(mt.indexes[1].unique);
    EXPECT_FALSE(mt.indexes[2].unique);

    const TableDef& media = tableOf("MEDIA_articles");
    ASSERT_EQ(media.indexes.size(), 1);
    EXPECT_TRUE(media.indexes[0].unique);
    EXPECT_EQ(media.indexes[0].columns, QStringList{QStringLiteral("MEDIA_id")});

    for (const char* name : {"MEDIA_articles", "MEDIA_parametres", "MEDIA_tarifs"})
        EXPECT_EQ(tableOf(name).condition, TableCondition::WhenMediaArticlesExists) << name;
    for (const char* name : {"BSPECTACLES", "BSPECTACLES_tarif", "BSPECTACLES_achat"})
        EXPECT_EQ(tableOf(name).condition, TableCondition::WhenBilletteriesEnabled) << name;
    for (const char* name : {"BILLETTERIES", "BILLETTERIES_tickets", "MUTUELLES", "MA2"}) {
        EXPECT_EQ(tableOf(name).condition, TableCondition::Always) << name;
    }
    for (const char* name : {"BILLETTERIES_tickets", "FACTURATIONS", "LOCATIONS", "ABONNEMENTS"}) {
        EXPECT_TRUE(tableOf(name).indexes.isEmpty()) << name;
        EXPECT_TRUE(tableOf(name).foreignKeys.isEmpty()) << name;
    }
}

}  // namespace
}  // namespace qm::data
