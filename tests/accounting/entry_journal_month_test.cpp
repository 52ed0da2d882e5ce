#include <QSet>

#include "accounting/entry/journal_month.h"
#include "accounting/files_fixture.h"
#include "data/catalogue/catalogue.h"
#include "data/record.h"

namespace qm::accounting::test {
namespace {

using Column = JournalMonthEntry::Column;
using core::MsgAnswer;

class JournalMonthTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        if (IsSkipped())
            return;
        // March 2024 of AC: a keyed entry, a generated and a validated one, a lettered draft.
        b1 = addLine("AC", QDate(2024, 3, 4), "606300", eur(10000), "B", "F1", 1);
        b2 = addLine("AC", QDate(2024, 3, 4), "401DUPONT", eur(-10000), "B", "F1", 2);
        g1 = addLine("AC", QDate(2024, 3, 5), "607000", eur(5000), "G", "F2", 3);
        g2 = addLine("AC", QDate(2024, 3, 5), "401DUPONT", eur(-5000), "G", "F2", 4);
        v1 = addLine("AC", QDate(2024, 3, 6), "607000", eur(2000), "V", "F3", 5);
        v2 = addLine("AC", QDate(2024, 3, 6), "401DUPONT", eur(-2000), "V", "F3", 6);
        l1 = addLine("AC", QDate(2024, 3, 7), "606300", eur(700), "B", "F4", 7,
                     {{"ECRITURE_lettrage", "A"}});
        l2 = addLine("AC", QDate(2024, 3, 7), "401DUPONT", eur(-700), "B", "F4", 8,
                     {{"ECRITURE_lettrage", "A"}});
        // April: not part of the month.
        addLine("AC", QDate(2024, 4, 1), "606300", eur(100), "B", "F9", 1);
    }

    std::unique_ptr<JournalMonthEntry> openMarch() {
        auto entry = std::make_unique<JournalMonthEntry>(*context, services());
        EXPECT_TRUE(entry->open("AC", QDate(2024, 3, 1), true));
        return entry;
    }
    int rowOf(const JournalMonthEntry& e, qint64 enr) {
        for (int r = 0; r < e.lines().size(); ++r)
            if (e.lines()[r].enr == enr)
                return r;
        return -1;
    }

    qint64 b1 = 0, b2 = 0, g1 = 0, g2 = 0, v1 = 0, v2 = 0, l1 = 0, l2 = 0;
};

TEST_P(JournalMonthTest, SavesOnlyWhatChangedAndKeepsWhatOthersWrote) {
    const QString generated = lineText(g1) + lineText(g2), validated = lineText(v1) + lineText(v2),
                  lettered = lineText(l1) + lineText(l2);
    JournalMonthEntry entry(*context, services());
    ASSERT_TRUE(entry.open("AC", QDate(2024, 3, 1), true));
    ASSERT_EQ(entry.mode(), JournalMonthEntry::Mode::Entry);
    ASSERT_EQ(entry.lines().size(), 9);  // eight lines and the empty one

    // A second workstation appends a balanced entry to the month meanwhile.
    auto other = db.openAnother();
    const auto addOther = [&](const QString& account, core::Money amount) {
        data::Record r(*data::Catalogue::instance().table("ECRITURES", data::Db::Compta));
        r.setValue("ECRITURE_exercice", "2024");
        r.setValue("ECRITURE_journal", "AC");
        r.setValue("ECRITURE_date", QDate(2024, 3, 20));
        r.setValue("ECRITURE_compte", account);
        r.setValue("ECRITURE_montant", QVariant::fromValue(amount));
        r.setValue("ECRITURE_type", "G");
        r.setValue("ECRITURE_ligne", 9);
        return r.insert(*other);
    };
    const qint64 o1 = addOther("606300", eur(300)), o2 = addOther("401DUPONT", eur(-300));

    // The user corrects the keyed entry (both sides) and keys a new one on the same piece day.
    const int r1row = rowOf(entry, b1), r2row = rowOf(entry, b2);
    ASSERT_TRUE(entry.setCell(r1row, Column::Debit, "120"));
    ASSERT_TRUE(entry.setCell(r2row, Column::Credit, "100+20"));
    ASSERT_TRUE(entry.setCell(r1row, Column::Label, "Fournitures de bureau"));
    const int n1 = int(entry.lines().size()) - 1;
    entry.setCell(n1, Column::Day, "4");
    entry.setCell(n1, Column::Account, "606300");
    entry.setCell(n1, Column::Debit, "12,5+3*2");
    entry.setCell(n1, Column::Piece, "F1");
    entry.setCell(n1, Column::Label, "Encre");
    entry.appendLine();
    const int n2 = n1 + 1;
    entry.setCell(n2, Column::Account, "401DUPONT");
    entry.setCell(n2, Column::Credit, "18,50");
    entry.setCell(n2, Column::Label, "Encre");
    entry.setCell(n2, Column::Piece, "F1");
    entry.appendLine();
    EXPECT_TRUE(entry.totals().balanced());

    const JournalMonthEntry::SaveResult saved = entry.save();
    ASSERT_TRUE(saved.saved) << saved.message.toStdString();
    EXPECT_EQ(entry.mode(), JournalMonthEntry::Mode::Closed);

    // Kept lines keep Enr and number; protected ones are untouched; the other workstation's stay.
    EXPECT_EQ(value("ECRITURES", "ECRITURE_ligne", b1).toLongLong(), 1);
    EXPECT_EQ(value("ECRITURES", "ECRITURE_montant", b1).toLongLong(), eur(12000).raw());
    EXPECT_EQ(value("ECRITURES", "ECRITURE_libelle", b1).toString(), "Fournitures de bureau");
    EXPECT_EQ(value("ECRITURES", "ECRITURE_montant", b2).toLongLong(), eur(-12000).raw());
    EXPECT_EQ(lineText(g1) + lineText(g2), generated);
    EXPECT_EQ(lineText(v1) + lineText(v2), validated);
    EXPECT_EQ(lineText(l1) + lineText(l2), lettered);
    EXPECT_EQ(count("ECRITURES", "Enr IN (?, ?)", QVariantList{o1, o2}), 2);
    // New lines after the month's highest number (9), typed amounts exact.
    EXPECT_EQ(count("ECRITURES", "ECRITURE_ligne IN (10, 11) AND ECRITURE_type = 'B'"), 2);
    EXPECT_EQ(
        count("ECRITURES", "ECRITURE_montant = ?", QVariantList{QVariant::fromValue(eur(1850))}),
        1);
    // Every keyed draft of (4 March, F1) carries the key of the group's first line.
    EXPECT_EQ(count("ECRITURES", "ECRITURE_piece = 'F1' AND ECRITURE_cle = ?", QVariantList{b1}),
              4);
    // The journal's row is stamped once.
    EXPECT_EQ(count("JOURNAUX", "JOURNAUX_id = 'AC' AND Modifie_nombre = 1"), 1);
}

TEST_P(JournalMonthTest, AnUnbalancedMonthIsSavedByNoRoute) {
    auto opened = openMarch();
    JournalMonthEntry& entry = *opened;
    const QString before = lineText(b1);
    ASSERT_TRUE(entry.setCell(rowOf(entry, b1), Column::Debit, "150"));
    EXPECT_FALSE(entry.totals().balanced());
    EXPECT_FALSE(entry.save().saved);
    // "Annuler" then "Oui": the same checks, the entry stays open.
    messages.answer(MsgAnswer::Yes);
    EXPECT_FALSE(entry.cancel());
    EXPECT_EQ(entry.mode(), JournalMonthEntry::Mode::Entry);
    EXPECT_EQ(lineText(b1), before);
    // "Annuler" keeps it; "Non" drops it and frees the journal.
    messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(entry.cancel());
    messages.answer(MsgAnswer::No);
    EXPECT_TRUE(entry.cancel());
    EXPECT_EQ(entry.mode(), JournalMonthEntry::Mode::Closed);
    EXPECT_EQ(lineText(b1), before);
}

TEST_P(JournalMonthTest, RemovesOnlyKeyedDraftsTheUserRemoved) {
    auto opened = openMarch();
    JournalMonthEntry& entry = *opened;
    messages.answer(MsgAnswer::Yes);
    ASSERT_TRUE(entry.removeLines(
        {rowOf(entry, b1), rowOf(entry, b2), rowOf(entry, v1), rowOf(entry, l1)}));
    EXPECT_EQ(rowOf(entry, b1), -1);
    EXPECT_GE(rowOf(entry, v1), 0);
    EXPECT_GE(rowOf(entry, l1), 0);
    ASSERT_TRUE(entry.save().saved);
    EXPECT_EQ(count("ECRITURES", "Enr IN (?, ?)", QVariantList{b1, b2}), 0);
    EXPECT_EQ(count("ECRITURES", "Enr IN (?, ?, ?, ?)", QVariantList{v1, v2, l1, l2}), 4);
}

TEST_P(JournalMonthTest, ProtectedLinesAndCellsAreNotEdited) {
    auto opened = openMarch();
    JournalMonthEntry& entry = *opened;
    EXPECT_FALSE(entry.setCell(rowOf(entry, v1), Column::Label, "x"));
    EXPECT_FALSE(entry.setCell(rowOf(entry, l1), Column::Debit, "1"));
    EXPECT_FALSE(entry.setCell(rowOf(entry, g1), Column::Account, "607000"));
    // A due date only on a customer or supplier account; the empty last line has none yet.
    EXPECT_TRUE(entry.canEdit(rowOf(entry, b2), Column::DueDate));
    EXPECT_FALSE(entry.canEdit(rowOf(entry, b1), Column::DueDate));
    // Typing an amount on one side empties the other; letters empty the cell.
    const int last = int(entry.lines().size()) - 1;
    entry.setCell(last, Column::Debit, "100");
    entry.setCell(last, Column::Credit, "40");
    EXPECT_EQ(entry.lines()[last].debit, QString());
    EXPECT_EQ(entry.lines()[last].credit,
              core::Money::fromUnits(40).toString(core::Money::Format::Standard));
    entry.setCell(last, Column::Credit, "abc");
    EXPECT_TRUE(entry.lines()[last].isBlank());
    // Space on the debit fills what balances the month.
    entry.setCell(last, Column::Credit, "250");
    entry.appendLine();
    ASSERT_TRUE(entry.fillCell(last + 1, Column::Debit));
    EXPECT_TRUE(entry.totals().balanced());
    // A line without label stops the save on it; nothing written.
    entry.setCell(last, Column::Day, "8");
    entry.setCell(last, Column::Account, "606300");
    const auto result = entry.save();
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.row, last);
    EXPECT_EQ(result.column, Column::Label);
}

TEST_P(JournalMonthTest, AJournalFedByPostingOrSavedElsewhereIsNotOverwritten) {
    JournalMonthEntry view(*context, services());
    ASSERT_TRUE(view.open("PO", QDate(2024, 3, 1), true));
    EXPECT_EQ(view.mode(), JournalMonthEntry::Mode::View);

    auto opened = openMarch();
    JournalMonthEntry& entry = *opened;
    ASSERT_TRUE(entry.setCell(rowOf(entry, b1), Column::Label, "changed"));
    // The lock was lost and another workstation saved the journal meanwhile.
    db.conn().exec("UPDATE " + db.conn().dialect().tableRef("JOURNAUX", data::Db::Compta) +
                   " SET Modifie_nombre = 5 WHERE JOURNAUX_id = 'AC'");
    EXPECT_FALSE(entry.save().saved);
    EXPECT_NE(value("ECRITURES", "ECRITURE_libelle", b1).toString(), "changed");
}

TEST_P(JournalMonthTest, ListsEveryJournalOfEveryMonthWithItsMovements) {
    const QList<JournalMonthRow> rows = journalMonthList(*context);
    ASSERT_EQ(rows.size(), 14 * 4);  // January 2024 to February 2025, four journals
    const auto march = std::find_if(rows.begin(), rows.end(), [](const JournalMonthRow& r) {
        return r.journal == "AC" && r.month == QDate(2024, 3, 1);
    });
    ASSERT_NE(march, rows.end());
    EXPECT_EQ(march->lines, 8);
    EXPECT_EQ(march->debit, eur(17700));
    EXPECT_EQ(march->credit, eur(17700));
}

QM_ON_EVERY_ENGINE(JournalMonthTest);

}  // namespace
}  // namespace qm::accounting::test
