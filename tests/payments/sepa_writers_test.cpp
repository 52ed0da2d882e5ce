#include <gtest/gtest.h>

#include <QBuffer>
#include <QLocale>

#include "payments/sepa/credit_transfer_writer.h"
#include "payments/sepa/direct_debit_writer.h"
#include "rules/bank_details.h"
#include "sepa_file_checks.h"

namespace qm::payments::test {
namespace {

using core::Money;
using namespace qm::payments::sepa;

// A valid French IBAN for account number n, written with spaces every 4 characters.
QString ibanFor(int n, bool spaced = false) {
    const QString bban =
        QStringLiteral("3000600001%1").arg(n, 11, 10, QChar(u'0')) + QStringLiteral("00");
    const int check = 98 - rules::mod97(bban + QStringLiteral("FR00"));
    QString iban = QStringLiteral("FR%1").arg(check, 2, 10, QChar(u'0')) + bban;
    if (spaced) {
        for (int i = 4; i < iban.size(); i += 5) iban.insert(i, u' ');
    }
    return iban;
}

const QString kCreditorId = QStringLiteral("FR72ZZZ123456");

SepaHeader header(const QString& reference = QStringLiteral("LOT-2025-03")) {
    SepaHeader h;
    h.reference = reference;
    h.label = QStringLiteral("Remboursements mars");
    h.created = QDateTime(QDate(2025, 2, 27), QTime(14, 32, 5));
    h.date = QDate(2025, 3, 5);
    h.sender = {QString::fromUtf8("Comité Social & Économique"), ibanFor(1),
                QStringLiteral("BNPAFRPPXXX")};
    return h;
}

// One payee or debtor: the name, the account stored as given.
struct Person {
    QString name;
    QString iban;
    QString bic;
    Money amount;
};

QByteArray creditTransfer(const SepaHeader& h, const QList<Person>& people) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    SepaTotals total;
    for (const Person& p : people) total.add(p.amount);
    SepaCreditTransferWriter writer(out);
    writer.begin(h, total);
    for (const Person& p : people) {
        writer.add({p.name, {p.name, p.iban, p.bic}, p.amount, QStringLiteral("Rbst sport")});
    }
    writer.finish();
    return bytes;
}

QByteArray directDebit(const SepaHeader& h, const QList<Person>& recurrent,
                       const QList<Person>& first) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    SepaTotals r, f;
    for (const Person& p : recurrent) r.add(p.amount);
    for (const Person& p : first) f.add(p.amount);
    SepaDirectDebitWriter writer(out);
    writer.begin(h, kCreditorId, r, f);
    int n = 0;
    for (const auto* list : {&recurrent, &first}) {
        for (const Person& p : *list) {
            ++n;
            writer.add({p.name,
                        {p.name, p.iban, p.bic},
                        p.amount,
                        QStringLiteral("++2024010112000%1").arg(n, 4, 10, QChar(u'0')),
                        QDate(2024, 1, 1).addDays(n),
                        list == &recurrent ? SequenceType::Recurrent : SequenceType::First});
        }
    }
    writer.finish();
    return bytes;
}

QList<Person> people(int count, const char* name = "DURAND Paul") {
    QList<Person> list;
    for (int i = 0; i < count; ++i) {
        list.append({QString::fromUtf8(name), ibanFor(100 + i), QStringLiteral("AGRIFRPP"),
                     Money::fromCents(1000 + i * 7)});
    }
    return list;
}

// Every file of the table passes its schema and the rules the schema leaves out.
TEST(SepaWriters, FilesPassTheSchemasAndTheBankRules) {
    const QString schemas = schemaFolder();
    if (schemas.isEmpty()) {
        GTEST_SKIP() << "../shared/schemas is absent: the schema checks are skipped";
    }
    const QList<Person> odd = {
        {QString::fromUtf8("Hélène O'Brien & fils <SARL>"), ibanFor(7), QStringLiteral("agrifrpp"),
         Money::fromCents(1250)},
        {QString::fromUtf8("Straße Œuvre Müller"), ibanFor(8, true),
         QStringLiteral("bnpa fr pp xxx"), Money::fromCents(99999999999)},
        {QString::fromUtf8("Łukasz Dvořák °1"), QStringLiteral("de89 3704 0044 0532 0130 00"),
         QStringLiteral("COBADEFFXXX"), Money::fromCents(1)}};
    const QString longReference = QStringLiteral("REF-0123456789-0123456789-0123456789-XYZ");
    ASSERT_EQ(longReference.size(), 40);
    struct Case {
        const char* name;
        QByteArray file;
        const char* schema;
        int transactions;
        QStringList sequences;
    };
    const QList<Case> cases = {
        {"transfer, 1 payee", creditTransfer(header(), people(1)), "pain.001.001.03.xsd", 1, {}},
        {"transfer, 1000 payees",
         creditTransfer(header(), people(1000)),
         "pain.001.001.03.xsd",
         1000,
         {}},
        {"transfer, odd names and stored forms",
         creditTransfer(header(), odd),
         "pain.001.001.03.xsd",
         3,
         {}},
        {"transfer, 40-character reference",
         creditTransfer(header(longReference), people(2)),
         "pain.001.001.03.xsd",
         2,
         {}},
        {"debit, RCUR only",
         directDebit(header(), people(3), {}),
         "pain.008.001.02.xsd",
         3,
         {"RCUR"}},
        {"debit, FRST only",
         directDebit(header(), {}, people(2)),
         "pain.008.001.02.xsd",
         2,
         {"FRST"}},
        {"debit, both",
         directDebit(header(), people(2), people(3)),
         "pain.008.001.02.xsd",
         5,
         {"RCUR", "FRST"}},
        {"debit, 1000 debtors",
         directDebit(header(), people(600), people(400)),
         "pain.008.001.02.xsd",
         1000,
         {"RCUR", "FRST"}},
        {"debit, odd names, 40-character reference",
         directDebit(header(longReference), odd, people(1, "Zoë & Chloé")),
         "pain.008.001.02.xsd",
         4,
         {"RCUR", "FRST"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(schemaErrors(c.file, QString::fromUtf8(c.schema)), QString());
        SepaFileFacts facts;
        EXPECT_EQ(fileFaults(c.file, &facts), QStringList());
        EXPECT_EQ(facts.transactions, c.transactions);
        EXPECT_EQ(facts.sequenceTypes, c.sequences);
    }
}

TEST(SepaWriters, OddValuesAreWrittenInTheirBankForm) {
    const QByteArray file =
        creditTransfer(header(QStringLiteral("Réf&Co//2025/")),
                       {{QString::fromUtf8("  Müller <SARL> &  Straße Œuvre  "), ibanFor(9, true),
                         QStringLiteral("agri frpp"), Money::fromCents(1250)}});
    const QString text = QString::fromUtf8(file);
    EXPECT_TRUE(text.contains(QStringLiteral("<Nm>Muller SARL Strasse OEuvre</Nm>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<MsgId>Ref Co/2025</MsgId>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<InstrId>Ref Co/2025-1</InstrId>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<IBAN>") + ibanFor(9) + QStringLiteral("</IBAN>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<BIC>AGRIFRPP</BIC>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<InstdAmt Ccy=\"EUR\">12.50</InstdAmt>")));
    // The moment of creation, not the execution date at midnight.
    EXPECT_TRUE(text.contains(QStringLiteral("<CreDtTm>2025-02-27T14:32:05</CreDtTm>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ReqdExctnDt>2025-03-05</ReqdExctnDt>")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"")));
}

TEST(SepaWriters, IdentifiersAreUniqueWithinThirtyFiveCharacters) {
    const QString longReference = QStringLiteral("REF-0123456789-0123456789-0123456789-XYZ");
    SepaFileFacts facts;
    const QByteArray file = directDebit(header(longReference), people(12), people(2));
    EXPECT_EQ(fileFaults(file, &facts), QStringList());
    const QString text = QString::fromUtf8(file);
    EXPECT_TRUE(
        text.contains(QStringLiteral("<MsgId>REF-0123456789-0123456789-012345678</MsgId>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<PmtInfId>REF-0123456789-0123456789-0123456-R<")));
    EXPECT_TRUE(text.contains(QStringLiteral("<PmtInfId>REF-0123456789-0123456789-0123456-F<")));
    EXPECT_TRUE(text.contains(QStringLiteral("<InstrId>REF-0123456789-0123456789-012345-14<")));
    // The mandate's own signature date, never the collection date.
    EXPECT_EQ(facts.signatureDates.first(), QStringLiteral("2024-01-02"));
    EXPECT_FALSE(facts.signatureDates.contains(QStringLiteral("2025-03-05")));
}

TEST(SepaText, FoldsToTheBankCharacterSet) {
    const struct {
        const char* in;
        int length;
        const char* out;
    } cases[] = {
        {"Réf&Co", 35, "Ref Co"},
        {"Müller <SARL>", 70, "Muller SARL"},
        {"  a  &  b  ", 70, "a b"},
        {"Œuvre cœur ß", 70, "OEuvre coeur ss"},
        {"Dvořák Łódź", 70, "Dvorak Lodz"},
        {"50% * 2 ; n°3 \"x\" @ #", 70, "50 2 n3 'x'"},
        {"abcdefghij klmno", 11, "abcdefghij"},
        {"€€€", 70, "EEE"},
        {"<>°", 70, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(epcText(QString::fromUtf8(c.in), c.length), QString::fromUtf8(c.out)) << c.in;
    }
    EXPECT_EQ(epcIdentifier(QStringLiteral("//A//B/"), 35), QStringLiteral("A/B"));
    EXPECT_EQ(epcIdentifier(QStringLiteral("ABCD/EFGH"), 5), QStringLiteral("ABCD"));
    EXPECT_EQ(amountText(Money::fromCents(123450)), QStringLiteral("1234.50"));
    EXPECT_EQ(amountText(Money::fromCents(5)), QStringLiteral("0.05"));
}

// Values a bank would refuse stop the writer before their line, naming the member or field.
TEST(SepaWriters, RefusesWhatTheBankWouldRefuse) {
    auto transferError = [](SepaHeader h, Person p, Money announced = Money()) -> QString {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        try {
            SepaCreditTransferWriter writer(out);
            writer.begin(h, {1, announced.isZero() ? p.amount : announced});
            writer.add({QStringLiteral("Adhérent 42"), {p.name, p.iban, p.bic}, p.amount, {}});
            writer.finish();
        } catch (const SepaError& e) {
            return e.message();
        }
        return QString();
    };
    const Person good{QStringLiteral("DURAND"), ibanFor(3), QStringLiteral("AGRIFRPP"),
                      Money::fromCents(100)};
    auto with = [&](auto change) {
        Person p = good;
        change(p);
        return p;
    };
    EXPECT_EQ(transferError(header(), good), QString());
    const struct {
        const char* name;
        QString message;
        const char* expected;
    } cases[] = {
        {"wrong IBAN key",
         transferError(header(), with([](Person& p) { p.iban.replace(4, 1, u'9'); })),
         "Adhérent 42 : IBAN erroné."},
        {"IBAN over 34",
         transferError(header(), with([](Person& p) { p.iban += QStringLiteral("12345678"); })),
         "Adhérent 42 : IBAN erroné."},
        {"BIC of 9", transferError(header(), with([](Person& p) { p.bic += u'X'; })),
         "Adhérent 42 : BIC erroné."},
        {"no holder",
         transferError(header(), with([](Person& p) { p.name = QStringLiteral("<>"); })),
         "Adhérent 42 : nom du titulaire du compte absent."},
        {"zero",
         transferError(header(), with([](Person& p) { p.amount = Money(); }), Money::fromCents(1)),
         "montant"},
        {"below a cent",
         transferError(header(), with([](Person& p) { p.amount = Money::fromRaw(10050); })),
         "montant"},
        {"over the limit", transferError(header(), with([](Person& p) {
                                             p.amount = Money::fromCents(100000000000);
                                         })),
         "montant"},
        {"empty reference", transferError(header(QStringLiteral("&&//")), good),
         "La référence du lot est vide"},
        {"totals announced differ", transferError(header(), good, Money::fromCents(101)),
         "Virements : 1 opération(s) pour 1.01 annoncées, 1 pour 1.00 écrites."},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.message.contains(QString::fromUtf8(c.expected)))
            << c.name << ": " << c.message.toStdString();
    }

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    SepaCreditTransferWriter empty(out);
    EXPECT_THROW(empty.begin(header(), {}), SepaError) << "an empty batch is refused";
    SepaDirectDebitWriter debit(out);
    EXPECT_THROW(debit.begin(header(), QStringLiteral("FR73ZZZ123456"), {1, good.amount}, {}),
                 SepaError)
        << "creditor identifier key";
}

TEST(SepaWriters, DirectDebitRefusesBadMandatesAndBlocksOutOfOrder) {
    const Person p{QStringLiteral("DURAND"), ibanFor(3), QStringLiteral("AGRIFRPP"),
                   Money::fromCents(100)};
    auto error = [&](const QString& mandate, QDate signedOn, bool frstThenRcur) -> QString {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        try {
            SepaDirectDebitWriter writer(out);
            writer.begin(header(), kCreditorId, {1, p.amount}, {1, p.amount});
            const DirectDebit base{
                QStringLiteral("Adhérent 7"), {p.name, p.iban, p.bic}, p.amount, mandate, signedOn,
                SequenceType::Recurrent};
            DirectDebit first = base;
            first.sequence = SequenceType::First;
            writer.add(frstThenRcur ? first : base);
            writer.add(frstThenRcur ? base : first);
            writer.finish();
        } catch (const SepaError& e) {
            return e.message();
        }
        return QString();
    };
    const QDate signedOn(2024, 5, 2);
    EXPECT_EQ(error(QStringLiteral(" ++20240502101010 "), signedOn, false), QString());
    EXPECT_TRUE(error(QStringLiteral("A//B"), signedOn, false).contains(QStringLiteral("mandat")));
    EXPECT_TRUE(error(QString(36, u'M'), signedOn, false).contains(QStringLiteral("mandat")));
    EXPECT_TRUE(error(QString(), signedOn, false).contains(QStringLiteral("absente")));
    EXPECT_TRUE(error(QStringLiteral("M1"), QDate(), false)
                    .contains(QStringLiteral("date de signature du mandat absente")));
    EXPECT_TRUE(error(QStringLiteral("M1"), signedOn, true).contains(QStringLiteral("bloc")));
}

}  // namespace
}  // namespace qm::payments::test
