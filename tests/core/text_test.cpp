#include <gtest/gtest.h>

#include "core/text.h"

using namespace qm::core;

namespace {

TEST(Text, LeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"12,5", 12},        {"12.5", 12.5}, {"3 000", 3000}, {"abc", 0},       {"", 0},
        {"  -4.25x", -4.25}, {"+7", 7},      {"- 3", -3},     {"1.2.3", 1.2},   {".5", 0.5},
        {"5.", 5},           {"12abc3", 12}, {"1E3", 1000},   {"2.5e-1", 0.25}, {"4e", 4},
        {"4e+", 4},          {"\t1\n2", 12}, {"-", 0},        {"--5", 0},       {"1\u00a0000", 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Text, TrimSpacesRemovesOnlyCode32) {
    EXPECT_EQ(trimSpaces(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(trimSpaces(QStringLiteral("\ta\u00a0 ")), QStringLiteral("\ta\u00a0"));
    EXPECT_EQ(trimSpaces(QStringLiteral("   ")), QString());
    EXPECT_EQ(trimSpaces(QString()), QString());
}

TEST(Text, EqualsNoCase) {
    EXPECT_TRUE(equalsNoCase(QStringLiteral("Mutuelle"), QStringLiteral("MUTUELLE")));
    EXPECT_TRUE(equalsNoCase(QStringLiteral("Été"), QStringLiteral("ÉTÉ")));
    EXPECT_FALSE(equalsNoCase(QStringLiteral("Ete"), QStringLiteral("Été")));
    EXPECT_FALSE(equalsNoCase(QStringLiteral("VF"), QStringLiteral("VF ")));
}

}  // namespace
