// What users type reaches the database the same way on both engines: a value a column cannot
// hold is refused in French before it is written, and matches nothing when it is looked up.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/field_io.h"
#include "data/record.h"
#include "data/statement.h"
#include "support/test_database.h"

using namespace qm::data;
using qm::test::EngineTest;
using qm::test::TestDatabase;

namespace {

const QString kNul(QChar(0));

const TableDef& table(const char* name) {
    return *Catalogue::instance().table(QString::fromLatin1(name));
}

class InputLimits : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        db.emplace();
        // Two members whose numbers differ by one character, and a user.
        for (const auto& [number, gender] : {std::pair{"A1", 1}, std::pair{"A1B", 2}}) {
            Record member(table("OD"));
            member.setValue(QStringLiteral("OD_matricule"), QString::fromLatin1(number));
            member.setValue(QStringLiteral("OD_nom"), QStringLiteral("Martin"));
            member.setValue(QStringLiteral("OD_genre"), gender);
            member.setValue(QStringLiteral("OD_cdd_debut"), QDate(2024, 3, 15));
            member.insert(conn());
        }
        Record user(table("UTILISATEURS"));
        user.setValue(QStringLiteral("UTIL_code"), QStringLiteral("DUP"));
        user.setValue(QStringLiteral("UTIL_login"), QStringLiteral("DUPONT"));
        user.insert(conn());
    }
    Connection& conn() { return db->conn(); }
    std::optional<TestDatabase> db;
};
QM_ON_EVERY_ENGINE(InputLimits);

struct InputCase {
    const char* what;
    const char* table;
    const char* column;
    QVariant input;
    bool refused;  // writing it is refused (French, naming the column)
    int matches;   // rows of the fixture an equality lookup of it finds
};

TEST_P(InputLimits, EveryEngineRefusesAndMatchesTheSame) {
    const InputCase cases[] = {
        {"identifiant plus long que sa colonne", "UTILISATEURS", "UTIL_login",
         QStringLiteral("DUPONT") + QString(15, QLatin1Char('X')), true, 0},
        {"identifiant à la taille de sa colonne", "UTILISATEURS", "UTIL_login",
         QString(20, QLatin1Char('X')), false, 0},
        {"identifiant tapé en minuscules", "UTILISATEURS", "UTIL_login", QStringLiteral("dupont"),
         false, 1},
        {"numéro d'adhérent avec un caractère nul", "OD", "OD_matricule",
         QStringLiteral("A1") + kNul + QStringLiteral("B"), true, 0},
        {"numéro d'adhérent en minuscules", "OD", "OD_matricule", QStringLiteral("a1b"), false, 1},
        {"numéro d'adhérent plus long que sa colonne", "OD", "OD_matricule",
         QStringLiteral("A1B") + QString(10, QLatin1Char('0')), true, 0},
        {"nom avec un caractère nul", "OD", "OD_nom", QStringLiteral("Mar") + kNul, true, 0},
        {"octet au-delà de sa limite", "OD", "OD_genre", 300, true, 0},
        {"octet tapé hors limite", "OD", "OD_genre", QStringLiteral("70000"), true, 0},
        {"octet négatif", "OD", "OD_genre", -1, true, 0},
        {"texte qui n'est pas un nombre", "OD", "OD_genre", QStringLiteral("abc"), true, 0},
        {"nombre avec décimales pour un entier", "OD", "OD_genre", QStringLiteral("1,5"), false, 0},
        {"nombre entier tapé", "OD", "OD_genre", QStringLiteral(" 2 "), false, 1},
        {"clé au-delà des entiers du serveur", "OD", "Enr", QVariant::fromValue<qint64>(1LL << 40),
         true, 0},
        {"clé qui n'est pas un nombre", "OD", "Enr", QStringLiteral("1 OR 1=1"), true, 0},
        {"montant au-delà de la monnaie", "ENFANTS", "ENFANT_forfait_enfance",
         QStringLiteral("99999999999999999999"), true, 0},
        {"montant en nombre au-delà de la monnaie", "ENFANTS", "ENFANT_forfait_enfance", 1e30, true,
         0},
        {"montant suivi de lettres", "ENFANTS", "ENFANT_forfait_enfance", QStringLiteral("12abc"),
         true, 0},
        {"date qui ne se lit pas", "OD", "OD_cdd_debut", QStringLiteral("32/13/2026"), true, 0},
        {"date tapée", "OD", "OD_cdd_debut", QStringLiteral("15/03/24"), false, 2},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TableDef& t = table(c.table);
        const ColumnDef& column = *t.column(QString::fromLatin1(c.column));

        Record r(t);
        try {
            r.setValue(column.name, c.input);
            EXPECT_FALSE(c.refused) << "accepté : " << qPrintable(valueText(r.value(column.name)));
        } catch (const DbError& e) {
            EXPECT_TRUE(c.refused) << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains(column.name)) << qPrintable(e.message());
        }

        const std::optional<QVariant> wanted = comparisonValue(column, c.input);
        int found = 0;
        if (wanted)
            found = conn()
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(conn().dialect().tableRef(t.name, t.db),
                                         conn().dialect().ident(column.name)),
                                {*wanted})
                        .toInt();
        EXPECT_EQ(found, c.matches);
    }
}

// Statements written by hand bind what they are given: a text holding a NUL character, which
// the server's driver would cut and which once dropped matched another member, equals nothing in
// a query and is refused by a statement that writes.
TEST_P(InputLimits, NulInABoundTextMatchesNothingAndIsNeverWritten) {
    const QString typed = QStringLiteral("A1") + kNul + QStringLiteral("B");
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM OD WHERE OD_matricule = ?"), {typed})
                  .toInt(),
              0);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS WHERE %1")
                              .arg(conn().dialect().equalsNoCase(QStringLiteral("UTIL_login"))),
                          {QStringLiteral("DUP") + kNul + QStringLiteral("ONT")})
                  .toInt(),
              0);

    using Write = std::function<void(Connection&, const QVariantList&)>;
    const QString sql = QStringLiteral("UPDATE OD SET OD_nom = ? WHERE OD_matricule = ?");
    for (const Write& write : {
             Write([&sql](Connection&c, const QVariantList&v) { c.exec(sql, v); }),
             Write([&sql](Connection&c, const QVariantList&v) { Statement(c, sql).exec(v); }),
         }) {
        try {
            write(conn(), {QStringLiteral("Nouveau") + kNul, QStringLiteral("A1")});
            ADD_FAILURE() << "texte avec un caractère nul écrit";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("caractère nul")))
                << qPrintable(e.message());
        }
    }
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM OD WHERE OD_nom = ?"),
                          {QStringLiteral("Martin")})
                  .toInt(),
              2);
}

// Member numbers are kept in capitals whatever was typed, so that tables join on them by plain
// comparison and still find each other.
TEST_P(InputLimits, MemberNumbersAreStoredInCapitalsAndJoinExactly) {
    Record registration(table("ACTIVITES"));
    registration.setValue(QStringLiteral("ACTIVITE_table"), QStringLiteral("Cinéma"));
    registration.setValue(QStringLiteral("ACTIVITE_matricule"), QStringLiteral("a1b"));
    const qint64 enr = registration.insert(conn());

    const Dialect& d = conn().dialect();
    Query q =
        conn().query(QStringLiteral("SELECT a.ACTIVITE_matricule, o.OD_genre FROM ACTIVITES a "
                                    "JOIN OD o ON %1 WHERE a.Enr = ?")
                         .arg(d.sameKey(QStringLiteral("o.OD_matricule"),
                                        QStringLiteral("a.ACTIVITE_matricule"))),
                     {enr});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("ACTIVITE_matricule")), QStringLiteral("A1B"));
    EXPECT_EQ(q.integer(QStringLiteral("OD_genre")), 2);
    EXPECT_FALSE(q.next());

    // What a user types is still compared without case.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE %1")
                              .arg(d.equalsNoCase(QStringLiteral("ACTIVITE_matricule"))),
                          {QStringLiteral("a1B")})
                  .toInt(),
              1);
}

// A value the server refuses in a statement written by hand is told in French, the server's
// own text kept as detail.
class ServerValueRefusals : public EngineTest {};
QM_ON_SERVER_ONLY(ServerValueRefusals);

TEST_P(ServerValueRefusals, AreToldInFrench) {
    TestDatabase db;
    Connection& c = db.conn();
    const struct {
        const char* sql;
        QVariant value;
        const char* said;
    } cases[] = {
        {"UPDATE UTILISATEURS SET UTIL_login = ?", QString(25, QLatin1Char('X')),
         "plus long que ce que son champ accepte"},
        {"SELECT COUNT(*) FROM OD WHERE OD_genre = ?", QVariant::fromValue<qint64>(1LL << 40),
         "dépasse les limites"},
        {"SELECT COUNT(*) FROM OD WHERE Enr = ?", QStringLiteral("abc"),
         "n'a pas la forme que son champ attend"},
    };
    for (const auto& k : cases) {
        try {
            c.exec(QString::fromLatin1(k.sql), {k.value});
            ADD_FAILURE() << k.sql;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.said))) << qPrintable(e.message());
            EXPECT_FALSE(e.message().contains(QLatin1String("SELECT"))) << qPrintable(e.message());
            EXPECT_FALSE(e.detail().isEmpty());
        }
    }
}

TEST(ColumnSize, EditorsReadTheirLimitFromTheCatalogue) {
    EXPECT_EQ(maxTextLength(QStringLiteral("UTILISATEURS"), QStringLiteral("UTIL_login")), 20);
    EXPECT_EQ(maxTextLength(QStringLiteral("OD"), QStringLiteral("OD_matricule")), 10);
    EXPECT_EQ(maxTextLength(QStringLiteral("OD"), QStringLiteral("OD_genre")), 0);
    EXPECT_EQ(maxTextLength(QStringLiteral("OD"), QStringLiteral("OD_identite")), 0);  // memo
    EXPECT_EQ(maxTextLength(QStringLiteral("OD"), QStringLiteral("OD_inconnu")), 0);
}

}  // namespace
