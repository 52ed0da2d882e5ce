#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "core/money.h"
#include "rules/sql_fragment.h"

namespace qm::rules {

// Small stateless text, SQL and number helpers. Comparisons are exact and case-sensitive;
// "trim" removes the space character (code 32) at both ends and nothing else.

// The value's text between quotes, every quote inside doubled. An empty quote means '"'.
// Numbers and dates are written the French way. Kept for callers that need the quoted text
// (display, outside files); SQL never takes it: every value goes to the database as a bound
// parameter. Throws std::invalid_argument on a Null value (an invalid QVariant reads as "").
QString sqlQuote(const QVariant& value, const QString& quote = QString());

// "A" (text column) → '"', "D" (date column) → "#", any other code → "". Kept for callers that
// need the delimiter as text; conditions on list columns bind their values instead.
QString sqlDelimiterFor(const QString& typeCode);

// The first "," becomes "." (a French decimal number written as an SQL number); later commas stay.
QString commaToDot(const QString& text);

// Reads an amount from free text ("1 234,56 €", "50 %" = 0.5); never fails, 0 when nothing reads.
// Both read what is left through Money::tryParse, the one amount reader of the program.
double parseAmount(const QString& text);
core::Money parseAmountMoney(const QString& text);

// "True" when the text is exactly "Oui" or "Vrai", otherwise "False".
QString parseYesNo(const QString& text);

// Every space (code 32) removed; tabs and non-breaking spaces stay.
QString removeSpaces(const QString& text);
// Trimmed, then every space and every "." removed (voucher numbers).
QString stripSpacesAndDots(const QString& text);
// Element 0 is empty, element i the i-th character.
QStringList splitChars(const QString& text);
// Accented letters to plain ones and characters outside files refuse to blanks, then trimmed.
QString foldAccents(const QString& text);
// The text before its first character of code 0.
QString cutAtNullChar(const QString& text);
// Null or invalid gives ""; otherwise the value's text without line feeds (carriage returns stay).
QString stripLineFeeds(const QVariant& value);

// The first row whose column 0 equals the text; 0 when none does (the same answer as row 0).
int indexOfText(const QList<QStringList>& columnTable, const QString& text);

// True when at least one character is an ASCII letter (accented letters do not count).
bool containsLetters(const QString& text);

// "&H" + eight upper-case hex digits (two's complement) + "&": 255 → "&H000000FF&".
QString toHexLiteral(qint32 number);

// "ACTIVITES.Enr IN (?,?,…)" over the selected rows' keys (the last grid column of each selected
// row, in selection order); values that are empty, 0 or not whole numbers are skipped. Empty
// fragment when nothing remains: the caller then gives up its operation.
SqlFragment selectedIdsInClause(const QVariantList& selectedKeys);

// The folder of a file path, case kept, always ending in "/"; a bare file name gives the current
// folder. Never fails.
QString folderOfPath(const QString& path);

// The value's text as the regional settings write it without a format: a number in its general
// form ("12,5", "-3"), an amount exact to its decimals, a date "dd/MM/yyyy", "Vrai"/"Faux";
// "" for Null and Empty.
QString generalText(const QVariant& value);

}  // namespace qm::rules
