#include <gtest/gtest.h>

#include <QLocale>
#include <QVariant>
#include <limits>

#include "core/money.h"

using qm::core::Money;

namespace {

const QLocale kFr(QLocale::French, QLocale::France);
const QString kNbsp(QChar(0x00A0));
const QString kNnbsp(QChar(0x202F));

struct ParseCase {
    const char* text;  // UTF-8
    std::int64_t raw;  // expected ten-thousandths when `reads`
    bool reads;
};

class MoneyParse : public testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParse, ReadsTheWholeTextOrRefusesIt) {
    const ParseCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const std::optional<Money> tried = Money::tryParse(text);
    ASSERT_EQ(tried.has_value(), c.reads) << c.text;
    if (c.reads) {
        EXPECT_EQ(tried->raw(), c.raw) << c.text;
        EXPECT_EQ(Money::parse(text).raw(), c.raw) << c.text;
    } else {
        EXPECT_THROW(Money::parse(text), qm::core::AmountError) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyParse,
    testing::Values(
        // Empty and blank texts are a zero amount, not an error.
        ParseCase{"", 0, true}, ParseCase{"   ", 0, true}, ParseCase{"abc", 0, false},
        ParseCase{"€", 0, false}, ParseCase{"-", 0, false}, ParseCase{"  -12,30 € ", -123000, true},
        ParseCase{"12.5", 125000, true}, ParseCase{"12,5", 125000, true},
        ParseCase{"2 345,67", 23456700, true}, ParseCase{"1\u202f234,56", 12345600, true},
        ParseCase{"1\u00a0234,56 €", 12345600, true},
        // Two separators: no longer a number.
        ParseCase{"1.234,56", 0, false}, ParseCase{"+5", 50000, true}, ParseCase{"50%", 5000, true},
        ParseCase{"50,00 %", 5000, true}, ParseCase{"33,33333%", 3333, true},
        ParseCase{"-12,5%", -1250, true}, ParseCase{"%", 0, false},
        // Beyond four decimals: halves away from zero, no binary detour.
        ParseCase{"0,00005", 1, true}, ParseCase{"-0,00005", -1, true},
        ParseCase{"0,000049999", 0, true}, ParseCase{"1,23456789", 12346, true},
        ParseCase{"0,1", 1000, true}, ParseCase{",5", 5000, true}, ParseCase{"5,", 50000, true},
        // The typographic minus of pasted text keeps its sign.
        ParseCase{"\u221212,50", -125000, true}, ParseCase{"\u2212 12,50 €", -125000, true},
        // A currency mark before or after; anything else in the text does not read.
        ParseCase{"EUR 12,50", 125000, true}, ParseCase{"€ -3", -30000, true},
        ParseCase{"12,50 eur", 125000, true}, ParseCase{"12abc", 0, false},
        ParseCase{"12 ,5", 0, false}, ParseCase{"1,2,3", 0, false}, ParseCase{"12-3", 0, false},
        ParseCase{"--5", 0, false}, ParseCase{"12 € 50", 0, false}, ParseCase{"(12)", 0, false},
        // The currency range: 922 337 203 685 477,5807.
        ParseCase{"922337203685477,5807", std::numeric_limits<std::int64_t>::max(), true},
        ParseCase{"-922337203685477,5807", -std::numeric_limits<std::int64_t>::max(), true},
        ParseCase{"922337203685477,5808", 0, false},
        ParseCase{"99999999999999999999999", 0, false}));

TEST(MoneyParse, SaysWhyItRefuses) {
    try {
        Money::parse(QStringLiteral("99999999999999999999"));
        FAIL() << "out of range read";
    } catch (const qm::core::AmountError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("dépasse les limites"))) << e.what();
    }
    try {
        Money::parse(QStringLiteral("12abc"));
        FAIL() << "letters read";
    } catch (const qm::core::AmountError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("« 12abc » n'est pas un montant."));
    }
}

TEST(Money, SumsOfCentsAreExact) {
    Money sum;
    for (int i = 0; i < 1000; ++i) sum += Money::parse(QStringLiteral("0,10"));
    EXPECT_EQ(sum, Money::fromUnits(100));
    EXPECT_EQ(sum.toString(), QStringLiteral("100,00"));

    Money thirds;
    for (int i = 0; i < 3; ++i) thirds += Money::fromDouble(0.1);
    EXPECT_EQ(thirds, Money::fromCents(30));  // 0.1 + 0.1 + 0.1 != 0.3 in double
}

TEST(Money, FormatsFollowTheFrenchLocale) {
    const Money m = Money::fromRaw(12345000);  // 1234,50
    const QString grouped = QStringLiteral("1") + kFr.groupSeparator() + QStringLiteral("234");
    EXPECT_EQ(kFr.groupSeparator(), kNnbsp);
    EXPECT_EQ(m.toString(Money::Format::Standard), grouped + QStringLiteral(",50"));
    EXPECT_EQ(m.toString(Money::Format::Currency),
              grouped + QStringLiteral(",50") + kNbsp + kFr.currencySymbol());
    EXPECT_EQ(m.toString(Money::Format::Hash), grouped + QStringLiteral(",5"));

    const Money negative = Money::fromCents(-1250);
    EXPECT_EQ(negative.toString(Money::Format::Currency),
              QStringLiteral("-12,50") + kNbsp + QStringLiteral("€"));
    EXPECT_EQ(negative.toString(Money::Format::Hash), QStringLiteral("-12,5"));

    EXPECT_EQ(Money().toString(Money::Format::Standard), QStringLiteral("0,00"));
    EXPECT_EQ(Money().toString(Money::Format::Currency), QStringLiteral("0,00") + kNbsp + "€");
    EXPECT_EQ(Money().toString(Money::Format::Hash), QString());
    EXPECT_EQ(Money::fromUnits(12).toString(Money::Format::Hash), QStringLiteral("12"));
    EXPECT_EQ(Money::fromCents(1205).toString(Money::Format::Hash), QStringLiteral("12,05"));

    // Display rounds to cents, halves away from zero; what rounds to zero shows no sign.
    EXPECT_EQ(Money::fromRaw(1234550).toString(), QStringLiteral("123,46"));
    EXPECT_EQ(Money::fromRaw(-1234550).toString(), QStringLiteral("-123,46"));
    EXPECT_EQ(Money::fromRaw(-40).toString(), QStringLiteral("0,00"));
    EXPECT_EQ(Money::fromRaw(-40).toString(Money::Format::Hash), QString());
    EXPECT_EQ(Money::fromRaw(99950).toString(Money::Format::Hash), QStringLiteral("10"));

    const Money big = Money::fromUnits(1234567);
    EXPECT_EQ(big.toString(), kFr.toString(1234567) + QStringLiteral(",00"));
}

TEST(Money, WhatIsShownReadsBack) {
    for (std::int64_t cents : {0LL, 1LL, -1LL, 99LL, 123456LL, -98765432LL, 100000000000LL}) {
        const Money m = Money::fromCents(cents);
        for (auto f : {Money::Format::Currency, Money::Format::Standard, Money::Format::Hash})
            EXPECT_EQ(Money::parse(m.toString(f)), m) << cents << " " << int(f);
    }
}

TEST(Money, Rounding) {
    using R = Money::Rounding;
    struct Case {
        std::int64_t raw;
        int decimals;
        R mode;
        std::int64_t expected;
    };
    const Case cases[] = {
        {250, 2, R::HalfAwayFromZero, 300},      // 0,025 -> 0,03
        {250, 2, R::HalfToEven, 200},            // 0,025 -> 0,02
        {350, 2, R::HalfToEven, 400},            // 0,035 -> 0,04
        {-250, 2, R::HalfAwayFromZero, -300},    //
        {-250, 2, R::HalfToEven, -200},          //
        {251, 2, R::HalfToEven, 300},            // above the half
        {125, 2, R::HalfAwayFromZero, 100},      // 0,0125 is below the half
        {25000, 0, R::HalfToEven, 20000},        // 2,5 -> 2
        {35000, 0, R::HalfToEven, 40000},        // 3,5 -> 4
        {25000, 0, R::HalfAwayFromZero, 30000},  //
        {-25000, 0, R::HalfAwayFromZero, -30000},
        {19999, 0, R::Down, 10000},
        {-19999, 0, R::Down, -10000},
        {10001, 0, R::Up, 20000},
        {-10001, 0, R::Up, -20000},
        {10000, 0, R::Up, 10000},  // nothing to round
        {12345, 3, R::HalfAwayFromZero, 12350},
        {12345, 4, R::HalfToEven, 12345},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::fromRaw(c.raw).rounded(c.decimals, c.mode).raw(), c.expected)
            << c.raw << " to " << c.decimals << " mode " << int(c.mode);
}

TEST(Money, TimesAndFromDoubleRoundToTenThousandths) {
    // A rate is read as the decimal it was written as: 0,3 is three tenths, not 0.29999….
    EXPECT_EQ(Money::fromRaw(5).times(0.3).raw(), 2);  // 1,5 ten-thousandths -> 2
    EXPECT_EQ(Money::fromRaw(-5).times(0.3).raw(), -2);
    EXPECT_EQ(Money::fromUnits(100).times(0.125), Money::fromRaw(125000));
    EXPECT_EQ(Money::fromCents(3333).times(1.0 / 3).raw(), 111100);
    EXPECT_EQ(Money::fromUnits(7).times(0), Money());
    EXPECT_EQ(Money::fromUnits(2).times(1e6), Money::fromUnits(2000000));

    EXPECT_EQ(Money::fromDouble(2.675).raw(), 26750);
    EXPECT_EQ(Money::fromDouble(0.00005).raw(), 1);
    EXPECT_EQ(Money::fromDouble(-0.00005).raw(), -1);
    EXPECT_EQ(Money::fromDouble(1234.56789).raw(), 12345679);
    EXPECT_EQ(Money::fromDouble(1e-9).raw(), 0);
    EXPECT_EQ(Money::fromDouble(1e30).raw(), std::numeric_limits<std::int64_t>::max());
}

TEST(Money, TravelsInAVariant) {
    const QVariant v = QVariant::fromValue(Money::fromCents(1250));
    EXPECT_TRUE(v.canConvert<Money>());
    EXPECT_EQ(v.value<Money>(), Money::fromCents(1250));
    EXPECT_EQ(QMetaType::fromName("qm::core::Money"), QMetaType::fromType<Money>());
}

}  // namespace
