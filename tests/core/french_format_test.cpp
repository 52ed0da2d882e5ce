#include <gtest/gtest.h>

#include "core/french_format.h"

using namespace qm::core;

namespace {

TEST(FrenchFormat, GeneralNumbers) {
    EXPECT_EQ(formatGeneral(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(formatGeneral(12.0), QStringLiteral("12"));
    EXPECT_EQ(formatGeneral(1234567.25), QStringLiteral("1234567,25"));  // no grouping
    EXPECT_EQ(formatGeneral(0.1 + 0.2), QStringLiteral("0,3"));          // 15 digits
    EXPECT_EQ(formatGeneral(-2.5), QStringLiteral("-2,5"));

    EXPECT_EQ(formatGeneral(Money::fromRaw(25000)), QStringLiteral("2,5"));
    EXPECT_EQ(formatGeneral(Money::fromUnits(12)), QStringLiteral("12"));
    EXPECT_EQ(formatGeneral(Money::fromRaw(-1)), QStringLiteral("-0,0001"));
    EXPECT_EQ(formatGeneral(Money::fromUnits(12345)), QStringLiteral("12345"));
    EXPECT_EQ(formatGeneral(Money()), QStringLiteral("0"));
}

TEST(FrenchFormat, IntegersFixedAndPercent) {
    const QLocale& fr = frenchLocale();
    EXPECT_EQ(fr.decimalPoint(), QStringLiteral(","));
    const QString sep = fr.groupSeparator();
    EXPECT_EQ(formatInteger(1234567), QStringLiteral("1") + sep + "234" + sep + "567");
    EXPECT_EQ(formatInteger(-999), QStringLiteral("-999"));

    EXPECT_EQ(formatFixed(Money::fromRaw(25000), 0), QStringLiteral("3"));  // halves away
    EXPECT_EQ(formatFixed(Money::fromRaw(-25000), 0), QStringLiteral("-3"));
    EXPECT_EQ(formatFixed(Money::fromRaw(-4000), 0), QStringLiteral("0"));
    EXPECT_EQ(formatFixed(Money::fromRaw(1250), 4), QStringLiteral("0,1250"));
    EXPECT_EQ(formatFixed(Money::fromRaw(12345678), 2), QStringLiteral("1234,57"));

    EXPECT_EQ(formatPercent(Money::fromRaw(5000)), QStringLiteral("50,00%"));
    EXPECT_EQ(formatPercent(Money::fromRaw(1250)), QStringLiteral("12,50%"));
    EXPECT_EQ(formatPercent(Money::fromRaw(3333)), QStringLiteral("33,33%"));
    EXPECT_EQ(formatPercent(Money::fromRaw(-300)), QStringLiteral("-3,00%"));
    EXPECT_EQ(formatPercent(0.15), QStringLiteral("15,00%"));
    // What the percent format writes, the amount reader reads back as the fraction.
    EXPECT_EQ(Money::parse(formatPercent(Money::fromRaw(1250))), Money::fromRaw(1250));
}

}  // namespace
