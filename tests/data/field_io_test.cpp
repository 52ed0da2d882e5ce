#include "data/field_io.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <memory>

#include "core/money.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/query.h"
#include "support/test_database.h"

using namespace qm::data;
using qm::core::Money;
using qm::test::TestDatabase;

namespace {

// One column of each logical type, as a small table of our own.
const TableDef& essai() {
    static const TableDef def = TableBuilder(QStringLiteral("ESSAI_champs"))
                                    .text(QStringLiteral("ESSAI_texte"), 5)
                                    .memo(QStringLiteral("ESSAI_memo"))
                                    .integer(QStringLiteral("ESSAI_entier"))
                                    .smallInt(QStringLiteral("ESSAI_petit"))
                                    .byte(QStringLiteral("ESSAI_octet"))
                                    .real(QStringLiteral("ESSAI_reel"))
                                    .money(QStringLiteral("ESSAI_montant"))
                                    .yesNo(QStringLiteral("ESSAI_oui"))
                                    .date(QStringLiteral("ESSAI_jour"))
                                    .dateTime(QStringLiteral("ESSAI_instant"))
                                    .build();
    return def;
}

QVariant money(const char* text) {
    return QVariant::fromValue(Money::parse(QString::fromUtf8(text)));
}
QVariant null() {
    return QVariant(QMetaType::fromType<QString>());
}

QString shown(const QVariant& v) {
    if (!v.isValid())
        return QStringLiteral("<Empty>");
    if (v.isNull())
        return QStringLiteral("<Null>");
    return QStringLiteral("%1 (%2)").arg(valueText(v), QString::fromLatin1(v.typeName()));
}

// Null expected: the field is Null whatever its type; otherwise type and value both count.
void expectValue(const QVariant& actual, const QVariant& expected, const QString& what) {
    if (expected.isNull()) {
        EXPECT_TRUE(actual.isValid() && actual.isNull())
            << qPrintable(what) << " → " << qPrintable(shown(actual));
        return;
    }
    EXPECT_EQ(actual.metaType(), expected.metaType())
        << qPrintable(what) << " → " << qPrintable(shown(actual));
    EXPECT_TRUE(actual == expected) << qPrintable(what) << " → " << qPrintable(shown(actual))
                                    << ", attendu " << qPrintable(shown(expected));
}

// A test database on each engine, with the table of every logical type.
class DatabaseTest : public qm::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        for (const QString& sql : conn().dialect().createTable(essai())) conn().exec(sql);
    }
    Connection& conn() { return db.conn(); }
    TestDatabase db;
};

}  // namespace

// ---- display expressions ----------------------------------------------------------------------

struct DisplayCase {
    const char* column;
    QVariantMap row;
    QVariant expected;  // text, Null, or the raw ten-thousandths of an amount
};

namespace {

// The columns the display expressions read, typed as in the catalogue.
const TableDef& displayed() {
    static const TableDef def = TableBuilder(QStringLiteral("ESSAI_affichage"))
                                    .smallInt(QStringLiteral("OD_genre"))
                                    .smallInt(QStringLiteral("PARTICIPANT_genre"))
                                    .smallInt(QStringLiteral("ACCORD_etat"))
                                    .smallInt(QStringLiteral("COMMANDE_etat"))
                                    .date(QStringLiteral("COMMANDE_date"))
                                    .money(QStringLiteral("TOTAL_ce"))
                                    .money(QStringLiteral("PARTICIPATION_montant"))
                                    .build();
    return def;
}

class DisplayExpressionTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        for (const QString& sql : conn().dialect().createTable(displayed())) conn().exec(sql);
    }
    // The expression evaluated over one row holding the given values, Null elsewhere.
    QVariant evaluate(const QString& expr, const QVariantMap& row) {
        conn().exec(QStringLiteral("DELETE FROM ESSAI_affichage"));
        Record r(displayed());
        for (auto it = row.begin(); it != row.end(); ++it) r.setValue(it.key(), it.value());
        const qint64 enr = r.insert(conn());
        return conn().scalar(
            QStringLiteral("SELECT %1 FROM ESSAI_affichage WHERE Enr = ?").arg(expr), {enr});
    }
};
QM_ON_EVERY_ENGINE(DisplayExpressionTest);

}  // namespace

TEST_P(DisplayExpressionTest, CodesShowTheSameTextsAsTheWindows) {
    const QVariant delivered = QDate(2024, 3, 15);
    const std::vector<DisplayCase> cases = {
        {"OD_genre", {{"OD_genre", 1}}, "Monsieur"},
        {"OD_genre", {{"OD_genre", 2}}, "Madame"},
        {"OD_genre", {{"OD_genre", 3}}, "Mademoiselle"},
        {"OD_genre", {{"OD_genre", 0}}, " "},
        {"OD_genre", {{"OD_genre", 4}}, " "},
        {"OD_genre", {}, " "},
        {"PARTICIPANT_genre", {{"PARTICIPANT_genre", 1}}, "M."},
        {"PARTICIPANT_genre", {{"PARTICIPANT_genre", 2}}, "Mme"},
        {"PARTICIPANT_genre", {{"PARTICIPANT_genre", 3}}, "Melle"},
        {"PARTICIPANT_genre", {{"PARTICIPANT_genre", 9}}, " "},
        {"ACCORD_etat", {{"ACCORD_etat", 0}}, "En cours"},
        {"ACCORD_etat", {{"ACCORD_etat", 1}}, QString::fromUtf8("Accepté")},
        {"ACCORD_etat", {{"ACCORD_etat", 2}}, QString::fromUtf8("Refusé")},
        {"ACCORD_etat", {{"ACCORD_etat", 3}}, QString::fromUtf8("Reporté")},
        {"ACCORD_etat", {{"ACCORD_etat", -1}}, QString::fromUtf8("Reporté")},
        {"COMMANDE_etat", {{"COMMANDE_etat", 0}}, "En cours"},
        {"COMMANDE_etat", {{"COMMANDE_etat", 1}}, QString::fromUtf8("Envoyée")},
        {"COMMANDE_etat", {{"COMMANDE_etat", 2}}, QString::fromUtf8("Livrée")},
        {"COMMANDE_etat", {{"COMMANDE_etat", 3}}, QString::fromUtf8("Utilisée")},
        {"COMMANDE_etat", {{"COMMANDE_etat", 4}}, QString::fromUtf8("Epargnée")},
        {"COMMANDE_etat", {}, QString::fromUtf8("Epargnée")},
        {"Livraison", {{"COMMANDE_etat", 0}}, "En cours"},
        {"Livraison", {{"COMMANDE_etat", 1}}, QString::fromUtf8("Envoyée")},
        {"Livraison", {{"COMMANDE_etat", 2}}, QString::fromUtf8("Livrée")},
        {"Livraison", {{"COMMANDE_etat", 7}}, QString::fromUtf8("Livrée")},
        {"COMMANDE_date", {{"COMMANDE_etat", 2}, {"COMMANDE_date", delivered}}, "2024-03-15"},
        {"COMMANDE_date", {{"COMMANDE_etat", 1}, {"COMMANDE_date", delivered}}, null()},
        {"COMMANDE_date", {{"COMMANDE_date", delivered}}, null()},
        {"TOTAL_ce", {{"TOTAL_ce", money("80")}}, 800000},
        {"TOTAL_ce", {{"TOTAL_ce", money("80")}, {"PARTICIPATION_montant", money("0")}}, 800000},
        {"TOTAL_ce", {{"TOTAL_ce", money("80")}, {"PARTICIPATION_montant", money("12,5")}}, 125000},
    };
    for (const DisplayCase& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        const QString expr = getDisplayExpression(conn().dialect(), column);
        ASSERT_FALSE(expr.isEmpty()) << c.column;
        const QVariant v = evaluate(expr, c.row);
        const QString what =
            column + QLatin1Char(' ') + shown(c.row.value(QStringLiteral("COMMANDE_etat")));
        if (c.expected.isNull())
            EXPECT_TRUE(v.isNull()) << qPrintable(what) << " → " << qPrintable(v.toString());
        else if (c.expected.typeId() == QMetaType::Int)
            EXPECT_EQ(v.toLongLong(), c.expected.toLongLong()) << qPrintable(what);
        else
            EXPECT_EQ(v.toString(), c.expected.toString()) << qPrintable(what);
    }
}

TEST_P(DisplayExpressionTest, OtherNamesAndOtherCaseGiveNoExpression) {
    for (const char* name : {"od_genre", "OD_GENRE", "livraison", "Total_ce", "OD_nom", ""})
        EXPECT_TRUE(getDisplayExpression(conn().dialect(), QString::fromLatin1(name)).isEmpty())
            << name;
}

TEST_P(DisplayExpressionTest, NullToZeroMakesAnEmptySumZero) {
    const QString sum = sqlNullToZero(conn().dialect(), QStringLiteral("SUM(x)"));
    const QVariant v =
        conn().scalar(QStringLiteral("SELECT %1 FROM (SELECT 1 AS x) AS r WHERE 1 = 0").arg(sum));
    ASSERT_FALSE(v.isNull());
    EXPECT_EQ(v.toLongLong(), 0);
}

// ---- writing fields ---------------------------------------------------------------------------

struct WriteCase {
    const char* column;
    const char* text;
    QVariant expected;
};

TEST(SetFieldFromControl, TextFormByColumnType) {
    const std::vector<WriteCase> cases = {
        // yes/no: the "no" words in any case; anything else is yes
        {"ESSAI_oui", "Non", false},
        {"ESSAI_oui", "non", false},
        {"ESSAI_oui", "NON", false},
        {"ESSAI_oui", "faux", false},
        {"ESSAI_oui", "No", false},
        {"ESSAI_oui", "FALSE", false},
        {"ESSAI_oui", " 0 ", false},
        {"ESSAI_oui", "", false},
        {"ESSAI_oui", "Oui", true},
        {"ESSAI_oui", "n", true},
        // TEXT(n) takes up to n characters (more is refused, below), MEMO any; empty is Null
        {"ESSAI_texte", "abcde", QStringLiteral("abcde")},
        {"ESSAI_texte", "  ab  ", QStringLiteral("ab")},
        {"ESSAI_texte", "", null()},
        {"ESSAI_memo", "abcdefg", QStringLiteral("abcdefg")},
        {"ESSAI_memo", "   ", null()},
        // whole numbers: the number at the start, point as decimal separator
        {"ESSAI_entier", "12,5", 12},
        {"ESSAI_entier", "3 000", 3000},
        {"ESSAI_entier", "abc", 0},
        {"ESSAI_entier", "", 0},
        {"ESSAI_entier", "-7.6", -8},
        {"ESSAI_octet", "12,5", 12},
        // SmallInt takes the text itself: empty is Null, a French decimal is rounded by the field
        {"ESSAI_petit", "", null()},
        {"ESSAI_petit", "42", 42},
        {"ESSAI_petit", "12,5", 12},
        // amounts
        {"ESSAI_montant", "12,5", money("12,50")},
        {"ESSAI_montant", "1 234,56 €", money("1234,56")},
        {"ESSAI_montant", "", money("0")},
        {"ESSAI_reel", "0,125", 0.125},
        {"ESSAI_reel", "", 0.0},
        // dates: French as typed, empty is Null
        {"ESSAI_jour", "15/03/2024", QDate(2024, 3, 15)},
        {"ESSAI_jour", "15/03/24", QDate(2024, 3, 15)},
        {"ESSAI_jour", "01/01/45", QDate(1945, 1, 1)},
        {"ESSAI_jour", "", null()},
        {"ESSAI_instant", "15/03/2024 08:30", QDateTime(QDate(2024, 3, 15), QTime(8, 30))},
    };
    for (const WriteCase& c : cases) {
        Record r(essai());
        const QString column = QString::fromLatin1(c.column);
        setFieldFromControl(r, column, QString::fromUtf8(c.text));
        expectValue(
            r.value(column), c.expected,
            column + QStringLiteral(" ← «") + QString::fromUtf8(c.text) + QStringLiteral("»"));
    }
}

struct ItemCase {
    const char* column;
    QVariant itemValue;
    bool checked;
    QVariant expected;
};

TEST(SetFieldFromControl, ItemFormByColumnType) {
    const std::vector<ItemCase> cases = {
        {"ESSAI_oui", QStringLiteral("Non"), true, true},
        {"ESSAI_oui", QStringLiteral("Oui"), false, false},
        // the item form reads every whole-number type and writes 0 for an empty value
        {"ESSAI_petit", QString(), false, 0},
        {"ESSAI_petit", QStringLiteral("12,5"), false, 12},
        {"ESSAI_entier", QStringLiteral("  3 000 "), false, 3000},
        {"ESSAI_montant", QString(), false, money("0")},
        {"ESSAI_montant", QLocale(QLocale::French, QLocale::France).toCurrencyString(12.5), false,
         money("12,50")},
        {"ESSAI_jour", QString(), false, null()},
        {"ESSAI_jour", QDate(2024, 3, 15), false, QDate(2024, 3, 15)},
    };
    for (const ItemCase& c : cases) {
        Record r(essai());
        const QString column = QString::fromLatin1(c.column);
        MemoryFieldSource item(column, c.itemValue, c.checked);
        // The text argument is ignored when an item is given.
        setFieldFromControl(r, column, QStringLiteral("999"), &item);
        expectValue(r.value(column), c.expected,
                    column + QStringLiteral(" ← item ") + shown(c.itemValue));
    }
}

TEST(SetFieldFromControl, RefusedValuesAndUnknownNamesThrow) {
    Record r(essai());
    EXPECT_THROW(setFieldFromControl(r, QStringLiteral("ESSAI_jour"), QStringLiteral("32/13/2024")),
                 DbError);
    EXPECT_THROW(setFieldFromControl(r, QStringLiteral("ESSAI_octet"), QStringLiteral("300")),
                 DbError);
    EXPECT_THROW(setFieldFromControl(r, QStringLiteral("ESSAI_petit"), QStringLiteral("40000")),
                 DbError);
    // A text is never cut to its column, from text or from a source; an amount reads whole.
    EXPECT_THROW(setFieldFromControl(r, QStringLiteral("ESSAI_texte"), QStringLiteral("abcdef")),
                 DbError);
    MemoryFieldSource longText(QStringLiteral("ESSAI_texte"), QStringLiteral("abcdef"));
    EXPECT_THROW(setFieldFromControl(r, QStringLiteral("ESSAI_texte"), QString(), &longText),
                 DbError);
    EXPECT_THROW(setFieldFromControl(r, QStringLiteral("ESSAI_montant"), QStringLiteral("12abc")),
                 DbError);
    // Field names are exact.
    EXPECT_THROW(setFieldFromControl(r, QStringLiteral("essai_texte"), QStringLiteral("a")),
                 DbError);
    EXPECT_FALSE(r.isModified());
}

// ---- showing fields ---------------------------------------------------------------------------

struct ShowCase {
    const char* column;
    QVariant stored;
    QVariant shownValue;  // invalid: the item is left as it was
};

TEST(SetControlFromField, ItemShowsFieldByColumnType) {
    const QLocale fr(QLocale::French, QLocale::France);
    const std::vector<ShowCase> cases = {
        {"ESSAI_entier", 0, {}},
        {"ESSAI_entier", QVariant(), {}},
        {"ESSAI_entier", 1234, QStringLiteral("1234")},
        {"ESSAI_reel", 12.5, QStringLiteral("12,5")},
        {"ESSAI_reel", 0.0, {}},
        {"ESSAI_montant", money("12,5"), fr.toCurrencyString(12.5)},
        {"ESSAI_montant", money("0"), {}},
        {"ESSAI_petit", 7, 7},
        {"ESSAI_petit", 0, 0},
        {"ESSAI_texte", QStringLiteral("abc"), QStringLiteral("abc")},
        {"ESSAI_jour", QDate(2024, 3, 15), QDate(2024, 3, 15)},
    };
    for (const ShowCase& c : cases) {
        Record r(essai());
        const QString column = QString::fromLatin1(c.column);
        r.setValue(column, c.stored);
        MemoryFieldSource item(column, QStringLiteral("avant"));
        setControlFromField(r, column, item);
        const QString what = column + QStringLiteral(" = ") + shown(c.stored);
        if (!c.shownValue.isValid()) {
            EXPECT_EQ(item.writes(), 0) << qPrintable(what);
            EXPECT_EQ(item.value(), QVariant(QStringLiteral("avant"))) << qPrintable(what);
        } else {
            expectValue(item.value(), c.shownValue, what);
        }
    }
}

TEST(SetControlFromField, YesNoSetsTheCheckStateOnly) {
    Record r(essai());
    MemoryFieldSource item(QStringLiteral("ESSAI_oui"), QStringLiteral("texte"), false);
    r.setValue(QStringLiteral("ESSAI_oui"), true);
    setControlFromField(r, QStringLiteral("ESSAI_oui"), item);
    EXPECT_TRUE(item.isChecked());
    EXPECT_EQ(item.value().toString(), QStringLiteral("texte"));
    r.setValue(QStringLiteral("ESSAI_oui"), false);
    setControlFromField(r, QStringLiteral("ESSAI_oui"), item);
    EXPECT_FALSE(item.isChecked());
}

// ---- reading fields ---------------------------------------------------------------------------

TEST(GetField, NullMissingAndOtherCase) {
    Record r(essai());
    r.setValue(QStringLiteral("ESSAI_montant"), money("12,5"));
    r.setValue(QStringLiteral("ESSAI_jour"), QDate(2024, 3, 15));

    bool found = false;
    EXPECT_EQ(getFieldText(r, QStringLiteral("ESSAI_texte"), QStringLiteral("déf"), &found),
              QString());
    EXPECT_TRUE(found);
    EXPECT_EQ(getFieldText(r, QStringLiteral("ESSAI_montant"), {}, &found), QStringLiteral("12,5"));
    EXPECT_EQ(getFieldText(r, QStringLiteral("ESSAI_jour"), {}, &found),
              QStringLiteral("15/03/2024"));
    EXPECT_EQ(getFieldText(r, QStringLiteral("ESSAI_oui"), {}, &found), QStringLiteral("Faux"));
    EXPECT_EQ(getFieldText(r, QStringLiteral("AUTRE"), QStringLiteral("déf"), &found),
              QStringLiteral("déf"));
    EXPECT_FALSE(found);
    EXPECT_EQ(getFieldText(r, QStringLiteral("essai_montant"), QStringLiteral("déf"), &found),
              QStringLiteral("déf"));
    EXPECT_FALSE(found);

    EXPECT_FALSE(getFieldValue(r, QStringLiteral("ESSAI_texte")).isValid());
    EXPECT_FALSE(getFieldValue(r, QStringLiteral("AUTRE")).isValid());
    EXPECT_EQ(getFieldValue(r, QStringLiteral("ESSAI_montant")).value<Money>(),
              Money::fromCents(1250));
}

// ---- records on a database --------------------------------------------------------------------

class RecordTest : public DatabaseTest {};
QM_ON_EVERY_ENGINE(RecordTest);

TEST_P(RecordTest, InsertLoadAndUpdateOnlyChangedColumns) {
    Record r(essai());
    setFieldFromControl(r, QStringLiteral("ESSAI_texte"), QStringLiteral("abcde"));
    setFieldFromControl(r, QStringLiteral("ESSAI_montant"), QStringLiteral("12,5"));
    setFieldFromControl(r, QStringLiteral("ESSAI_oui"), QStringLiteral("Oui"));
    setFieldFromControl(r, QStringLiteral("ESSAI_jour"), QStringLiteral("29/02/2024"));
    setFieldFromControl(r, QStringLiteral("ESSAI_reel"), QStringLiteral("0,125"));
    const qint64 enr = r.insert(conn());
    EXPECT_GT(enr, 0);
    EXPECT_EQ(r.enr(), enr);
    EXPECT_FALSE(r.isNew());
    EXPECT_FALSE(r.isModified());

    std::optional<Record> loaded = Record::load(conn(), essai(), enr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->value(QStringLiteral("essai_texte")), QVariant(QStringLiteral("abcde")));
    EXPECT_EQ(loaded->value(QStringLiteral("ESSAI_montant")).value<Money>(),
              Money::fromCents(1250));
    EXPECT_EQ(loaded->value(QStringLiteral("ESSAI_oui")), QVariant(true));
    EXPECT_EQ(loaded->value(QStringLiteral("ESSAI_jour")), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(loaded->value(QStringLiteral("ESSAI_reel")), QVariant(0.125));
    EXPECT_TRUE(loaded->isNull(QStringLiteral("ESSAI_memo")));

    // Another workstation changes a column; our save writes only what we changed.
    conn().exec(QStringLiteral("UPDATE ESSAI_champs SET ESSAI_memo = ? WHERE Enr = ?"),
                {QStringLiteral("d'ailleurs"), enr});
    loaded->setValue(QStringLiteral("ESSAI_entier"), 42);
    EXPECT_EQ(loaded->modifiedFields(), QStringList{QStringLiteral("ESSAI_entier")});
    loaded->update(conn());
    Query q = conn().query(
        QStringLiteral(
            "SELECT ESSAI_memo, ESSAI_entier, ESSAI_petit FROM ESSAI_champs WHERE Enr = ?"),
        {enr});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("ESSAI_memo")), QStringLiteral("d'ailleurs"));
    EXPECT_EQ(q.integer(QStringLiteral("ESSAI_entier")), 42);
    // A Null number reads as an empty text, not as "0", on every engine.
    EXPECT_EQ(q.text(QStringLiteral("ESSAI_petit")), QString());

    EXPECT_FALSE(Record::load(conn(), essai(), enr + 1000));
}

TEST_P(RecordTest, TryUpdateCancelsChangesOnFailure) {
    Record r(essai());
    r.setValue(QStringLiteral("ESSAI_texte"), QStringLiteral("avant"));
    ASSERT_TRUE(tryUpdate(conn(), r));
    const qint64 enr = r.enr();

    // A row deleted meanwhile cannot be updated: the changes are cancelled.
    conn().exec(QStringLiteral("DELETE FROM ESSAI_champs WHERE Enr = ?"), {enr});
    r.setValue(QStringLiteral("ESSAI_texte"), QStringLiteral("après"));
    r.setValue(QStringLiteral("ESSAI_entier"), 7);
    EXPECT_FALSE(tryUpdate(conn(), r));
    EXPECT_EQ(r.value(QStringLiteral("ESSAI_texte")), QVariant(QStringLiteral("avant")));
    EXPECT_TRUE(r.isNull(QStringLiteral("ESSAI_entier")));
    EXPECT_FALSE(r.isModified());

    // Inside a caller's transaction the failure leaves that transaction usable.
    Transaction t = conn().transaction();
    r.setValue(QStringLiteral("ESSAI_entier"), 8);
    EXPECT_FALSE(tryUpdate(conn(), r));
    Record other(essai());
    EXPECT_TRUE(tryUpdate(conn(), other));
    t.commit();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ESSAI_champs")).toInt(), 1);
}

// ---- settings columns -------------------------------------------------------------------------

class ReadSettingColumnTest : public DatabaseTest {};
QM_ON_EVERY_ENGINE(ReadSettingColumnTest);

TEST_P(ReadSettingColumnTest, DefaultWhenNoRowNullOrUnknown) {
    const QString options = QStringLiteral("OPTIONS");
    const QString agence = QStringLiteral("OD_agence2");
    const QString deflt = QStringLiteral("Agence");
    conn().exec(QStringLiteral("DELETE FROM OPTIONS"));
    EXPECT_EQ(readSettingColumn(conn(), options, agence, deflt), deflt);  // no row

    conn().exec(QStringLiteral("INSERT INTO OPTIONS (OD_agence2) VALUES (?)"), {null()});
    EXPECT_EQ(readSettingColumn(conn(), options, agence, deflt), deflt);  // Null

    conn().exec(QStringLiteral("UPDATE OPTIONS SET OD_agence2 = ?"), {QStringLiteral("Site")});
    EXPECT_EQ(readSettingColumn(conn(), options, agence, deflt), QStringLiteral("Site"));
    // Names are exact, and must be the catalogue's.
    EXPECT_EQ(readSettingColumn(conn(), options, QStringLiteral("od_agence2"), deflt), deflt);
    EXPECT_EQ(readSettingColumn(conn(), QStringLiteral("options"), agence, deflt), deflt);
    EXPECT_EQ(readSettingColumn(conn(), options, QStringLiteral("OD_inconnu"), deflt), deflt);
}

TEST_P(ReadSettingColumnTest, DefaultWhenTheLiveTableLacksTheColumn) {
    Connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO OPTIONS (OD_agence2) VALUES (?)"), {QStringLiteral("Site")});
    c.exec(QStringLiteral("ALTER TABLE OPTIONS DROP COLUMN OD_agence2"));
    EXPECT_EQ(readSettingColumn(c, QStringLiteral("OPTIONS"), QStringLiteral("OD_agence2"),
                                QStringLiteral("Agence")),
              QStringLiteral("Agence"));
}
