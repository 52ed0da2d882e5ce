#include <functional>

#include "accounting/processing/draft_validation.h"
#include "accounting/processing_fixture.h"

namespace qm::accounting::test {
namespace {

using processing::DraftSelection;

class DraftValidationTest : public ProcessingTest {
protected:
    DraftSelection select(QList<QPair<QString, QDate>> months) {
        return {QStringLiteral("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31), months};
    }
    static QPair<QString, QDate> vt(int month) {
        return {QStringLiteral("VT"), QDate(2024, month, 1)};
    }
};

// Each fixture leaves the March sales journal balanced overall except where the fault is an
// unbalanced journal-month; validation lists the fault and writes nothing.
TEST_P(DraftValidationTest, RefusesFaultyDraftsAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<void()> make;
        QString expected;
    };
    const QDate d(2024, 3, 10);
    const QList<Case> cases{
        {"two keys that offset each other",
         [&] {
             Row r = at(d, QStringLiteral("411DUP"), eur(100));
             const qint64 k = line(r);
             r.cle = k;
             r.account = QStringLiteral("706000");
             r.amount = eur(-90);
             line(r);
             r.cle = -1;
             r.piece = QStringLiteral("P2");
             r.amount = eur(-10);
             line(r);
         },
         QStringLiteral("Écriture du 10/03/2024, journal VT, pièce « P1 » : déséquilibrée de "
                        "10,00 Db")},
        {"loose lines grouped by piece",
         [&] {
             Row r = at(d, QStringLiteral("411DUP"), eur(50));
             r.cle = 0;
             line(r);
             r.piece = QStringLiteral("P2");
             r.account = QStringLiteral("706000");
             r.amount = eur(-50);
             line(r);
         },
         QStringLiteral("pièce « P2 » : déséquilibrée de 50,00 Cr")},
        {"unbalanced journal-month", [&] { line(at(d, QStringLiteral("411DUP"), eur(12.5))); },
         QStringLiteral("Journal VT, mars 2024 : déséquilibré de 12,50 Db")},
        {"account unknown in the year",
         [&] { entry(d, QStringLiteral("411XXX"), QStringLiteral("706000"), eur(20)); },
         QStringLiteral("compte 411XXX) : compte inconnu dans l'exercice")},
        {"journal unknown in the year",
         [&] {
             entry(d, QStringLiteral("411DUP"), QStringLiteral("706000"), eur(20),
                   QStringLiteral("G"), QStringLiteral("ZZ"));
         },
         QStringLiteral("journal inconnu dans l'exercice")},
        {"empty piece",
         [&] {
             entry(d, QStringLiteral("411DUP"), QStringLiteral("706000"), eur(20),
                   QStringLiteral("B"), {}, QStringLiteral("  "));
         },
         QStringLiteral("pièce absente")},
        {"empty label",
         [&] {
             Row r = at(d, QStringLiteral("411DUP"), eur(5));
             r.label.clear();
             r.cle = line(r);
             r.account = QStringLiteral("706000");
             r.amount = eur(-5);
             line(r);
         },
         QStringLiteral("libellé absent")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().exec(QStringLiteral("DELETE FROM compta.ECRITURES"));
        c.make();
        const QString journal = QString::fromLatin1(c.name).startsWith(u"journal unknown")
                                    ? QStringLiteral("ZZ")
                                    : QStringLiteral("VT");
        const DraftSelection s = select({{journal, QDate(2024, 3, 1)}});
        const QStringList faults = processing::CheckDrafts(*ledger, s);
        EXPECT_TRUE(faults.join(u'\n').contains(c.expected)) << faults.join(u'\n').toStdString();
        const QString before = snapshot();
        try {
            processing::ValidateDrafts(*ledger, s, QDate(2024, 4, 2));
            ADD_FAILURE() << "validated";
        } catch (const processing::Refused& e) {
            EXPECT_TRUE(e.message().contains(c.expected));
        }
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_P(DraftValidationTest, NumbersContinueAcrossValidationsInDateAndKeyOrder) {
    // Drafts written out of date order, one loose pair (no key), and a year that does not take
    // the management's postings: validation still numbers it.
    db.conn().exec(QStringLiteral("UPDATE compta.DOSSIERS SET DOSSIER_transfert = 0"));
    const qint64 feb20 = entry(QDate(2024, 2, 20), QStringLiteral("411DUP"),
                               QStringLiteral("706000"), eur(30), QStringLiteral("G"));
    const qint64 feb5 =
        entry(QDate(2024, 2, 5), QStringLiteral("411DUP"), QStringLiteral("706000"), eur(10));
    const qint64 jan = entry(QDate(2024, 1, 8), QStringLiteral("512000"), QStringLiteral("411DUP"),
                             eur(10), QStringLiteral("B"), QStringLiteral("BQ"));
    Row loose = at(QDate(2024, 2, 5), QStringLiteral("411DUP"), eur(7));
    loose.piece = QStringLiteral("P9");
    loose.cle = 0;
    const qint64 looseFirst = line(loose);
    loose.account = QStringLiteral("706000");
    loose.amount = eur(-7);
    line(loose);
    // Outside the year: never listed nor validated by this window.
    entry(QDate(2025, 1, 3), QStringLiteral("411DUP"), QStringLiteral("706000"), eur(1));

    const QList<processing::JournalMonth> months = processing::LoadJournalMonths(
        *ledger, QStringLiteral("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0].journal, QStringLiteral("BQ"));
    EXPECT_EQ(months[1].lines, 6);
    EXPECT_EQ(months[1].debit, eur(47));
    EXPECT_EQ(months[1].credit, eur(47));

    EXPECT_TRUE(processing::CheckDrafts(*ledger, select({vt(2)})).isEmpty());
    const processing::ValidationOutcome feb =
        processing::ValidateDrafts(*ledger, select({vt(2)}), QDate(2024, 3, 1));
    EXPECT_EQ(feb.lines, 6);
    EXPECT_EQ(feb.entries, 3);
    const processing::ValidationOutcome janOut = processing::ValidateDrafts(
        *ledger, select({{QStringLiteral("BQ"), QDate(2024, 1, 1)}}), QDate(2024, 3, 2));
    EXPECT_EQ(janOut.entries, 1);

    auto numberOf = [&](qint64 enr) {
        return value(QStringLiteral("SELECT ECRITURE_numero FROM compta.ECRITURES WHERE Enr = ?"),
                     {enr})
            .toLongLong();
    };
    // Feb 5 (key feb5, then the loose pair keyed after it), Feb 20, then January's validation.
    EXPECT_EQ(numberOf(feb5), 1);
    EXPECT_EQ(numberOf(looseFirst), 2);
    EXPECT_EQ(numberOf(looseFirst + 1), 2);
    EXPECT_EQ(numberOf(feb20), 3);
    EXPECT_EQ(numberOf(jan), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT ECRITURE_cle FROM compta.ECRITURES WHERE Enr = ?"),
                    {looseFirst + 1})
                  .toLongLong(),
              looseFirst);
    EXPECT_EQ(value(QStringLiteral("SELECT DOSSIER_numero_ecriture FROM compta.DOSSIERS")).toInt(),
              4);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES WHERE ECRITURE_type = "
                                   "'V' AND ECRITURE_validation = ?"),
                    {QDate(2024, 3, 1)})
                  .toInt(),
              6);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES WHERE ECRITURE_type <> "
                                   "'V'"))
                  .toInt(),
              2);
    EXPECT_TRUE(processing::LoadJournalMonths(*ledger, QStringLiteral("2024"), QDate(2024, 1, 1),
                                              QDate(2024, 12, 31))
                    .isEmpty());
}

TEST_P(DraftValidationTest, ClosedYearIsNotNumbered) {
    db.conn().exec(QStringLiteral("UPDATE compta.DOSSIERS SET DOSSIER_cloture = 1"));
    entry(QDate(2024, 2, 5), QStringLiteral("411DUP"), QStringLiteral("706000"), eur(10));
    const QString before = snapshot();
    EXPECT_THROW(processing::ValidateDrafts(*ledger, select({vt(2)}), QDate(2024, 3, 1)),
                 processing::Refused);
    EXPECT_EQ(snapshot(), before);
}

QM_ON_EVERY_ENGINE(DraftValidationTest);

}  // namespace
}  // namespace qm::accounting::test
