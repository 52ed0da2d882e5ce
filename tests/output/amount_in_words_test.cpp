#include "output/amount_in_words.h"

#include <gtest/gtest.h>

using qm::core::Money;
using qm::output::amountInWords;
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

// Cents are rounded half to even on the fourth decimal, and 100 cents make a euro.
INSTANTIATE_TEST_SUITE_P(Rounding, AmountInWordsTest,
                         ::testing::Values(Case{"0,125", "Douze centimes"},
                                           Case{"0,135", "Quatorze centimes"},
                                           Case{"0,1251", "Treize centimes"},
                                           Case{"0,995", "Un euro"}, Case{"1,995", "Deux euros"},
                                           Case{"0,985", "Quatre vingt dix huit centimes"},
                                           Case{"0,004", ""}));

INSTANTIATE_TEST_SUITE_P(Empty, AmountInWordsTest,
                         ::testing::Values(Case{"0", ""}, Case{"-5", ""}, Case{"1000000000", ""},
                                           Case{"999999999,995", ""}));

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
