#pragma once

#include <QString>
#include <optional>

#include "core/money.h"

namespace qm::rules {

// Evaluates what a user types where an amount, a count or a percentage goes: a plain number or a
// short expression ("3*12,50", "250-10%"), possibly typed without Shift on a French keyboard
// ("&é" is 12). No parentheses, no power; "+ -" bind less than "* /", both from the left, "%"
// divides the number before it by 100. What does not read is 0. A division by zero, a result out
// of range or a text longer than kMaxExpressionLength is unreadable as well.
double evalExpression(const QString& text);

// Same evaluation, but nullopt where evalExpression falls back to 0 for a text it cannot read
// to the end: division by zero, a value out of range, an over-long text. Parts that are not
// numbers still count 0 as the rules say ("5-" is 0, not an error).
std::optional<double> tryEvalExpression(const QString& text);

inline constexpr int kMaxExpressionLength = 1000;

// The same reading in exact money: every number and every step in ten-thousandths, a product or
// a quotient rounded to four decimals (halves away from zero). What evalExpression reads as 0
// (no number, a division by zero, beyond the range) is 0 here too.
core::Money evalMoneyExpression(const QString& text);

// Money items: the evaluated amount (four decimals) in the given format, its absolute value when
// `absolute`; 0 gives "" unless `keepZero`.
QString formatExpressionAmount(const QString& text, bool absolute = false,
                               core::Money::Format format = core::Money::Format::Currency,
                               bool keepZero = false);

// Count items: the evaluated number with at most four decimals in its shortest form ("2,5", "12");
// "" for 0 and for anything beyond 32767 either way.
QString formatExpressionNumber(const QString& text, bool absolute = false);

// Whole-number items: rounded, halves away from zero; "" for 0.
QString formatExpressionValue(const QString& text, bool absolute = false);

// Percentage items: the user types the percentage ("12,5" or "12,5%"), the item shows "12,50%";
// "" for 0.
QString formatPercent(const QString& text);

// The evaluated absolute amount, negative when `negative` is not 0, in the currency format;
// "" when it shows as 0,00.
QString formatCurrencyText(const QString& text, qint16 negative = 0);

}  // namespace qm::rules
