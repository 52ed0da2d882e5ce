#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <stdexcept>

#include "core/money.h"
#include "rules/text_helpers.h"

using qm::core::Money;
using namespace qm::rules;

namespace {

struct QuoteCase {
    QVariant value;
    QString quote;
    QString expected;
};

TEST(SqlQuote, DoublesTheQuoteAndWritesNumbersAndDatesTheFrenchWay) {
    const QuoteCase cases[] = {
        {QString(), QString(), QStringLiteral("\"\"")},
        {QStringLiteral("\""), QString(), QStringLiteral("\"\"\"\"")},
        {QStringLiteral("a\"b\"\"c"), QString(), QStringLiteral("\"a\"\"b\"\"\"\"c\"")},
        {QStringLiteral("l'été \"x\""), QStringLiteral("'"), QStringLiteral("'l''été \"x\"'")},
        {12.5, QString(), QStringLiteral("\"12,5\"")},
        {1234567.25, QString(), QStringLiteral("\"1234567,25\"")},
        {42, QStringLiteral("'"), QStringLiteral("'42'")},
        {QDate(2024, 3, 4), QString(), QStringLiteral("\"04/03/2024\"")},
        {QVariant::fromValue(Money::fromCents(1250)), QString(), QStringLiteral("\"12,5\"")},
        {QVariant(), QString(), QStringLiteral("\"\"")},  // Empty reads as ""
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sqlQuote(c.value, c.quote), c.expected) << c.value.toString().toStdString();
    }
}

TEST(SqlQuote, RefusesNull) {
    EXPECT_THROW(sqlQuote(QVariant(QMetaType(QMetaType::QString))), std::invalid_argument);
}

TEST(SqlDelimiterFor, OnlyTextAndDateCodesHaveOne) {
    EXPECT_EQ(sqlDelimiterFor("A"), "\"");
    EXPECT_EQ(sqlDelimiterFor("D"), "#");
    EXPECT_EQ(sqlDelimiterFor("N"), "");
    EXPECT_EQ(sqlDelimiterFor("a"), "");
    EXPECT_EQ(sqlDelimiterFor(""), "");
}

TEST(CommaToDot, ReplacesOnlyTheFirstComma) {
    EXPECT_EQ(commaToDot("1,5"), "1.5");
    EXPECT_EQ(commaToDot("1,5,6"), "1.5,6");
    EXPECT_EQ(commaToDot("15"), "15");
    EXPECT_EQ(commaToDot(""), "");
}

TEST(ParseAmount, ReadsWhatUsersTypeAndWhatSheetsShow) {
    const struct {
        QString text;
        qint64 raw;  // ten-thousandths
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"  -12,30 € ", -123000},
        {"12.5", 125000},
        {"2 345,67", 23456700},
        {QString("2") + QChar(0x202F) + "345,67", 23456700},
        {QString("2") + QChar(0x00A0) + "345,67", 23456700},
        {"1.234,56", 0},  // both points become commas: no longer a number
        {"+5", 50000},
        {"50%", 5000},
        {"50,00 %", 5000},
        {"33,33333%", 3333},
        {"12-3", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseAmountMoney(c.text).raw(), c.raw) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(parseAmount(c.text), double(c.raw) / 10000) << c.text.toStdString();
    }
}

TEST(ParseAmount, ReadsBackTheDisplayFormats) {
    const Money amount = Money::fromCents(-123456);
    EXPECT_EQ(parseAmountMoney(amount.toString(Money::Format::Currency)), amount);
    EXPECT_EQ(parseAmountMoney(amount.toString(Money::Format::Standard)), amount);
}

TEST(ParseYesNo, OnlyExactOuiAndVraiAreTrue) {
    for (const char* yes : {"Oui", "Vrai"}) {
        EXPECT_EQ(parseYesNo(yes), "True") << yes;
    }
    for (const char* no : {"oui", "OUI", "Yes", "True", "", " Oui", "Non"}) {
        EXPECT_EQ(parseYesNo(no), "False") << no;
    }
}

TEST(TextCleaning, SpacesDotsNullCharsAndLineFeeds) {
    EXPECT_EQ(removeSpaces(" a b  c "), "abc");
    EXPECT_EQ(removeSpaces(QString("a\tb") + QChar(0xA0)), QString("a\tb") + QChar(0xA0));
    EXPECT_EQ(stripSpacesAndDots(" 1 2.3 "), "123");
    EXPECT_EQ(stripSpacesAndDots(""), "");

    EXPECT_EQ(cutAtNullChar(QString("user") + QChar(0) + "garbage"), "user");
    EXPECT_EQ(cutAtNullChar("user"), "user");
    EXPECT_EQ(cutAtNullChar(QString(QChar(0))), "");

    EXPECT_EQ(stripLineFeeds(QStringLiteral("a\nb\r\n")), "ab\r");
    EXPECT_EQ(stripLineFeeds(QVariant(QMetaType(QMetaType::QString))), "");
    EXPECT_EQ(stripLineFeeds(QVariant()), "");
    EXPECT_EQ(stripLineFeeds(12.5), "12,5");
}

TEST(SplitChars, ElementZeroIsEmpty) {
    EXPECT_EQ(splitChars(""), QStringList{""});
    EXPECT_EQ(splitChars("ab€"), (QStringList{"", "a", "b", "€"}));
}

TEST(FoldAccents, FoldsTheTableAndCleansForOutsideFiles) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"", ""},
        {"Noël & Zoé", "Noel   Zoe"},
        {"Crème & Brûlée <Chef>", "Creme   Brulee Chef"},
        {"°", ""},
        {"  x  ", "x"},
        {"ÀÁÂÃÄÅàáâãäåÒÓÔÕÖØòóôõöøÈÉÊËèéêëÌÍÎÏìíîïÙÚÛÜùúûüÿÑñÇç€",
         "AAAAAAaaaaaaOOOOOOooooooEEEEeeeeIIIIiiiiUUUUuuuuyNnCcE"},
        {"œæßÝ", "œæßÝ"},                              // not in the table
        {"\"a\";b%c*d", "'a' b c d"},                  // quotes to apostrophes, the rest to blanks
        {"\tN°12 ", "\tN12"},                          // only code 32 is trimmed
        {QString("e") + QChar(0x0301) + "te", "ete"},  // decomposed accent
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foldAccents(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(IndexOfText, FirstExactMatchInColumnZeroOrZero) {
    const QList<QStringList> table = {{"OD_nom", "A"}, {}, {"OD_date", "D"}, {"OD_date", "N"}};
    EXPECT_EQ(indexOfText(table, "OD_date"), 2);
    EXPECT_EQ(indexOfText(table, "OD_nom"), 0);
    EXPECT_EQ(indexOfText(table, "od_date"), 0);
    EXPECT_EQ(indexOfText(table, "D"), 0);  // only column 0 is searched
    EXPECT_EQ(indexOfText({}, "x"), 0);
}

TEST(ContainsLetters, OnlyAsciiLettersCount) {
    EXPECT_FALSE(containsLetters("12,50"));
    EXPECT_FALSE(containsLetters(""));
    EXPECT_FALSE(containsLetters("é"));
    EXPECT_TRUE(containsLetters("Plafond1"));
    EXPECT_TRUE(containsLetters("12z"));
}

TEST(ToHexLiteral, EightUpperCaseDigitsInTwosComplement) {
    EXPECT_EQ(toHexLiteral(0), "&H00000000&");
    EXPECT_EQ(toHexLiteral(255), "&H000000FF&");
    EXPECT_EQ(toHexLiteral(16777215), "&H00FFFFFF&");
    EXPECT_EQ(toHexLiteral(-1), "&HFFFFFFFF&");
    EXPECT_EQ(toHexLiteral(std::numeric_limits<qint32>::min()), "&H80000000&");
}

TEST(SelectedIdsInClause, BindsTheKeysInSelectionOrderAndSkipsEmptyAndZero) {
    const SqlFragment f = selectedIdsInClause(
        {20, QString("12"), 0, QVariant(), QString(""), 15.0, QString("abc"), 7.5,
         QVariant(QMetaType(QMetaType::Int)), QString("0"), qlonglong(3000000000LL)});
    EXPECT_EQ(f.sql, "ACTIVITES.Enr IN (?,?,?,?)");
    EXPECT_EQ(f.binds,
              (QVariantList{qlonglong(20), qlonglong(12), qlonglong(15), qlonglong(3000000000LL)}));

    for (const QVariantList& nothing : {QVariantList{}, QVariantList{0, QVariant(), QString()}}) {
        const SqlFragment empty = selectedIdsInClause(nothing);
        EXPECT_TRUE(empty.isEmpty());
        EXPECT_TRUE(empty.binds.isEmpty());
    }
}

TEST(FolderOfPath, KeepsCaseAndEndsWithSlash) {
    const QString current = QDir::currentPath() + "/";
    EXPECT_EQ(folderOfPath("/home/ce/Données/Jouets/liste.xls"), "/home/ce/Données/Jouets/");
    EXPECT_EQ(folderOfPath("/home/ce/Modèles/"), "/home/ce/Modèles/");
    EXPECT_EQ(folderOfPath("/"), "/");
    EXPECT_EQ(folderOfPath("Lettre.docx"), current);
    EXPECT_EQ(folderOfPath(""), current);
}

}  // namespace
