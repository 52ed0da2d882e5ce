#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qm::ui {

// A date as typed into a sheet item: without "/", 5, 6 or 8 characters are cut by position into
// day, month and year ("150324" is 15/03/2024, "10524" 01/05/2024, "15032024" 15/03/2024);
// then read by core::readDate ("15/03/24", "1/3/2024", and "15/03" in the year of `today`). The
// result is "dd/MM/yyyy", or empty when the text is no date.
QString normaliseDateText(const QString& text, const QDate& today);

// Whether a record-panel item holds a date: its key contains "date" (any case), is
// "ECHEANCE_a_partir" or "ACTIVITE_inscription", or is one of the caller's extra keys.
bool isDateItemKey(const QString& key, const QString& extraKeys = {});

enum class AgeUnit {
    Years,  // whole years: an age on the second date
    Weeks,  // days between the dates / 7, raised to a whole number
    Days,   // days counted with both ends
};
// 0 when either date is invalid.
int ageAtDate(const QDate& first, const QDate& second, AgeUnit unit = AgeUnit::Years);
// The sheets' form: dates as text, interval "" for years, "ww" weeks, anything else days.
int ageAtDate(const QString& first, const QString& second, const QString& interval = {});

// "Moins de 1 an", "1 an", "7 ans"; empty when a date is missing.
QString ageBracketCaption(const QDate& birth, const QDate& reference);

// The span from the first date to the second (today when the second is invalid) as the sheets
// write it: "3 ans 2 mois 5 jours", " 2 mois 5 jours" (a span under a year starts with a space).
// A borrowed month counts the days the month before the second date's month really has.
// Empty when the first date is invalid, when the second is before it, or when they are equal.
QString dateSpanText(const QDate& first, const QDate& second, const QDate& today);

// The dates of a monthly schedule as "dd/MM/yyyy": the start text unchanged, then the start
// moved by step, 2 × step… months, the day kept or brought back to the end of a shorter month.
// A count or step of 0 counts as 1.
QStringList buildMonthlyDates(const QString& start, int count, int stepMonths);

// A payment line of the payments panel: the amount as typed and the caption showing its date.
struct PaymentLineDate {
    QString amount;
    QString dateCaption;
};
// The caption of the latest-dated line with an amount other than 0; empty when none. Of two
// lines with the same date the first is kept.
QString lastPaymentDate(const QList<PaymentLineDate>& lines);

// The items of a sheet's first panel, as the participant ages need them.
struct ParticipantAgeItems {
    std::function<bool(const QString& key)> exists;
    std::function<bool(const QString& key)> isVisible;
    std::function<QString(const QString& key)> value;
    std::function<void(const QString& key, const QString& value)> setValue;
};
// Writes the age captions of the participant rows ("AD_", "INVITE_", "ACCOMPAGNATEUR_"): with a
// birth-date key, only that row's; with an empty key, every visible row of every class.
void applyParticipantAges(const QDate& reference, const ParticipantAgeItems& items,
                          const QString& key, const QDate& today);

}  // namespace qm::ui
