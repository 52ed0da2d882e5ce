#include <gtest/gtest.h>

#include "data/catalogue/catalogue.h"

namespace qm::data {
namespace {

struct ReferenceShape {
    const char* name;
    Db db;
    int ownEntries;  // Enr and Locked included, stamps excluded
    bool locked;
    bool stamped;
    const char* lastOwn;  // the last column before the stamps
    const char* keys;     // indexes then foreign keys, as keysOf() writes them
};

void PrintTo(const ReferenceShape& s, std::ostream* os) {
    *os << s.name;
}

QString keysOf(const TableDef& t) {
    QStringList parts;
    for (const IndexDef& i : t.indexes)
        parts << (i.unique ? QStringLiteral("ux(") : QStringLiteral("ix(")) +
                     i.columns.join(QLatin1Char(',')) + QLatin1Char(')');
    for (const ForeignKeyDef& f : t.foreignKeys)
        parts << QStringLiteral("fk(%1>%2.%3)").arg(f.column, f.refTable, f.refColumn);
    return parts.join(' ');
}

class ReferenceTableShape : public testing::TestWithParam<ReferenceShape> {};

TEST_P(ReferenceTableShape, ColumnsKeysAndStamps) {
    const ReferenceShape& s = GetParam();
    const TableDef* t = Catalogue::instance().table(QString::fromLatin1(s.name), s.db);
    ASSERT_NE(t, nullptr);

    ASSERT_EQ(t->columns.size(), s.ownEntries + (s.stamped ? 8 : 0));
    EXPECT_EQ(t->columns[0].name, QStringLiteral("Enr"));
    EXPECT_EQ(t->columns[0].type, ColumnType::Counter);
    EXPECT_EQ(t->hasLocked, s.locked);
    EXPECT_EQ(t->columns[1].name == QStringLiteral("Locked"), s.locked);
    EXPECT_EQ(t->hasStamps, s.stamped);
    EXPECT_EQ(t->columns[s.ownEntries - 1].name, QString::fromUtf8(s.lastOwn));
    if (s.stamped) {
        EXPECT_EQ(t->columns.last().name, QStringLiteral("Modifie_temps"));
    }

    EXPECT_EQ(keysOf(*t), QString::fromLatin1(s.keys));
    for (const IndexDef& i : t->indexes)
        for (const QString& c : i.columns) EXPECT_TRUE(t->hasColumn(c)) << c.toStdString();
    for (const ForeignKeyDef& f : t->foreignKeys) {
        EXPECT_TRUE(t->hasColumn(f.column)) << f.column.toStdString();
        const TableDef* ref = Catalogue::instance().table(f.refTable, s.db);
        ASSERT_NE(ref, nullptr) << f.refTable.toStdString();
        EXPECT_TRUE(ref->hasColumn(f.refColumn)) << f.refColumn.toStdString();
    }
}

constexpr Db G = Db::Gestion;

INSTANTIATE_TEST_SUITE_P(
    All, ReferenceTableShape,
    testing::Values(
        ReferenceShape{"SAISONS", G, 26, true, true, "SAISON_participation_anneeE", ""},
        ReferenceShape{"REVENUS", G, 31, false, false, "REVENU_enfants_a_charge",
                       "ix(REVENU_matricule,REVENU_annee) fk(REVENU_matricule>OD.OD_matricule)"},
        ReferenceShape{"REFERENCES_ir", G, 8, true, true, "REFERENCE_annee2", ""},
        ReferenceShape{"PIECES", G, 5, true, false, "PIECE_numero", "ux(PIECE_annee,PIECE_type)"},
        ReferenceShape{"ORGANISMES", G, 67, true, true, "ORGANISME_tourisme_montant9", ""},
        ReferenceShape{"REMBTS", G, 58, true, true, "REMBT_sans_quantite2", ""},
        ReferenceShape{"PISCINES", G, 83, true, true, "PISCINE2_participation10", ""},
        ReferenceShape{"PHOTOS", G, 11, true, true, "PHOTO_analytique2", ""},
        ReferenceShape{"PRETS", G, 12, true, true, "PRET_plafond", ""},
        ReferenceShape{"RESTAURANTS", G, 14, true, true, "RESTAURANT_jours_ouvrables", ""},
        ReferenceShape{"RESTAURANTS_pointage", G, 5, false, false, "RESTAURANT_service",
                       "ix(RESTAURANT_matricule) ix(RESTAURANT_id) "
                       "fk(RESTAURANT_matricule>OD.OD_matricule) "
                       "fk(RESTAURANT_id>RESTAURANTS.Enr)"},
        ReferenceShape{"PARTNERJOUET", G, 40, true, true, "PARTNERJOUET_organisme_intitule", ""},
        ReferenceShape{"UTILISATEURS", G, 14, true, false, "UTIL_modules_uniquement",
                       "ux(UTIL_code)"},
        ReferenceShape{"VBA", G, 4, false, false, "VBA_participationce", ""},
        ReferenceShape{"VF_formules", G, 15, true, true, "FORMULE_plafond_jour", ""},
        ReferenceShape{"VF_grille", G, 7, true, true, "GRILLE_pourcentage", ""},
        ReferenceShape{"VF_grilles", G, 5, true, true, "GRILLE_libelle", ""},
        ReferenceShape{"VF_plafonds", G, 8, true, true, "PLAFOND_semaine3", ""},
        ReferenceShape{"SE", G, 27, true, true, "SE_vba_participation", ""},
        ReferenceShape{"SF", G, 29, true, true, "SF_vba_participation", ""},
        ReferenceShape{"SJ", G, 13, true, true, "SJ_analytique2", ""},
        ReferenceShape{"VE", G, 26, true, true, "VE_participation_vba", ""},
        ReferenceShape{"VOYAGES", G, 62, true, true, "VOYAGE_description", ""},
        ReferenceShape{"VOYAGES_tarif", G, 11, true, false, "VOYAGE_invite_participation",
                       "ix(VOYAGE_id) fk(VOYAGE_id>VOYAGES.Enr)"},
        // Its VOYAGE_id names a VOYAGES_tarif line that is rewritten under it: no foreign key.
        ReferenceShape{"VOYAGES_tarif2", G, 6, false, false, "VOYAGE_participation",
                       "ix(VOYAGE_id)"},
        ReferenceShape{"SPECTACLES", G, 26, false, false, "BILLETTERIE_unique",
                       "ix(BILLETTERIE_id)"},
        ReferenceShape{"VEHICULES", G, 17, true, true, "VEHICULE_caution", ""},
        ReferenceShape{"DOSSIERS", Db::Compta, 23, true, true, "DOSSIER_numero_ecriture",
                       "ux(DOSSIER_exercice)"}),
    [](const testing::TestParamInfo<ReferenceShape>& info) {
        return std::string(info.param.name);
    });

struct ColumnCase {
    const char* table;
    const char* column;
    ColumnType type;
    int size;  // Text only
    bool noCase;
    Db db = Db::Gestion;
};

// Columns whose type differs from a word-for-word reading of the old lists, and a few neighbours
// that must keep theirs.
TEST(ReferenceTableColumns, TypesSizesAndCase) {
    const ColumnCase cases[] = {
        {"SAISONS", "SAISON_table", ColumnType::Text, 12, true},
        {"SAISONS", "SAISON_date_fin", ColumnType::Date, 0, false},
        {"SAISONS", "SAISON_participation_saisonA", ColumnType::Money, 0, false},
        {"REVENUS", "REVENU_matricule", ColumnType::Text, 10, true},
        {"REVENUS", "REVENU_parts_fiscales", ColumnType::Double, 0, false},
        {"RESTAURANTS_pointage", "RESTAURANT_matricule", ColumnType::Text, 10, true},
        {"UTILISATEURS", "UTIL_login", ColumnType::Text, 20, true},
        {"UTILISATEURS", "UTIL_pwd", ColumnType::Text, 128, false},
        {"UTILISATEURS", "UTIL_code", ColumnType::Text, 5, false},
        {"REMBTS", "REMBT_participation", ColumnType::Money, 0, false},
        {"REMBTS", "REMBT_participation2", ColumnType::Money, 0, false},
        {"REMBTS", "REMBT_plafond", ColumnType::Text, 100, false},
        {"ORGANISMES", "ORGANISME_adresse", ColumnType::Memo, 0, false},
        {"ORGANISMES", "ORGANISME_tourisme_jours9", ColumnType::Double, 0, false},
        {"VE", "VE_organisme", ColumnType::Int, 0, false},
        {"VE", "VE_age_mini", ColumnType::SmallInt, 0, false},
        {"SE", "SE_age_mini", ColumnType::Byte, 0, false},
        {"SF", "SF_participation", ColumnType::Double, 0, false},
        {"VF_grille", "GRILLE_pourcentage", ColumnType::Double, 0, false},
        {"VOYAGES", "VOYAGE_plafond_vba2", ColumnType::Bool, 0, false},
        {"VOYAGES_tarif2", "VOYAGE_activite", ColumnType::Money, 0, false},
        {"DOSSIERS", "DOSSIER_exercice", ColumnType::Text, 10, false, Db::Compta},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const ColumnDef* col = Catalogue::instance().column(QString::fromLatin1(c.table),
                                                            QString::fromLatin1(c.column), c.db);
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->name, QString::fromLatin1(c.column));  // exact case, not a loose match
        EXPECT_EQ(col->type, c.type);
        if (c.type == ColumnType::Text) {
            EXPECT_EQ(col->size, c.size);
        }
        EXPECT_EQ(col->caseInsensitive, c.noCase);
    }
}

TEST(ReferenceTableColumns, KeysOfCodeTablesAreRequiredAndPlacedInTheirDatabase) {
    const Catalogue& cat = Catalogue::instance();
    EXPECT_TRUE(cat.column(QStringLiteral("UTILISATEURS"), QStringLiteral("UTIL_code"))->notNull);
    EXPECT_TRUE(
        cat.column(QStringLiteral("DOSSIERS"), QStringLiteral("DOSSIER_exercice"), Db::Compta)
            ->notNull);
    EXPECT_EQ(cat.table(QStringLiteral("DOSSIERS"), Db::Gestion), nullptr);
    EXPECT_EQ(cat.table(QStringLiteral("PARTNERJOUET"))->condition,
              TableCondition::WhenBilletteriesEnabled);
    EXPECT_EQ(cat.table(QStringLiteral("VOYAGES"))->condition, TableCondition::Always);
}

}  // namespace
}  // namespace qm::data
