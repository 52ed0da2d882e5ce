#include <gtest/gtest.h>

#include <QSet>

#include "core/money.h"
#include "core/services/macro_runner.h"
#include "core/services/scripted_message_service.h"
#include "support/test_database.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/loader/grid_loader.h"

using namespace qm;
using namespace qm::ui;
using core::Money;

namespace {

// Four registrations: amounts exact, a zero and a Null amount, a text holding a double quote,
// a Null text, dates, and a date-and-time column.
class GridLoaderTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        db.emplace();
        struct Row {
            const char16_t* activity;
            const char* member;
            QDate date;
            QVariant amount;
            int state;
            QVariant option;
            QDateTime changed;
        };
        const Row rows[] = {
            {u"Billetterie",
             "M1",
             {2024, 3, 1},
             QVariant::fromValue(Money::fromCents(1250)),
             1,
             QString::fromUtf16(u"Tarif \"réduit\""),
             {{2024, 3, 1}, {14, 30}}},
            {u"Cinéma",
             "M2",
             {2024, 3, 2},
             QVariant::fromValue(Money()),
             0,
             QVariant(),
             {{2024, 3, 2}, {9, 0}}},
            {u"Cinéma",
             "M3",
             {2024, 3, 2},
             QVariant(),
             2,
             QString("Standard"),
             {{2024, 3, 4}, {0, 0}}},
            {u"Billetterie",
             "M4",
             {2024, 3, 10},
             QVariant::fromValue(Money::fromCents(300000)),
             1,
             QString("Standard"),
             {{2024, 3, 10}, {23, 59, 59}}},
        };
        for (const Row& r : rows)
            keys << db->conn().insert(
                "INSERT INTO ACTIVITES (ACTIVITE_table, ACTIVITE_matricule, ACTIVITE_inscription, "
                "TOTAL_famille, ACCORD_etat, ACTIVITE_option, Modifie_le) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {QString::fromUtf16(r.activity), QString(r.member), r.date, r.amount, r.state,
                 r.option, r.changed});
    }

    GridLoadRequest request() {
        GridLoadRequest r;
        r.from = db->conn().dialect().tableRef("ACTIVITES", data::Db::Gestion);
        r.columns = {
            {"Activité", "ACTIVITE_table", u'A'},
            {"Réf. Adhérent", "ACTIVITE_matricule", u'A'},
            {"Inscription", "ACTIVITE_inscription", u'D'},
            {"Montant", "TOTAL_famille", u'N'},
            {"Option", "ACTIVITE_option", u'A'},
            {"Calcul", "0", u'N'},
            {"Vide", "", u'A'},
            {"Modifié", "Modifie_le", u'D'},
        };
        r.orderBy = "Enr";
        return r;
    }

    QList<qint64> loadedKeys(const GridLoadRequest& r) {
        const GridLoadResult result = loadGridFromQuery(db->conn(), r, &macros, &messages);
        EXPECT_TRUE(result.ok) << qPrintable(messages.lastText());
        QList<qint64> out;
        for (int row = 0; row < result.data.rowCount(); ++row) out << result.data.key(row);
        return out;
    }

    std::optional<test::TestDatabase> db;
    QList<qint64> keys;
    core::FakeMacroRunner macros;
    core::ScriptedMessageService messages;
};

TEST_P(GridLoaderTest, LoadsTypedRowsWithTheirKeysAndRunsRowMacros) {
    GridLoadRequest r = request();
    r.columns[5].type = u'A';  // the macro writes a text
    r.macros[0] = {"CalculLigne", 5};
    r.macroArg1 = 1;
    r.macroArg3 = "01/03/2024";
    r.extraFields = {"ACCORD_etat"};
    macros.on("Fonctions", "CalculLigne", [](QVariantList& args) {
        QVariantList records = args[0].toList();
        const int field = args[1].toInt();
        for (QVariant& record : records) {
            QVariantList fields = record.toList();
            // The extra field after the key reaches the macro.
            fields[field] = fields[1].toString() + "/" + fields[9].toString();
            record = fields;
        }
        args[0] = records;
        return core::MacroResult{true, {}, {}};
    });

    const GridLoadResult result = loadGridFromQuery(db->conn(), r, &macros, &messages);
    ASSERT_TRUE(result.ok) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.count(), 0);
    const ListData& d = result.data;
    ASSERT_EQ(result.records(), 4);
    EXPECT_EQ(d.columnCount(), 8) << "the key and extra fields are no columns";
    EXPECT_EQ(d.key(0), keys[0]);

    EXPECT_EQ(d.column(3).type, ListColumnType::Money);
    EXPECT_EQ(d.value(0, 3).value<Money>(), Money::fromCents(1250));
    EXPECT_TRUE(d.isNull(2, 3));
    EXPECT_EQ(d.column(2).type, ListColumnType::Date);
    EXPECT_EQ(d.value(3, 2).toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(d.column(7).type, ListColumnType::DateTime);
    EXPECT_EQ(d.value(3, 7).toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59)));
    EXPECT_EQ(d.displayText(0, 4), QString::fromUtf16(u"Tarif \"réduit\""));
    EXPECT_TRUE(d.isNull(0, 6));
    EXPECT_EQ(d.displayText(1, 5), "M2/0");

    ASSERT_EQ(macros.calls().size(), 1u);
    const QVariantList& args = macros.calls()[0].args;
    EXPECT_EQ(args.size(), 5);
    EXPECT_EQ(args[1].toInt(), 5);
    EXPECT_EQ(args[2].toInt(), 1);
    EXPECT_EQ(args[4].toString(), "01/03/2024");
    // Macros see amounts as plain numbers.
    EXPECT_EQ(args[0].toList()[0].toList()[3].toDouble(), 12.5);
}

// A wide list showing a few columns: the others are neither selected nor held, read as Null,
// take a value when one is set, and sort and group like any column.
TEST_P(GridLoaderTest, ColumnsNotShownAreNeitherSelectedNorHeld) {
    GridLoadRequest r = request();
    r.columns[4].expression = "";
    const GridQuery q = buildGridQuery(r);
    EXPECT_FALSE(q.sql.contains("ACTIVITE_option")) << qPrintable(q.sql);
    EXPECT_FALSE(q.sql.contains("NULL")) << qPrintable(q.sql);
    EXPECT_EQ(q.selected, (std::vector<int>{0, 1, 2, 3, 5, 7}));

    GridLoadResult result = loadGridFromQuery(db->conn(), r, &macros, &messages);
    ASSERT_EQ(result.records(), 4);
    ListData& d = result.data;
    EXPECT_TRUE(d.isAbsent(4) && d.isAbsent(6));
    EXPECT_FALSE(d.isAbsent(7));
    EXPECT_TRUE(d.isNull(2, 4));
    EXPECT_EQ(d.textAt(2, 4), QString());
    EXPECT_EQ(d.value(3, 7).toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59)));
    EXPECT_EQ(d.key(3), keys[3]);

    d.setText(1, 6, "rempli");
    EXPECT_FALSE(d.isAbsent(6));
    EXPECT_EQ(d.displayText(1, 6), "rempli");
    EXPECT_TRUE(d.isNull(0, 6));
    d.keepRows({3, 1});
    EXPECT_EQ(d.displayText(1, 6), "rempli");
    EXPECT_TRUE(d.isNull(0, 4));

    GroupedList list;
    list.setData(d);
    ASSERT_TRUE(list.addLevel("Option"));
    list.setCurrentColumn(6);
    list.setSortOrder(6, SortOrder::Descending);
    list.regroup();
    EXPECT_EQ(list.recordCount(), 2);
    EXPECT_EQ(list.rowKey(1), keys[1]) << "the filled value sorts first, descending";
}

TEST_P(GridLoaderTest, SelectionFiltersAreBoundConditions) {
    struct Case {
        const char* name;
        int column;
        QVariant value;
        QList<int> expected;  // indexes into keys
    };
    const Case cases[] = {
        {"an amount, exact", 3, QVariant::fromValue(Money::fromCents(1250)), {0}},
        {"an amount typed as text", 3, QString("3000,00"), {3}},
        {"zero also finds the empty amounts", 3, QString("0"), {1, 2}},
        {"a zero amount as a value", 3, QVariant::fromValue(Money()), {1, 2}},
        {"a text with a double quote", 4, QString::fromUtf16(u"Tarif \"réduit\""), {0}},
        {"a text that would break quoted SQL", 4, QString("x' OR '1'='1"), {}},
        {"an empty value finds the Null texts", 4, QString(), {1}},
        {"a day", 2, QDate(2024, 3, 2), {1, 2}},
        {"a day of a date-and-time column", 7, QDate(2024, 3, 10), {3}},
        {"a date typed as text", 2, QString("01/03/2024"), {0}},
        // What cannot be stored in the column finds nothing, on every engine.
        {"a text that is no amount", 3, QString("abc"), {}},
        {"a text that is no date", 2, QString("32/13/2026"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridLoadRequest r = request();
        r.filter = {true, c.column, c.value, std::nullopt};
        const GridQuery q = buildGridQuery(r);
        EXPECT_FALSE(q.filterOnRecords);
        if (c.value.toString().size() > 1) {
            EXPECT_FALSE(q.sql.contains(c.value.toString())) << qPrintable(q.sql);
        }
        QList<qint64> expected;
        for (int i : c.expected) expected << keys[i];
        EXPECT_EQ(loadedKeys(r), expected) << qPrintable(q.sql);
    }
}

TEST_P(GridLoaderTest, CallerConditionsAndRangesCombineWithTheFilter) {
    GridLoadRequest r = request();
    r.where = {"ACCORD_etat = ?", {1}};
    EXPECT_TRUE(buildGridQuery(r).sql.endsWith(" WHERE (ACCORD_etat = ?) ORDER BY Enr"));
    EXPECT_EQ(loadedKeys(r), QList<qint64>({keys[0], keys[3]}));

    r.filter = {true, 0, QString("Billetterie"), std::nullopt};
    r.where = {"ACCORD_etat <> ?", {1}};
    EXPECT_EQ(loadedKeys(r), QList<qint64>());
    r.where = {"ACCORD_etat = ?", {1}};
    EXPECT_EQ(loadedKeys(r), QList<qint64>({keys[0], keys[3]}));

    // A range on a date-and-time column: from the first day included to the last excluded.
    r.where = {};
    r.filter = {true, 7, {}, core::DateRange::between(QDate(2024, 3, 2), QDate(2024, 3, 4))};
    EXPECT_EQ(loadedKeys(r), QList<qint64>({keys[1], keys[2]}));
}

TEST_P(GridLoaderTest, FiltersOnComputedColumnsApplyToTheRecords) {
    GridLoadRequest r = request();
    r.where = {"ACCORD_etat > ?", {0}};
    r.macros[1] = {"Marque", 5};
    macros.on("Fonctions", "Marque", [](QVariantList& args) {
        QVariantList records = args[0].toList();
        for (QVariant& record : records) {
            QVariantList f = record.toList();
            f[5] = f[1].toString() == "M3" ? 7 : 1;
            record = f;
        }
        args[0] = records;
        return core::MacroResult{true, {}, {}};
    });

    // On the macro's column: nothing in SQL, the records kept after the macro.
    r.filter = {true, 5, 7, std::nullopt};
    const GridQuery q = buildGridQuery(r);
    EXPECT_TRUE(q.filterOnRecords);
    EXPECT_TRUE(q.sql.contains(" WHERE (ACCORD_etat > ?)")) << qPrintable(q.sql);
    const GridLoadResult result = loadGridFromQuery(db->conn(), r, &macros, &messages);
    EXPECT_EQ(result.records(), 1);
    EXPECT_EQ(result.data.key(0), keys[2]);

    // A macro column no macro fills, and a column selected as Null: valid SQL, filtered here.
    r.macros[1] = {};
    r.filter = {true, 5, 7, std::nullopt};
    EXPECT_EQ(loadedKeys(r), QList<qint64>());
    r.filter = {true, 5, QString("0"), std::nullopt};
    EXPECT_EQ(loadedKeys(r), QList<qint64>({keys[0], keys[2], keys[3]}));
    r.filter = {true, 6, QString(), std::nullopt};
    EXPECT_EQ(loadedKeys(r), QList<qint64>({keys[0], keys[2], keys[3]}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_P(GridLoaderTest, MacroFailuresAreIgnored) {
    GridLoadRequest r = request();
    r.macros[0] = {"Absente", 5};
    macros.fails("Fonctions", "Absente", "Procédure introuvable");
    const GridLoadResult result = loadGridFromQuery(db->conn(), r, &macros, &messages);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.records(), 4);
    EXPECT_EQ(result.data.displayText(0, 5), "0");
    // Without a macro project at all.
    EXPECT_EQ(loadGridFromQuery(db->conn(), r, nullptr, &messages).records(), 4);
    EXPECT_EQ(messages.count(), 0);

    // No record read: no macro called.
    r.where = {"ACCORD_etat = ?", {9}};
    macros.returns("Fonctions", "Compte", 1);
    r.macros[0] = {"Compte", 5};
    EXPECT_EQ(loadGridFromQuery(db->conn(), r, &macros, &messages).records(), 0);
    EXPECT_EQ(macros.callCount("Fonctions", "Compte"), 0);
}

TEST_P(GridLoaderTest, AFailingStatementTellsTheUserAndGivesAnEmptyList) {
    GridLoadRequest r = request();
    r.columns[1].expression = "ACTIVITE_inexistante";
    const GridLoadResult result = loadGridFromQuery(db->conn(), r, &macros, &messages);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.records(), 0);
    EXPECT_EQ(result.data.columnCount(), 8);
    ASSERT_EQ(messages.count(), 1);
    const core::MsgRequest& m = messages.requests()[0];
    EXPECT_EQ(m.title, "Anomalie");
    EXPECT_EQ(m.kind, core::MsgKind::Ok);
    EXPECT_EQ(m.seconds, 30);
    EXPECT_TRUE(
        m.text.startsWith("La requête a été exécutée mais a générée une erreur grave en "
                          "utilisant la base de données\n"))
        << qPrintable(m.text);
    EXPECT_TRUE(m.text.contains(" pour le motif suivant : "));
    if (!onServer()) {
        EXPECT_TRUE(m.text.contains(db->target().gestionPath())) << qPrintable(m.text);
    }
}

TEST_P(GridLoaderTest, AMissingAccountingDatabaseGivesAnEmptyListQuietly) {
    test::TestDatabase::Options options;
    options.withCompta = false;
    test::TestDatabase gestionOnly(options);
    if (gestionOnly.conn().isComptaOpen())
        GTEST_SKIP() << "the accounting schema always exists on the server";
    GridLoadRequest r;
    r.db = data::Db::Compta;
    r.from = "DOSSIERS";
    r.columns = {{"Exercice", "DOSSIER_exercice", u'A'}};
    const GridLoadResult result = loadGridFromQuery(gestionOnly.conn(), r, &macros, &messages);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.records(), 0);
    EXPECT_EQ(messages.count(), 0);
}

TEST(GridLoaderColumns, TypesComeFromTheCatalogueOrTheLetter) {
    struct Case {
        ColumnEntry entry;
        ListColumnType type;
        ListTotal total;
    };
    const Case cases[] = {
        {{"Coût", "TOTAL_famille", u'N'}, ListColumnType::Money, ListTotal::Sum},
        {{"Coût", "ACTIVITES.TOTAL_ce", u'N'}, ListColumnType::Money, ListTotal::Sum},
        {{"Etat", "ACCORD_etat", u'N'}, ListColumnType::Integer, ListTotal::None},
        {{"Jours", "ACTIVITE_nombre_jours", u'N'}, ListColumnType::Integer, ListTotal::Sum},
        {{"Début", "ACTIVITE_date_debut", u'D'}, ListColumnType::Date, ListTotal::None},
        {{"Calcul", "0", u'N'}, ListColumnType::Real, ListTotal::None},
        {{"Texte", "ACTIVITE_table || ACTIVITE_saison", u'A'},
         ListColumnType::Text,
         ListTotal::None},
        {{"Quand", "", u'D'}, ListColumnType::Date, ListTotal::None},
    };
    for (const Case& c : cases) {
        const ListColumn col = resolveListColumn(c.entry);
        EXPECT_EQ(col.type, c.type) << qPrintable(c.entry.expression);
        EXPECT_EQ(col.total, c.total) << qPrintable(c.entry.expression);
        EXPECT_EQ(col.key, c.entry.caption);
    }
    ColumnEntry explicitType{"Prix", "0", u'N'};
    explicitType.display = ListColumn::money("ignored");
    EXPECT_EQ(resolveListColumn(explicitType).type, ListColumnType::Money);
    EXPECT_EQ(resolveListColumn(explicitType).key, "Prix");
}

QM_ON_EVERY_ENGINE(GridLoaderTest);

}  // namespace
