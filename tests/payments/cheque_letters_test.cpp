#include "payments/cheque_letters.h"

#include <QDir>

#include "payments/cheque_numbering.h"
#include "payments/report_layout.h"
#include "payments_fixture.h"

namespace qm::payments::test {

namespace {

// Keeps what would be printed, on which printer.
class CapturingPrinter : public LetterPrinter {
public:
    QStringList printerNames() const override {
        return {QStringLiteral("Copieur"), QStringLiteral("Bureau")};
    }
    bool print(const output::Document& document, const QString& printer, QString*) override {
        printed.append({printer, int(document.blocks.size())});
        return true;
    }
    QList<QPair<QString, int>> printed;
};

class ChequeLetters : public PaymentsDb {
protected:
    void SetUp() override {
        PaymentsDb::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(
            writeDefaultReportLayout(folder().isEmpty() ? QDir::tempPath() : folder(), nullptr));
        conn().exec(QStringLiteral("UPDATE LICENCE SET LC_CopyPrinter = ?"),
                    {QStringLiteral(" Copieur ")});
    }
    ChequeLetterOutcome print(const QString& number, const QList<qint64>& keys,
                              core::MsgAnswer answer = core::MsgAnswer::Yes) {
        services.message.answer(answer);
        ChequeLetterContext context{conn(), services.message, services.clock,
                                    folder().isEmpty() ? QDir::tempPath() : folder(), &printer};
        return PrintChequeLetters(context, ChequeLetterKind::Refund,
                                  {QStringLiteral("Banque Populaire"), QStringLiteral("CHQ"),
                                   number, QStringLiteral("20/03/2024")},
                                  keys);
    }
    // The cheque numbers of the refund lines written, in key order.
    QStringList pieces() {
        data::Query q =
            conn().query(QStringLiteral("SELECT REGLEMENT_piece FROM ACTIVITES_reglements WHERE "
                                        "REGLEMENT_type = 'RB' ORDER BY Enr"));
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    CapturingPrinter printer;
};

}  // namespace

TEST(ChequeNumbering, NextNumberKeepsTheWidthOfTheStoredOne) {
    const struct {
        const char* stored;
        const char* next;
    } cases[] = {{"000123", "000124"}, {"0999", "1000"}, {"999", "1000"},
                 {"7", "8"},           {"", ""},         {"12A", "013"}};
    for (const auto& c : cases)
        EXPECT_EQ(nextChequeNumber(QString::fromUtf8(c.stored)), QString::fromUtf8(c.next))
            << c.stored;
    EXPECT_EQ(chequeLettersCaption(1), QString::fromUtf8("Une Lettre Chèque à éditer"));
    EXPECT_EQ(chequeLettersCaption(3), QString::fromUtf8("3 Lettres Chèque à éditer"));
}

TEST(ChequeNumbering, EditerAcceptsOnlyACompleteEntry) {
    const struct {
        const char* bank;
        const char* mode;
        const char* number;
        const char* date;
        bool complete;
    } cases[] = {{"BP", "CHQ", "12A", "20/03/2024", true},  {"", "CHQ", "1", "20/03/2024", false},
                 {"BP", "", "1", "20/03/2024", false},      {"BP", "CHQ", "0", "20/03/2024", false},
                 {"BP", "CHQ", "abc", "20/03/2024", false}, {"BP", "CHQ", "", "20/03/2024", false},
                 {"BP", "CHQ", "5", "31/02/2024", false}};
    for (const auto& c : cases) {
        const ChequeLetterRun run{QString::fromUtf8(c.bank), QString::fromUtf8(c.mode),
                                  QString::fromUtf8(c.number), QString::fromUtf8(c.date)};
        EXPECT_EQ(run.isComplete(), c.complete) << c.bank << "|" << c.mode << "|" << c.number;
    }
}

TEST_P(ChequeLetters, NumbersFollowOnAcrossTwoRunsAndTheDialogProposesTheNext) {
    if (IsSkipped())
        return;
    ChequeLetterDialog empty(conn(), QDate(2024, 3, 15));
    EXPECT_EQ(empty.panel().text(QStringLiteral("LC_banque")), QString());
    EXPECT_EQ(empty.panel().text(QStringLiteral("LC_numero")), QString());
    EXPECT_EQ(empty.panel().text(QStringLiteral("LC_date")), QStringLiteral("15/03/2024"));
    EXPECT_FALSE(empty.confirm());

    const qint64 a = refund(product, Money::fromUnits(40));
    const qint64 b = refund(product, Money::fromCents(2550));
    const qint64 paid = refund(product, Money::fromUnits(10));
    addRow("ACTIVITES_reglements",
           {{"REGLEMENT_id", paid}, {"REGLEMENT_type", QStringLiteral("EC")}});
    const qint64 noPayee = refund(product, Money::fromUnits(10), QString());
    EXPECT_EQ(countChequeLetterCandidates(conn(), {a, 0, paid, b, noPayee}), 2);

    ChequeLetterOutcome first = print(QStringLiteral("0007"), {a, paid, noPayee, b});
    ASSERT_EQ(first.status, ChequeLetterOutcome::Status::Committed);
    EXPECT_EQ(first.printed, 2);
    EXPECT_EQ(pieces(), (QStringList{"0007", "0008"}));
    EXPECT_EQ(first.lastNumber, QStringLiteral("0008"));
    // The copy goes to the copy printer once the run is committed.
    ASSERT_EQ(printer.printed.size(), 1);
    EXPECT_EQ(printer.printed[0].first, QStringLiteral("Copieur"));

    ChequeLetterDialog dialog(conn(), QDate(2024, 3, 21));
    EXPECT_EQ(dialog.panel().text(QStringLiteral("LC_banque")), QStringLiteral("Banque Populaire"));
    EXPECT_EQ(dialog.panel().text(QStringLiteral("LC_mode")), QStringLiteral("CHQ"));
    EXPECT_EQ(dialog.panel().text(QStringLiteral("LC_numero")), QStringLiteral("0009"));
    EXPECT_TRUE(dialog.confirm());

    // The letters already sent have their refund line and are no longer eligible.
    const qint64 c = refund(product, Money::fromUnits(15));
    ChequeLetterOutcome second = print(dialog.values().numberText, {a, b, c});
    EXPECT_EQ(second.printed, 1);
    EXPECT_EQ(pieces(), (QStringList{"0007", "0008", "0009"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LC_numero FROM LC_numeros")).toString(),
              QStringLiteral("0009"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE COMMANDE_etat = 1")), 3);
}

TEST_P(ChequeLetters, AFailedRefundPostingPrintsNoLetterAndUsesNoNumber) {
    if (IsSkipped())
        return;
    const qint64 a = refund(product, Money::fromUnits(40));
    const qint64 unposted = refund(productNoBody, Money::fromUnits(30));
    const qint64 zero = refund(product, Money());
    const qint64 b = refund(product, Money::fromUnits(20));

    const ChequeLetterOutcome out = print(QStringLiteral("99"), {a, unposted, zero, b});
    ASSERT_EQ(out.status, ChequeLetterOutcome::Status::Committed);
    EXPECT_EQ(out.printed, 2);
    EXPECT_EQ(pieces(), (QStringList{"99", "100"}));
    ASSERT_EQ(out.failures.size(), 2);
    // The refunds that did not post stay eligible and carry nothing.
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM ACTIVITES_reglements WHERE REGLEMENT_id IN (?, ?)"),
                    {unposted, zero}),
              0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE Enr = ? AND COMMANDE_etat = 1"),
              {unposted}),
        0);
    // The failures were told after the question, with the engine's reason.
    const auto& asked = services.message.requests();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_TRUE(asked.back().text.contains(QStringLiteral("DUPONT")))
        << asked.back().text.toStdString();
}

TEST_P(ChequeLetters, NonRollsEverythingBackAndPrintsNoCopy) {
    if (IsSkipped())
        return;
    const qint64 a = refund(product, Money::fromUnits(40));
    const ChequeLetterOutcome out = print(QStringLiteral("5"), {a}, core::MsgAnswer::No);
    EXPECT_EQ(out.status, ChequeLetterOutcome::Status::RolledBack);
    EXPECT_EQ(out.letters, nullptr);
    EXPECT_TRUE(printer.printed.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LC_numeros")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES")), 0);
}

TEST_P(ChequeLetters, ARunThatWouldOutgrowTheNumberingIsRefusedBeforeAnything) {
    if (IsSkipped())
        return;
    const qint64 a = refund(product, Money::fromUnits(40));
    const qint64 b = refund(product, Money::fromUnits(20));
    const ChequeLetterOutcome out = print(QStringLiteral("9999999"), {a, b});
    EXPECT_EQ(out.status, ChequeLetterOutcome::Status::Refused);
    EXPECT_TRUE(services.message.requests().back().text.contains(QStringLiteral("10000000")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements")), 0);
    services.message.clear();

    // A missing layout file is told too.
    QFile::remove(reportLayoutPath(folder().isEmpty() ? QDir::tempPath() : folder()));
    const ChequeLetterOutcome missing = print(QStringLiteral("1"), {a});
    EXPECT_EQ(missing.status, ChequeLetterOutcome::Status::Refused);
    EXPECT_TRUE(services.message.requests().back().text.contains(QStringLiteral("introuvable")));
}

QM_ON_EVERY_ENGINE(ChequeLetters);

}  // namespace qm::payments::test
