#include "output/amount_in_words.h"

#include <gtest/gtest.h>

using qm::core::Money;
using qm::output::amountInWords;
using qm::output::ChequeAmount;
using qm::output::chequeAmount;
using qm::output::numberWordsUnder100;

namespace {

struct Case {
    const char* amount;  // as typed in French
    const char* words;
};

class AmountInWordsTest : public ::testing::TestWithParam<Case> {};

TEST_P(AmountInWordsTest, WritesTheAmount) {
    const Case& c = GetParam();
    EXPECT_EQ(amountInWords(Money::parse(QString::fromUtf8(c.amount))).toStdString(),
              std::string(c.words))
        << c.amount;
}

INSTANTIATE_TEST_SUITE_P(
    Cheques, AmountInWordsTest,
    ::testing::Values(Case{"0,01", "Un centime"}, Case{"0,50", "Cinquante centimes"},
                      Case{"0,80", "Quatre vingts centimes"}, Case{"1", "Un euro"},
                      Case{"1,99", "Un euro et quatre vingt dix neuf centimes"},
                      Case{"21", "Vingt et un euros"}, Case{"71", "Soixante et onze euros"},
                      Case{"80", "Quatre vingts euros"}, Case{"81", "Quatre vingt un euros"},
                      Case{"100", "Cent euros"}, Case{"180", "Cent quatre vingts euros"},
                      Case{"200", "Deux cents euros"}, Case{"220", "Deux cent vingt euros"},
                      Case{"1000", "Mille euros"}, Case{"1001", "Mille un euros"},
                      Case{"1020", "Mille vingt euros"}, Case{"1100", "Mille cent euros"},
                      Case{"2000", "Deux mille euros"}, Case{"80000", "Quatre vingt mille euros"},
                      Case{"101000", "Cent un mille euros"},
                      Case{"200000", "Deux cent mille euros"}, Case{"1000000", "Un million euros"},
                      Case{"1000020", "Un million vingt euros"},
                      Case{"1001000", "Un million mille euros"},
                      Case{"80000000", "Quatre vingts millions euros"},
                      Case{"200000000", "Deux cents millions euros"},
                      Case{"205000000", "Deux cent cinq millions euros"},
                      Case{"1234567,89",
                           "Un million deux cent trente quatre mille cinq cent soixante sept "
                           "euros et quatre vingt neuf centimes"},
                      Case{"999999999,99",
                           "Neuf cent quatre vingt dix neuf millions neuf cent quatre vingt "
                           "dix neuf mille neuf cent quatre vingt dix neuf euros et quatre "
                           "vingt dix neuf centimes"}));

INSTANTIATE_TEST_SUITE_P(Empty, AmountInWordsTest,
                         ::testing::Values(Case{"0", ""}, Case{"0,004", ""}, Case{"-5", ""},
                                           Case{"1000000000", ""}, Case{"999999999,995", ""}));

// A cheque shows its amount twice; both come from one value rounded once to the cent, halves away
// from zero, so that the words never tell another amount than the figures.
TEST(ChequeAmount, FiguresAndWordsTellTheSameHalfCentAmount) {
    struct ChequeCase {
        const char* amount;
        const char* figures;  // plain spaces
        const char* words;
    } cases[] = {
        {"0,005", "0,01 €", "Un centime"},
        {"0,125", "0,13 €", "Treize centimes"},
        {"0,135", "0,14 €", "Quatorze centimes"},
        {"0,1251", "0,13 €", "Treize centimes"},
        {"0,1249", "0,12 €", "Douze centimes"},
        {"2,225", "2,23 €", "Deux euros et vingt trois centimes"},
        {"0,805", "0,81 €", "Quatre vingt un centimes"},
        {"0,795", "0,80 €", "Quatre vingts centimes"},
        {"0,985", "0,99 €", "Quatre vingt dix neuf centimes"},
        {"0,995", "1,00 €", "Un euro"},
        {"1,995", "2,00 €", "Deux euros"},
        {"1234,565", "1 234,57 €",
         "Mille deux cent trente quatre euros et cinquante sept centimes"},
        {"999999999,985", "999 999 999,99 €",
         "Neuf cent quatre vingt dix neuf millions neuf cent quatre vingt dix neuf mille neuf cent "
         "quatre vingt dix neuf euros et quatre vingt dix neuf centimes"},
    };
    auto plain = [](QString text) {
        text.replace(QChar(0x202F), QLatin1Char(' '));
        text.replace(QChar(0x00A0), QLatin1Char(' '));
        return text.toStdString();
    };
    for (const ChequeCase& c : cases) {
        const Money amount = Money::parse(QString::fromUtf8(c.amount));
        const ChequeAmount cheque = chequeAmount(amount);
        ASSERT_TRUE(cheque.ok()) << c.amount;
        EXPECT_EQ(plain(cheque.figures), std::string(c.figures)) << c.amount;
        EXPECT_EQ(cheque.words.toStdString(), std::string(c.words)) << c.amount;
        // The figures are the amount's own, and the words do not move when given the rounded value.
        EXPECT_EQ(cheque.figures, amount.toString(Money::Format::Currency)) << c.amount;
        EXPECT_EQ(amountInWords(amount), amountInWords(cheque.amount)) << c.amount;
    }
}

TEST(ChequeAmount, RefusesWhatCannotBeACheque) {
    for (const char* amount : {"0", "0,004", "-0,01", "-150", "1000000000", "999999999,995"}) {
        const ChequeAmount cheque = chequeAmount(Money::parse(QString::fromUtf8(amount)));
        EXPECT_FALSE(cheque.ok()) << amount;
        EXPECT_TRUE(cheque.figures.isEmpty() && cheque.words.isEmpty()) << amount;
    }
    EXPECT_EQ(chequeAmount(Money::parse("-150")).error,
              QStringLiteral("Le montant du chèque doit être supérieur à zéro."));
    EXPECT_EQ(chequeAmount(Money::parse("1000000000")).error,
              QStringLiteral("Le montant du chèque est trop élevé pour être écrit en lettres."));
}

TEST(NumberWordsUnder100, TableEndsAndGaps) {
    EXPECT_EQ(numberWordsUnder100(0), QString());
    EXPECT_EQ(numberWordsUnder100(100), QString());
    EXPECT_EQ(numberWordsUnder100(17), QStringLiteral("dix sept"));
    EXPECT_EQ(numberWordsUnder100(61), QStringLiteral("soixante et un"));
    EXPECT_EQ(numberWordsUnder100(77), QStringLiteral("soixante dix sept"));
    EXPECT_EQ(numberWordsUnder100(80), QStringLiteral("quatre vingt"));
    EXPECT_EQ(numberWordsUnder100(91), QStringLiteral("quatre vingt onze"));
    EXPECT_EQ(numberWordsUnder100(99), QStringLiteral("quatre vingt dix neuf"));
}

}  // namespace
