#include <gtest/gtest.h>

#include <cmath>

#include "core/money.h"
#include "rules/expression.h"

using qm::core::Money;
using namespace qm::rules;

namespace {

struct EvalCase {
    QString text;
    double expected;
};

TEST(EvalExpression, NumbersOperatorsAndPercent) {
    const EvalCase cases[] = {
        {"", 0},          {"abc", 0},        {"%", 0},
        {"12,5", 12.5},   {"12.5", 12.5},    {"1 234,50 €", 1234.5},
        {"10+5", 15},     {"3*12,50", 37.5}, {"250-10%", 249.9},
        {"1/3", 1.0 / 3}, {"10-2-3", 5},     {"8/2/2", 2},
        {"2+3*4", 14},    {"50%", 0.5},      {"200+10%", 200.1},
        {"200*10%", 20},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(evalExpression(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(EvalExpression, FrenchKeyboardWithoutShiftAndNoGrouping) {
    const EvalCase cases[] = {
        {"&é", 12},      {"àç", 9},
        {"é(", 25},      {"\"'", 34},
        {"è_", 78},      {"1;5", 1.5},
        {"(2+3)*4", 64},  // "(" is the 5 key and ")" goes: 52+3*4
        {"2^3", 23},     {"((((2+3)*4)-1)/2)", 55552 + 12 - 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(evalExpression(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(EvalExpression, SignsAndMalformedParts) {
    const EvalCase cases[] = {
        {"-5", -5},   {"-5*2", -10},   {"2*-3", -3}, {"3--2", -2}, {"+5", 0},
        {"5-", 0},    {"*5", 0},       {"5-3-", 5},  {".5", 0},    {"5.", 5},
        {"1.2.3", 0}, {"1.000,50", 0}, {"-", 0},     {"--5", -5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(evalExpression(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(EvalExpression, DivisionByZeroOverflowAndLongTextsAreUnreadable) {
    const QString unreadable[] = {
        "10/0",
        "0/0",
        "5+1/0",
        "10/0%",
        QString(400, u'9'),  // beyond double
        "1" + QString(300, u'0') + "*1" + QString(300, u'0'),
        QString(kMaxExpressionLength + 1, u'1'),
        QString(200000, u'(') + "1",
    };
    for (const QString& text : unreadable) {
        EXPECT_FALSE(tryEvalExpression(text).has_value()) << text.left(40).toStdString();
        EXPECT_EQ(evalExpression(text), 0.0) << text.left(40).toStdString();
    }
    // A long chain within the limit is summed, not refused.
    QString chain = "1";
    for (int i = 0; i < 400; ++i) {
        chain += (i % 2 ? "+1" : "*1");
    }
    EXPECT_DOUBLE_EQ(evalExpression(chain), 201);
    EXPECT_EQ(tryEvalExpression("5-"), 0.0);  // a part that is no number is no error
}

TEST(FormatExpressionAmount, CurrencyZeroAndAbsolute) {
    const auto currency = [](qint64 cents) {
        return Money::fromCents(cents).toString(Money::Format::Currency);
    };
    EXPECT_EQ(formatExpressionAmount(""), "");
    EXPECT_EQ(formatExpressionAmount("0"), "");
    EXPECT_EQ(formatExpressionAmount("abc"), "");
    EXPECT_EQ(formatExpressionAmount("10/0"), "");
    EXPECT_EQ(formatExpressionAmount("0", false, Money::Format::Currency, true), currency(0));
    EXPECT_EQ(formatExpressionAmount("-12", true), currency(1200));
    EXPECT_EQ(formatExpressionAmount("-12"), currency(-1200));
    EXPECT_EQ(formatExpressionAmount("3*12,50"), currency(3750));
    EXPECT_EQ(formatExpressionAmount("1 234,5+0,005"), currency(123451));
    EXPECT_EQ(formatExpressionAmount("1/3", false, Money::Format::Standard),
              Money::fromRaw(3333).toString(Money::Format::Standard));
    EXPECT_EQ(formatExpressionAmount(QString(20, u'9')), "");  // beyond the currency range
}

TEST(FormatExpressionNumber, ShortestFormUpTo32767) {
    const struct {
        QString text;
        bool absolute;
        QString expected;
    } cases[] = {
        {"", false, ""},        {"0", false, ""},
        {"40000", false, ""},   {"-40000", false, ""},
        {"-40000", true, ""},   {"32767", false, "32767"},
        {"32767,5", false, ""}, {"-32767", false, "-32767"},
        {"-3", true, "3"},      {"-3", false, "-3"},
        {"2,5", false, "2,5"},  {"1/3", false, "0,3333"},
        {"2*6", false, "12"},   {"0,00001", false, ""},
        {"1/0", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatExpressionNumber(c.text, c.absolute), c.expected) << c.text.toStdString();
    }
}

TEST(FormatExpressionValue, RoundsHalvesAwayFromZero) {
    const struct {
        QString text;
        bool absolute;
        QString expected;
    } cases[] = {
        {"2,4", false, "2"}, {"2,5", false, "3"},   {"2,6", false, "3"},
        {"0,4", false, ""},  {"-2,5", false, "-3"}, {"-2,5", true, "3"},
        {"", false, ""},     {"7/0", false, ""},    {QString(300, u'9'), false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatExpressionValue(c.text, c.absolute), c.expected) << c.text.toStdString();
    }
}

TEST(FormatPercent, TypedPercentageShowsAsPercentFormat) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"12,5", "12,50%"}, {"12,5%", "12,50%"}, {" 50 ", "50,00%"},
        {"100", "100,00%"}, {"-5", "-5,00%"},    {"0", ""},
        {"", ""},           {"abc", ""},         {"33,333", "33,33%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatPercent(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(FormatCurrencyText, SignComesFromTheFlag) {
    const auto currency = [](qint64 cents) {
        return Money::fromCents(cents).toString(Money::Format::Currency);
    };
    EXPECT_EQ(formatCurrencyText("0"), "");
    EXPECT_EQ(formatCurrencyText("  "), "");
    EXPECT_EQ(formatCurrencyText("0,004"), "");  // shows as 0,00
    EXPECT_EQ(formatCurrencyText("12,5", 1), currency(-1250));
    EXPECT_EQ(formatCurrencyText("-12,5"), currency(1250));
    EXPECT_EQ(formatCurrencyText("-12,5", -1), currency(-1250));
    EXPECT_EQ(formatCurrencyText("0,005"), currency(1));
    EXPECT_EQ(formatCurrencyText("3/0"), "");
}

}  // namespace
