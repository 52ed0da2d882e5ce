#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/catalogue/catalogue.h"

namespace qm::data {
namespace {

const TableDef& tableOf(const QString& name, Db db = Db::Gestion) {
    const TableDef* t = Catalogue::instance().table(name, db);
    if (!t)
        throw std::runtime_error("missing table " + name.toStdString());
    return *t;
}

QStringList columnNames(const TableDef& t) {
    QStringList names;
    for (const ColumnDef& c : t.columns) names << c.name;
    return names;
}

// ---- Column counts, Locked and stamps ----------------------------------------------------------

struct Shape {
    const char* table;
    Db db;
    int columns;  // entries of the list, stamps and added columns included
    bool locked;
    bool stamps;
};

class SettingsMembersTableShape : public testing::TestWithParam<Shape> {};

TEST_P(SettingsMembersTableShape, HasItsColumnsLockAndStamps) {
    const Shape& s = GetParam();
    const TableDef& t = tableOf(QString::fromLatin1(s.table), s.db);
    EXPECT_EQ(t.columns.size(), s.columns);
    EXPECT_EQ(t.hasLocked, s.locked);
    EXPECT_EQ(t.hasStamps, s.stamps);
    EXPECT_EQ(t.hasColumn(QStringLiteral("Locked")), s.locked);
    EXPECT_EQ(t.hasColumn(QStringLiteral("Modifie_nombre")), s.stamps);
    ASSERT_FALSE(t.columns.isEmpty());
    EXPECT_EQ(t.columns.first().name, QStringLiteral("Enr"));
    EXPECT_EQ(t.columns.first().type, ColumnType::Counter);
    if (s.stamps) {
        EXPECT_EQ(t.columns.last().name, QStringLiteral("Modifie_temps"));
    }
    // A name given twice would make the generated CREATE TABLE fail.
    EXPECT_EQ(columnNames(t).removeDuplicates(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsRegistrationsMembersPayments, SettingsMembersTableShape,
    testing::Values(Shape{"LICENCE", Db::Gestion, 157, false, false},
                    Shape{"LOCKED", Db::Gestion, 2, true, false},
                    Shape{"LOCKED", Db::Compta, 3, true, false},
                    Shape{"ACTIVITES", Db::Gestion, 227, true, true},
                    Shape{"ACTIVITES_log", Db::Gestion, 228, true, true},
                    Shape{"ACTIVITES_participants", Db::Gestion, 36, false, false},
                    Shape{"ACTIVITES_participants_log", Db::Gestion, 36, false, false},
                    Shape{"ACTIVITES_details", Db::Gestion, 14, false, false},
                    Shape{"ACTIVITES_details_log", Db::Gestion, 14, false, false},
                    Shape{"ACTIVITES_reglements", Db::Gestion, 18, false, false},
                    Shape{"ACTIVITES_reglements_log", Db::Gestion, 18, false, false},
                    Shape{"ACTIVITES_organismes", Db::Gestion, 16, false, false},
                    Shape{"ACTIVITES_organismes_log", Db::Gestion, 16, false, false},
                    Shape{"ACTIVITES_articles", Db::Gestion, 12, false, false},
                    Shape{"OD", Db::Gestion, 90, true, true},
                    Shape{"CONJOINTS", Db::Gestion, 18, false, false},
                    Shape{"ENFANTS", Db::Gestion, 15, false, false},
                    Shape{"CONJOINTS_situation", Db::Gestion, 14, true, true},
                    Shape{"ENFANTS_a_charge", Db::Gestion, 15, true, true},
                    Shape{"ENFANTS_situation", Db::Gestion, 18, true, true},
                    Shape{"MODES_reglement", Db::Gestion, 30, true, true},
                    Shape{"CAISSES", Db::Gestion, 12 + 1, false, false},  // + CAISSE_matricule
                    Shape{"LC_numeros", Db::Gestion, 7, true, false},
                    Shape{"COMMISSIONS", Db::Gestion, 15, true, true},
                    Shape{"ARTICLES", Db::Gestion, 20, true, true},
                    Shape{"OPTIONS", Db::Gestion, 157, false, false}),
    [](const testing::TestParamInfo<Shape>& info) {
        return std::string(info.param.table) + (info.param.db == Db::Compta ? "_Compta" : "");
    });

// ---- Columns whose type, size, place or case rule matters --------------------------------------

struct Spot {
    const char* table;
    const char* column;  // UTF-8
    ColumnType type;
    int size;  // Text only
    bool noCase;
    int position = -1;  // 0-based place in the table, -1 when it does not matter
};

TEST(CatalogueSettingsMembers, ColumnsKeepTheirTypesSizesAndPlaces) {
    using T = ColumnType;
    const Spot spots[] = {
        // settings
        {"LICENCE", "MONNAIE", T::Text, 1, false, 1},
        {"LICENCE", "PWD", T::Text, 128, false},  // Argon2id hash
        {"LICENCE", "CE_allocationUtilisées", T::Text, 100, false},
        {"LICENCE", "ACTIVITES_participation", T::Money, 0, false},
        {"LICENCE", "REVENU_valeur_point", T::Double, 0, false},
        {"LICENCE", "GMAIL_PORT", T::SmallInt, 0, false},
        {"LICENCE", "CESU_body", T::Memo, 0, false, 154},
        // registrations
        {"ACTIVITES", "ACTIVITE_table", T::Text, 15, true, 2},
        {"ACTIVITES", "ACTIVITE_matricule", T::Text, 15, true},
        {"ACTIVITES", "ACTIVITE_organisme", T::Int, 0, false},
        {"ACTIVITES", "ACTIVITE_participation", T::Double, 0, false},
        {"ACTIVITES", "ACTIVITE_virement", T::Byte, 0, false},
        {"ACTIVITES", "NOTE", T::Text, 255, false},
        {"ACTIVITES", "PRESTATION_libelle1", T::Text, 50, false, 110},
        {"ACTIVITES", "PRESTATION_prix_unitaire7", T::Money, 0, false},
        {"ACTIVITES", "PRESTATION_sansParticipation7", T::Bool, 0, false, 137},
        {"ACTIVITES", "FRAIS_taxe_aeroport", T::Money, 0, false, 138},
        {"ACTIVITES", "ECHEANCE_echeance", T::Money, 0, false, 218},
        {"ACTIVITES_log", "ACTIVITE_enr", T::Int, 0, false, 2},
        {"ACTIVITES_log", "ACTIVITE_table", T::Text, 15, true, 3},
        {"ACTIVITES_participants", "PARTICIPANT_option", T::Byte, 0, false, 7},
        {"ACTIVITES_participants", "PARTICIPANT_option7", T::Byte, 0, false, 13},
        {"ACTIVITES_participants", "PARTICIPANT_ayant-droit", T::Text, 50, false, 22},
        {"ACTIVITES_organismes", "REGLEMENT_echeance_date", T::Date, 0, false, 3},
        {"ACTIVITES_articles", "DETAIL_quantite", T::Double, 0, false},
        // members
        {"OD", "OD_matricule", T::Text, 10, true, 2},
        {"OD", "OD_mutuelle_code", T::Text, 30, false},  // as MUTUELLE_etablissement
        {"OD", "OD_cotisation_annuelle", T::Bool, 0, false, 80},
        {"CONJOINTS", "CONJOINT_matricule", T::Text, 10, true, 1},
        {"CONJOINTS", "CONJOINT_matricule2", T::Text, 10, true},
        {"CONJOINTS", "CONJOINT_bureau_email", T::Text, 100, false},
        {"ENFANTS", "ENFANT_matricule", T::Text, 10, true, 1},
        {"ENFANTS", "ENFANT_forfait_enfance", T::Money, 0, false},
        // payments
        {"CAISSES", "CAISSE_table", T::Text, 30, true},
        {"CAISSES", "CAISSE_montant", T::Money, 0, false},
        {"CAISSES", "CAISSE_matricule", T::Text, 15, true},
        {"ARTICLES", "ARTICLE_stock", T::Double, 0, false},
        {"ARTICLES", "ARTICLE_prix_vente", T::Money, 0, false},
        // options
        {"OPTIONS", "MODULE_ACD_colonne_libelle1", T::Text, 30, false, 31},
        {"OPTIONS", "MODULE_ACD_colonne_vba1", T::Text, 50, false, 32},
        {"OPTIONS", "MODULE_ANCV_colonne", T::Bool, 0, false, 40},
        {"OPTIONS", "MODULE_MEDIA_liste_colonne_format3", T::Text, 20, false, 79},
        {"OPTIONS", "MEDIA_codebarres_fontname", T::Text, 30, false, 80},
        {"OPTIONS", "OD_matricule2", T::Text, 30, false},  // a caption, not a member number
    };
    for (const Spot& s : spots) {
        const QString column = QString::fromUtf8(s.column);
        SCOPED_TRACE(std::string(s.table) + "." + s.column);
        const TableDef& t = tableOf(QString::fromLatin1(s.table));
        const int at = columnNames(t).indexOf(column);  // exact name, accents and case included
        ASSERT_GE(at, 0);
        const ColumnDef& c = t.columns[at];
        EXPECT_EQ(int(c.type), int(s.type));
        if (s.type == ColumnType::Text) {
            EXPECT_EQ(c.size, s.size);
        }
        EXPECT_EQ(c.caseInsensitive, s.noCase);
        if (s.position >= 0) {
            EXPECT_EQ(at, s.position);
        }
    }
    const ColumnDef* module = Catalogue::instance().column(QStringLiteral("LOCKED"),
                                                           QStringLiteral("MODULE"), Db::Compta);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->size, 100);
}

// The audit copies hold the same columns as their sources: a copy is written column by column.
TEST(CatalogueSettingsMembers, AuditCopiesMirrorTheirSources) {
    QStringList registration = columnNames(tableOf(QStringLiteral("ACTIVITES")));
    registration.insert(2, QStringLiteral("ACTIVITE_enr"));
    EXPECT_EQ(columnNames(tableOf(QStringLiteral("ACTIVITES_log"))), registration);
    for (const char* child : {"ACTIVITES_participants", "ACTIVITES_details", "ACTIVITES_reglements",
                              "ACTIVITES_organismes"}) {
        const QString name = QString::fromLatin1(child);
        SCOPED_TRACE(child);
        EXPECT_EQ(columnNames(tableOf(name + QStringLiteral("_log"))), columnNames(tableOf(name)));
    }
}

// ---- Indexes and foreign keys ------------------------------------------------------------------

QList<QStringList> indexColumns(const TableDef& t, bool unique) {
    QList<QStringList> out;
    for (const IndexDef& i : t.indexes)
        if (i.unique == unique)
            out << i.columns;
    return out;
}

TEST(CatalogueSettingsMembers, IndexesAndForeignKeysAsTheUpgradeCreatesThem) {
    auto list = [](std::initializer_list<const char*> names) {
        QList<QStringList> out;
        for (const char* n : names) out << QStringList{QString::fromLatin1(n)};
        return out;
    };
    EXPECT_EQ(indexColumns(tableOf(QStringLiteral("OD")), true), list({"OD_matricule"}));
    EXPECT_EQ(indexColumns(tableOf(QStringLiteral("ARTICLES")), true), list({"ARTICLE_id"}));
    // No unique index on the registration table: its file-number index named a missing column.
    EXPECT_TRUE(indexColumns(tableOf(QStringLiteral("ACTIVITES")), true).isEmpty());
    QList<QStringList> registrationIndexes{
        {QStringLiteral("ACTIVITE_table"), QStringLiteral("ACTIVITE_inscription")},
        {QStringLiteral("ACTIVITE_matricule"), QStringLiteral("ACTIVITE_date_debut")}};
    registrationIndexes += list({"ACTIVITE_table", "ACTIVITE_matricule", "ACTIVITE_id"});
    EXPECT_EQ(indexColumns(tableOf(QStringLiteral("ACTIVITES")), false), registrationIndexes);
    EXPECT_EQ(indexColumns(tableOf(QStringLiteral("ACTIVITES_log")), false),
              list({"ACTIVITE_enr", "ACTIVITE_table", "ACTIVITE_matricule", "ACTIVITE_id"}));
    EXPECT_EQ(indexColumns(tableOf(QStringLiteral("ACTIVITES_articles")), false),
              list({"DETAIL_id", "DETAIL_code"}));

    struct Fk {
        const char* table;
        const char* column;
        const char* refTable;
        const char* refColumn;
    };
    const Fk fks[] = {
        {"CONJOINTS", "CONJOINT_matricule", "OD", "OD_matricule"},
        {"ENFANTS", "ENFANT_matricule", "OD", "OD_matricule"},
        {"ACTIVITES_participants", "PARTICIPANT_id", "ACTIVITES", "Enr"},
        {"ACTIVITES_details", "DETAIL_id", "ACTIVITES", "Enr"},
        {"ACTIVITES_reglements", "REGLEMENT_id", "ACTIVITES", "Enr"},
        {"ACTIVITES_organismes", "REGLEMENT_id", "ACTIVITES", "Enr"},
        {"ACTIVITES_participants_log", "PARTICIPANT_id", "ACTIVITES_log", "Enr"},
        {"ACTIVITES_details_log", "DETAIL_id", "ACTIVITES_log", "Enr"},
        {"ACTIVITES_reglements_log", "REGLEMENT_id", "ACTIVITES_log", "Enr"},
        {"ACTIVITES_organismes_log", "REGLEMENT_id", "ACTIVITES_log", "Enr"},
    };
    for (const Fk& fk : fks) {
        SCOPED_TRACE(fk.table);
        const TableDef& t = tableOf(QString::fromLatin1(fk.table));
        ASSERT_EQ(t.foreignKeys.size(), 1);
        EXPECT_EQ(t.foreignKeys[0].column, QString::fromLatin1(fk.column));
        EXPECT_EQ(t.foreignKeys[0].refTable, QString::fromLatin1(fk.refTable));
        EXPECT_EQ(t.foreignKeys[0].refColumn, QString::fromLatin1(fk.refColumn));
        // The registration lines are read by their pointer: it is indexed too.
        if (t.name.startsWith(QStringLiteral("ACTIVITES_"))) {
            EXPECT_TRUE(indexColumns(t, false).contains(QStringList{t.foreignKeys[0].column}));
        }
    }
    for (const char* none : {"LICENCE", "OPTIONS", "CAISSES", "MODES_reglement", "LC_numeros",
                             "COMMISSIONS", "CONJOINTS_situation", "ENFANTS_a_charge",
                             "ENFANTS_situation", "ACTIVITES_articles", "OD", "ARTICLES"})
        EXPECT_TRUE(tableOf(QString::fromLatin1(none)).foreignKeys.isEmpty()) << none;
}

// Every key names real columns, exactly as spelt: the generated statements would fail otherwise.
TEST(CatalogueSettingsMembers, KeysNameExistingColumns) {
    for (const char* name :
         {"ACTIVITES", "ACTIVITES_log", "ACTIVITES_participants", "ACTIVITES_participants_log",
          "ACTIVITES_details", "ACTIVITES_details_log", "ACTIVITES_reglements",
          "ACTIVITES_reglements_log", "ACTIVITES_organismes", "ACTIVITES_organismes_log",
          "ACTIVITES_articles", "OD", "CONJOINTS", "ENFANTS", "ARTICLES"}) {
        SCOPED_TRACE(name);
        const TableDef& t = tableOf(QString::fromLatin1(name));
        const QStringList names = columnNames(t);
        for (const IndexDef& i : t.indexes)
            for (const QString& c : i.columns) EXPECT_TRUE(names.contains(c)) << c.toStdString();
        for (const ForeignKeyDef& fk : t.foreignKeys) {
            EXPECT_TRUE(names.contains(fk.column)) << fk.column.toStdString();
            EXPECT_TRUE(columnNames(tableOf(fk.refTable)).contains(fk.refColumn));
        }
    }
}

}  // namespace
}  // namespace qm::data
