#include <gtest/gtest.h>

#include "rules/bank_details.h"

using namespace qm::rules;

namespace {

TEST(ComputeRibKey, PublishedRuleWithLettersAndLeadingZero) {
    const struct {
        QString rib;
        QString key;
    } cases[] = {
        {"20041010050500013M026", "06"},  // also the RIB inside FR14 2004 1010 0505 0001 3M02 606
        {"20041010050500013m026", "06"},  // lower case reads as upper case
        {"000000000000000000000", "97"},
        {"300020055000001578425", "07"},  // two digits even below 10
        {"1234512345ABCDEFGHIJK", "13"},
        {"12345123451234567890", ""},    // 20 characters
        {"1234512345123456789012", ""},  // 22 characters
        {"", ""},
        {QString(21, u' '), ""},            // no digit left
        {"12345" + QString(16, u'-'), ""},  // fewer than six digits left
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeRibKey(c.rib), c.key) << c.rib.toStdString();
    }
    // Dropped characters shorten the number, so the key no longer matches.
    EXPECT_NE(ComputeRibKey("20041010050500013M-26"), "06");
}

TEST(IsRibKeyValid, ForeignAccountsPassAndKeysCompareAsText) {
    const QString rib = "300020055000001578425";
    EXPECT_TRUE(isRibKeyValid(rib, "07", false));
    EXPECT_FALSE(isRibKeyValid(rib, "7", false));
    EXPECT_FALSE(isRibKeyValid(rib, "08", false));
    EXPECT_FALSE(isRibKeyValid(rib, "", false));
    EXPECT_TRUE(isRibKeyValid(rib, "", true));
    EXPECT_TRUE(isRibKeyValid("", "", true));
    EXPECT_FALSE(isRibKeyValid(rib.left(20), ComputeRibKey(rib), false));
}

TEST(FormatIban, GroupsOfFourWithoutLosingCharacters) {
    const struct {
        QString iban;
        QString shown;
    } cases[] = {
        {"FR7612345678901234567890123", "FR76 1234 5678 9012 3456 7890 123"},
        {" FR76 1234567890 12345678 90123 ", "FR76 1234 5678 9012 3456 7890 123"},
        {"DE89 3704 0044 0532 0130 00", "DE89370400440532013000"},     // 22: ungrouped
        {"AB345678901234567890123456", "AB345678901234567890123456"},  // 26: ungrouped
        {"IT60X0542811101000000123456", "IT60 X054 2811 1010 0000 0123 456"},
        {"MC5811222000010123456789030", "MC58 1122 2000 0101 2345 6789 030"},
        {"AL47212110090000000235698741", "AL47 2121 1009 0000 0002 3569 8741"},  // 28
        {"LC55HEMM000100010012001200023015", "LC55 HEMM 0001 0001 0012 0012 0002 3015"},
        {"XX12345678901234567890123456789012", "XX12 3456 7890 1234 5678 9012 3456 7890 12"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatIban(c.iban), c.shown) << c.iban.toStdString();
    }
    for (int length = 27; length <= 34; ++length) {
        const QString iban = QString("FR76") + QString(length - 4, u'7');
        EXPECT_EQ(QString(formatIban(iban)).remove(u' '), iban) << length;
    }
}

}  // namespace
