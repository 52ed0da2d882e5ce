#include <gtest/gtest.h>

#include "accounting/ledger_fixture.h"
#include "accounting/registration_removal.h"
#include "core/services/scripted_message_service.h"

namespace qm::accounting::test {
namespace {

class RemovalTest : public LedgerTest {
protected:
    // An accepted registration with its invoice, two payments and a refund, posted.
    qint64 posted() {
        const qint64 reg = registration(1, QDate(2024, 3, 10), eur(120));
        paymentRow(reg, "R1", QDate(2024, 3, 10), eur(50));
        paymentRow(reg, "R2", QDate(2024, 3, 12), eur(70));
        paymentRow(reg, "RB", QDate(2024, 3, 20), eur(-10));
        insert(QStringLiteral("CAISSES"), {{"CAISSE_enr", reg}, {"CAISSE_table", "Billetterie"}});
        insert(QStringLiteral("ACTIVITES_log"), {{"ACTIVITE_enr", reg}});
        EXPECT_TRUE(post(reg, sale()).posted);
        return reg;
    }
    int rows(const char* table, const char* column, qint64 reg) {
        return db.conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                        .arg(QString::fromLatin1(table), QString::fromLatin1(column)),
                    {reg})
            .toInt();
    }
    core::ScriptedMessageService messages;
};

TEST_P(RemovalTest, DraftsAreDeletedValidatedEntriesReversedAfterOneQuestion) {
    for (const bool draft : {true, false}) {
        SCOPED_TRACE(draft ? "draft" : "validated");
        setOptions(false, true, draft);
        const qint64 reg = posted();
        const QList<Line> before = lines();
        const int count = lineCount();
        messages.clear();
        messages.answer(core::MsgAnswer::Yes);
        ASSERT_TRUE(DeleteActivityEntries(*ledger, messages, reg));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.requests()[0].text,
                  draft ? QStringLiteral("Vous allez détruire 8 écritures en comptabilité !\n"
                                         "Voulez-vous continuer ?")
                        : QStringLiteral("Vous allez extourner 8 écritures en comptabilité !\n"
                                         "Voulez-vous continuer ?"));
        EXPECT_EQ(rows("ACTIVITES", "Enr", reg), 0);
        EXPECT_EQ(rows("ACTIVITES_reglements", "REGLEMENT_id", reg), 0);
        EXPECT_EQ(rows("ACTIVITES_log", "ACTIVITE_enr", reg), 0);
        EXPECT_EQ(rows("CAISSES", "CAISSE_enr", reg), 0);
        // No live line is left: drafts gone, validated lines cancelled by their reversal.
        if (draft) {
            EXPECT_EQ(lineCount(), count - 8);
        } else {
            EXPECT_EQ(lineCount(), count + 8);
            for (const Line& l : before) EXPECT_TRUE(lines("Enr = ?", {l.enr}).first().reversed);
        }
        expectInvariants(before);
    }
}

TEST_P(RemovalTest, MarkedEntryOrNoAnswerRemovesNothing) {
    const qint64 reg = posted();
    const qint64 payment = db.conn()
                               .scalar(
                                   "SELECT REGLEMENT_compta FROM ACTIVITES_reglements WHERE "
                                   "REGLEMENT_type = 'R2'")
                               .toLongLong();
    // The countdown runs out on the question: No.
    QString before = snapshot();
    EXPECT_FALSE(DeleteActivityEntries(*ledger, messages, reg));
    EXPECT_EQ(messages.requests().back().defaultAnswer, core::MsgAnswer::No);
    EXPECT_EQ(snapshot(), before);
    // A reconciled payment refuses the whole removal, without a question.
    db.conn().exec("UPDATE compta.ECRITURES SET ECRITURE_rapprochement = ? WHERE Enr = ?",
                   {QDate(2024, 3, 31), payment});
    before = snapshot();
    messages.clear();
    EXPECT_FALSE(DeleteActivityEntries(*ledger, messages, reg));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("La suppression ne peut être effectuée !\n"
                                                  "Des règlements ne peuvent pas être supprimés."));
    EXPECT_EQ(snapshot(), before);
}

TEST_P(RemovalTest, RegistrationWithoutAccountingGoesWithoutQuestion) {
    const qint64 reg = registration(0, QDate(), Money());
    insert(QStringLiteral("ACTIVITES_log"), {{"ACTIVITE_enr", reg}});
    EXPECT_TRUE(DeleteActivityEntries(*ledger, messages, reg));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(rows("ACTIVITES", "Enr", reg), 0);
    // The variant without accounting leaves the entries where they are.
    const qint64 other = posted();
    const int count = lineCount();
    EXPECT_TRUE(DeleteActivityLog(*ledger, other));
    EXPECT_EQ(rows("ACTIVITES", "Enr", other), 0);
    EXPECT_EQ(lineCount(), count);
}

QM_ON_EVERY_ENGINE(RemovalTest);

}  // namespace
}  // namespace qm::accounting::test
