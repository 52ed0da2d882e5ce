#include <QFile>
#include <QTemporaryDir>

#include "payments/batches/sepa_runs.h"
#include "payments_fixture.h"
#include "rules/bank_details.h"
#include "sepa_file_checks.h"

namespace qm::payments::test {
namespace {

using core::MsgAnswer;
using Status = SepaRunOutcome::Status;

QString ibanFor(int n) {
    const QString bban =
        QStringLiteral("3000600001%1").arg(n, 11, 10, QChar(u'0')) + QStringLiteral("00");
    const int check = 98 - rules::mod97(bban + QStringLiteral("FR00"));
    return QStringLiteral("FR%1").arg(check, 2, 10, QChar(u'0')) + bban;
}

struct RecordingMailer : BatchMailer {
    void send(const QList<qint64>& members, const QDate& date) override {
        calls.append(members);
        dates.append(date);
    }
    QList<QList<qint64>> calls;
    QList<QDate> dates;
};

class SepaRuns : public PaymentsDb {
protected:
    void SetUp() override {
        PaymentsDb::SetUp();
        if (IsSkipped())
            return;
        addRow("MODES_reglement", {{"MODE_id", QStringLiteral("BQS")},
                                   {"MODE_libelle", QStringLiteral("Banque SEPA")},
                                   {"MODE_virement", 1},
                                   {"MODE_compte2", QStringLiteral("512100")},
                                   {"MODE_intitule2", QStringLiteral("Banque SEPA")},
                                   {"MODE_journal2", QStringLiteral("BS")},
                                   {"MODE_virement_nom", QString::fromUtf8("CSE Démo")},
                                   {"MODE_virement_emetteur", QStringLiteral("123456")},
                                   {"MODE_virement_banque", QStringLiteral("30006")},
                                   {"MODE_virement_guichet", QStringLiteral("00001")},
                                   {"MODE_virement_compte", QStringLiteral("00000000001")},
                                   {"MODE_virement_iban", ibanFor(1)},
                                   {"MODE_virement_bic", QStringLiteral("bnpafrpp")},
                                   {"MODE_ics", QStringLiteral("FR72ZZZ123456")}});
        noAccount = addRow("REMBTS", {{"REMBT_etablissement", QStringLiteral("Sans compte")}});
        target = dir.filePath(QStringLiteral("lot.xml"));
    }

    // A member with bank data (a holder, an IBAN stored with spaces, a BIC in lower case).
    qint64 member(const QString& number, const QString& name,
                  std::initializer_list<std::pair<const char*, QVariant>> extra = {}) {
        QString iban = ibanFor(number.toInt());
        for (int i = 4; i < iban.size(); i += 5) iban.insert(i, u' ');
        const qint64 enr = addRow("OD", {{"OD_matricule", number},
                                         {"OD_nom", name},
                                         {"OD_prenoms", QStringLiteral("Alex")},
                                         {"OD_rib_beneficiaire", name + QStringLiteral(" Alex")},
                                         {"OD_iban_code", iban},
                                         {"OD_iban_bic", QStringLiteral("agrifrpp")}});
        for (const auto& [column, value] : extra) {
            conn().exec(
                QStringLiteral("UPDATE OD SET %1 = ? WHERE Enr = ?").arg(QString::fromUtf8(column)),
                {value, enr});
        }
        return enr;
    }
    qint64 registration(const QString& number, Money ce, Money family = Money(),
                        qint64 onProduct = 0) {
        return addRow("ACTIVITES", {{"ACTIVITE_table", QStringLiteral("REMBT")},
                                    {"ACTIVITE_matricule", number},
                                    {"ACTIVITE_id", onProduct ? onProduct : product},
                                    {"ACCORD_etat", 1},
                                    {"TOTAL_ce", QVariant::fromValue(ce)},
                                    {"TOTAL_famille", QVariant::fromValue(family)}});
    }
    SepaRunOutcome transfer(const QList<qint64>& keys, std::initializer_list<MsgAnswer> answers) {
        for (MsgAnswer a : answers) services.message.answer(a);
        SepaRunContext context{conn(), services.message, services.clock, &mailer};
        return WriteSepaCreditTransfer(context, input, keys);
    }
    SepaRunOutcome debit(const QList<qint64>& keys, std::initializer_list<MsgAnswer> answers) {
        for (MsgAnswer a : answers) services.message.answer(a);
        SepaRunContext context{conn(), services.message, services.clock, &mailer};
        return WriteSepaDirectDebit(context, input, keys);
    }
    QByteArray targetBytes() {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Everything the runs write: entry lines, payment lines, marks.
    qint64 written() {
        return count(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES")) +
               count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements")) +
               count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE COMMANDE_date IS NOT "
                                    "NULL"));
    }
    Money bankLine() {
        return Money::fromRaw(
            scalar(QStringLiteral("SELECT SUM(ECRITURE_montant) FROM compta.ECRITURES WHERE "
                                  "ECRITURE_compte LIKE '512100%'"))
                .toLongLong());
    }
    void expectValidFile(const char* schema, SepaFileFacts* facts) {
        const QByteArray bytes = targetBytes();
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(fileFaults(bytes, facts), QStringList());
        if (!schemaFolder().isEmpty()) {
            EXPECT_EQ(schemaErrors(bytes, QString::fromUtf8(schema)), QString());
        }
    }

    QTemporaryDir dir;
    QString target;
    qint64 noAccount = 0;
    RecordingMailer mailer;
    SepaRunInput input{QStringLiteral("20/03/2024"),
                       QStringLiteral("BQS"),
                       QStringLiteral("VIR-0324"),
                       QStringLiteral("Remboursements mars"),
                       {}};
};

TEST_P(SepaRuns, TransferPaysEachMemberOnceAndTheBooksMatchTheFile) {
    input.target = target;
    const qint64 a = member("2001", QStringLiteral("MARTIN"));
    const qint64 b = member("2002", QString::fromUtf8("LEFÈVRE & FILS"));
    member("2003", QStringLiteral("SANSBIC"), {{"OD_iban_bic", QString()}});
    const QList<qint64> keys = {registration("2001", Money::fromCents(4000)),
                                registration("2002", Money::fromRaw(300049)),  // 30.0049
                                registration("2001", Money()),
                                registration("2003", Money::fromCents(1500)),
                                registration("2001", Money::fromCents(2500))};
    const SepaRunOutcome out = transfer(keys + QList<qint64>{0, keys.first()},
                                        {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes});
    ASSERT_EQ(out.status, Status::Committed) << out.message.toStdString();
    EXPECT_EQ(out.transactions, 2);
    EXPECT_EQ(out.total, Money::fromCents(9500));
    EXPECT_EQ(out.skipped, QStringList{QStringLiteral("Adhérent 2003 SANSBIC Alex : BIC absent")});
    // The summary names who is left out; it is asked before anything was written.
    EXPECT_TRUE(services.message.requests().at(0).text.contains(QStringLiteral("SANSBIC")));

    SepaFileFacts facts;
    expectValidFile("pain.001.001.03.xsd", &facts);
    EXPECT_EQ(facts.amounts, (QList<Money>{Money::fromCents(6500), Money::fromCents(3000)}));
    EXPECT_EQ(bankLine(), -facts.controlSum) << "bank line = CtrlSum";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE COMMANDE_etat = '1'")), 3);
    EXPECT_EQ(mailer.calls, (QList<QList<qint64>>{{a, b}}));
}

TEST_P(SepaRuns, APostingFailureLeavesNothingBehind) {
    input.target = target;
    member("2001", QStringLiteral("MARTIN"));
    member("2002", QStringLiteral("DURAND"));
    member("2004", QStringLiteral("ROUX"));
    const qint64 third = registration("2004", Money::fromCents(1200), Money(), noAccount);
    const SepaRunOutcome out = transfer({registration("2001", Money::fromCents(4000)),
                                         registration("2002", Money::fromCents(3000)), third},
                                        {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes});
    EXPECT_EQ(out.status, Status::Failed);
    EXPECT_TRUE(out.message.contains(QStringLiteral("n° %1").arg(third)))
        << out.message.toStdString();
    EXPECT_EQ(written(), 0);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(mailer.calls.isEmpty());
}

TEST_P(SepaRuns, ANoToAnyQuestionWritesNothing) {
    input.target = target;
    member("2001", QStringLiteral("MARTIN"));
    const QList<qint64> keys = {registration("2001", Money::fromCents(4000))};
    for (auto answers : {std::initializer_list<MsgAnswer>{MsgAnswer::No},
                         std::initializer_list<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No}}) {
        services.message.clear();
        EXPECT_EQ(transfer(keys, answers).status, Status::Cancelled);
        EXPECT_EQ(written(), 0);
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(mailer.calls.isEmpty());
    }
}

// Refusals name what is missing, and ask nothing.
TEST_P(SepaRuns, RefusalsNameTheFieldOrTheMembers) {
    member("2001", QStringLiteral("MARTIN"), {{"OD_iban_code", QStringLiteral("FR00 1234")}});
    const QList<qint64> keys = {registration("2001", Money::fromCents(4000))};
    const struct {
        const char* name;
        std::function<void(SepaRunInput&)> change;
        const char* sql;
        const char* expected;
    } cases[] = {
        {"no date", [](SepaRunInput& i) { i.date = QStringLiteral("31/02/2024"); }, nullptr,
         "n'est pas une date"},
        {"no reference", [](SepaRunInput& i) { i.reference = QStringLiteral(" "); }, nullptr,
         "référence du lot est vide"},
        {"no file", [](SepaRunInput& i) { i.target.clear(); }, nullptr, "nom du fichier"},
        {"no ICS", nullptr, "UPDATE MODES_reglement SET MODE_ics = NULL",
         "Identifiant créancier SEPA"},
        {"sender number of 5", nullptr,
         "UPDATE MODES_reglement SET MODE_virement_emetteur = '12345'", "6 caractères"},
        {"nobody to collect", nullptr, nullptr, "Adhérent 2001 MARTIN Alex : IBAN erroné"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SepaRunInput in = input;
        in.target = target;
        if (c.change)
            c.change(in);
        data::Transaction t = conn().transaction();
        if (c.sql)
            conn().exec(QString::fromUtf8(c.sql));
        services.message.clear();
        SepaRunContext context{conn(), services.message, services.clock, &mailer};
        const SepaRunOutcome out = WriteSepaDirectDebit(context, in, keys);
        t.rollback();
        EXPECT_EQ(out.status, Status::Refused);
        EXPECT_TRUE(out.message.contains(QString::fromUtf8(c.expected)))
            << out.message.toStdString();
        EXPECT_EQ(services.message.count(), 1) << "one message, no question";
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST_P(SepaRuns, DirectDebitCreatesMandatesAndTheNextRunIsRecurrent) {
    input.target = target;
    input.reference = QStringLiteral("PRL-0324");
    const qint64 f =
        member("3001", QStringLiteral("NOUVEAU"), {{"OD_prelevement_autorisation", 1}});
    member("3002", QStringLiteral("ANCIEN"),
           {{"OD_prelevement_autorisation", 1},
            {"OD_rum", QStringLiteral("++202301011200000042")},
            {"OD_rum_date", QDate(2023, 1, 1)}});
    member("3003", QStringLiteral("SANSDATE"),
           {{"OD_prelevement_autorisation", 1}, {"OD_rum", QStringLiteral("M-3003")}});
    member("3004", QStringLiteral("REFUS"));
    QList<qint64> keys;
    for (const char* n : {"3001", "3002", "3003", "3004", "3002"})
        keys << registration(QString::fromLatin1(n), Money(), Money::fromCents(2000));
    const SepaRunOutcome out = debit(keys, {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::No});
    ASSERT_EQ(out.status, Status::Committed) << out.message.toStdString();
    EXPECT_EQ(out.skipped,
              (QStringList{QStringLiteral("Adhérent 3003 SANSDATE Alex : date de signature du "
                                          "mandat absente"),
                           QStringLiteral("Adhérent 3004 REFUS Alex : prélèvement non autorisé")}));
    SepaFileFacts facts;
    expectValidFile("pain.008.001.02.xsd", &facts);
    EXPECT_EQ(facts.sequenceTypes, (QStringList{"RCUR", "FRST"}));
    EXPECT_EQ(facts.amounts, (QList<Money>{Money::fromCents(4000), Money::fromCents(2000)}));
    EXPECT_EQ(facts.signatureDates, (QStringList{"2023-01-01", "2024-03-15"}));
    EXPECT_EQ(bankLine(), facts.controlSum);

    const QString rum =
        scalar(QStringLiteral("SELECT OD_rum FROM OD WHERE Enr = ?"), {f}).toString();
    EXPECT_EQ(facts.mandates.last(), rum);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OD WHERE OD_rum = ?"), {rum}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OD WHERE Enr = ? AND OD_rum_seqtp = 0 "
                                   "AND OD_rum_date = ?"),
                    {f, QDate(2024, 3, 15)}),
              1);
    EXPECT_TRUE(mailer.calls.isEmpty()) << "mails declined";

    // The next collection of the new mandate is recurrent.
    QFile::remove(target);
    input.reference = QStringLiteral("PRL-0424");
    const SepaRunOutcome next = debit({registration("3001", Money(), Money::fromCents(1000))},
                                      {MsgAnswer::Yes, MsgAnswer::Yes});
    ASSERT_EQ(next.status, Status::Committed) << next.message.toStdString();
    expectValidFile("pain.008.001.02.xsd", &facts);
    EXPECT_EQ(facts.sequenceTypes, QStringList{"RCUR"});
    EXPECT_EQ(facts.mandates, QStringList{rum});
}

QM_ON_EVERY_ENGINE(SepaRuns);

}  // namespace
}  // namespace qm::payments::test
