#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace qm::core {

// A text that does not read as an amount, with the French message the user is shown.
class AmountError : public std::invalid_argument {
public:
    explicit AmountError(const QString& message)
        : std::invalid_argument(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// An amount of money held exactly as a 64-bit count of ten-thousandths (four decimals, the range of
// the currency type the stored data was written with). Money is never summed in double.
class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    // How an amount is written: "12,50 €", "1 234,56" or "1 234,5" (no trailing zeros, empty for 0).
    enum class Format { Currency, Standard, Hash };
    // Down drops the extra digits (toward zero), Up goes away from zero.
    enum class Rounding { HalfAwayFromZero, HalfToEven, Down, Up };

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents * 100); }
    static constexpr Money fromUnits(std::int64_t units) { return Money(units * kScale); }
    // Nearest ten-thousandth, halves away from zero.
    static Money fromDouble(double value);

    // The one amount reader of the program: the whole text as users type it or as the program
    // shows it ("12,50", "1 234,56 €", "−12.5", "50 %" = 0,5); an empty or blank text is 0.
    // Throws AmountError for a text that does not read whole or lies beyond the currency range.
    static Money parse(const QString& text);
    // Same reading, but nullopt where parse throws.
    static std::optional<Money> tryParse(const QString& text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / kScale; }
    constexpr bool isZero() const { return raw_ == 0; }

    QString toString(Format format = Format::Standard) const;

    Money rounded(int decimals, Rounding mode = Rounding::HalfAwayFromZero) const;

    constexpr Money operator+(Money o) const { return Money(raw_ + o.raw_); }
    constexpr Money operator-(Money o) const { return Money(raw_ - o.raw_); }
    constexpr Money operator-() const { return Money(-raw_); }
    constexpr Money operator*(std::int64_t n) const { return Money(raw_ * n); }
    Money& operator+=(Money o) { raw_ += o.raw_; return *this; }
    Money& operator-=(Money o) { raw_ -= o.raw_; return *this; }
    // Multiplies by a rate (a percentage, a coefficient) and rounds to the nearest ten-thousandth.
    Money times(double factor) const;
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t raw) : raw_(raw) {}
    std::int64_t raw_ = 0;
};

}  // namespace qm::core

Q_DECLARE_METATYPE(qm::core::Money)
