#include "activity/framework/pricing.h"

#include <algorithm>
#include <cmath>

#include "activity/activity_context.h"
#include "activity/framework/sheet_descriptor.h"
#include "activity/season_checks.h"
#include "core/services/macro_runner.h"
#include "rules/formula_macros.h"
#include "rules/settings_reads.h"
#include "rules/text_helpers.h"

namespace qm::activity::framework {

using core::Money;

namespace {

Money roomUnder(Money ceiling, Money used) {
    return std::max(Money(), ceiling - used);
}

}  // namespace

std::optional<Money> moneyOf(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return Money::fromDouble(d);
    return Money::tryParse(v.toString());
}

Money participationMacroCap(const CapInput& in, Money share) {
    if (in.participationMacro.isEmpty())
        return share;
    // The macro writes the most the council may still pay into its third argument; a call that
    // fails or writes nothing leaves it at 0.
    Money allowance;
    if (in.macros) {
        QVariantList args{in.registration.member, shortDate(in.registration.registrationDate),
                          QVariant::fromValue(Money()),
                          in.modifying ? QString::number(in.registration.enr) : QString()};
        const core::MacroResult r =
            in.macros->run(QStringLiteral("Fonctions"), in.participationMacro, args);
        if (r.ok)
            allowance = moneyOf(args.value(2)).value_or(Money());
    }
    return std::min(share, std::max(Money(), allowance));
}

Money eligibilityCap(const CapInput& in, Money share) {
    if (!in.licence)
        return share;
    return rules::formulaMacroAllows(in.macros, *in.licence, in.registration.member,
                                     shortDate(in.registration.registrationDate))
               ? share
               : Money();
}

Money seasonCeilingCap(const CapInput& in, Money share) {
    const SeasonFigures& s = in.registration.season;
    if (s.moneyCeilingSeason.isZero())
        return share;
    return std::min(share, roomUnder(s.moneyCeilingSeason, s.usedSeason));
}

Money yearCeilingCap(const CapInput& in, Money share) {
    const SeasonFigures& s = in.registration.season;
    if (s.moneyCeilingYear.isZero())
        return share;
    return std::min(share, roomUnder(s.moneyCeilingYear, s.usedYear));
}

Money analyticBudgetCap(const CapInput& in, Money share) {
    const QString column = in.sheet.product.analyticColumn;
    const QString code = column.isEmpty() ? QString() : in.registration.product.text(column);
    if (code.isEmpty())
        return share;
    CapByAnalyticBudget(in.ctx.accounting, in.ctx.rules, code, share, in.registration.member,
                        in.registration.season.year, in.registration.enr);
    return share;
}

QList<CapStep> standardCapSteps() {
    return {
        {QStringLiteral("participation"), participationMacroCap},
        {QStringLiteral("eligibility"), eligibilityCap},
        {QStringLiteral("season"), seasonCeilingCap},
        {QStringLiteral("year"), yearCeilingCap},
        {QStringLiteral("analytic"), analyticBudgetCap},
    };
}

Money applyCaps(const QList<CapStep>& steps, const CapInput& input, Money share) {
    for (const CapStep& step : steps) {
        if (share <= Money())
            break;
        share = step.apply(input, share);
    }
    return std::max(Money(), share);
}

Rate Rate::fromFraction(double fraction) {
    Rate r;
    if (std::isfinite(fraction))
        r.millionths_ = std::llround(std::clamp(fraction, -1e6, 1e6) * 1e6);
    return r;
}

Rate Rate::fromValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? fromFraction(d) : Rate();
}

Money Rate::of(Money amount) const {
    // raw ten-thousandths × millionths, to cents: divide by 10^8, half away from zero.
    const __int128 product = __int128(amount.raw()) * millionths_;
    const __int128 scale = 100000000;
    __int128 cents = product / scale;
    const __int128 rest = product % scale;
    if (2 * (rest < 0 ? -rest : rest) >= scale)
        cents += product < 0 ? -1 : 1;
    return Money::fromCents(std::int64_t(cents));
}

int boundedCount(qint64 count) {
    return int(std::clamp<qint64>(count, 0, 32767));
}

int ticketCount(const QString& text) {
    // The leading number, the way the sheets read a typed count: spaces ignored, "." or "," as
    // the decimal point, rounded half to even.
    QString digits;
    bool point = false;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        if (c.isDigit()) {
            digits += c;
        } else if ((c == u'.' || c == u',') && !point) {
            point = true;
            digits += u'.';
        } else if (c == u'-' && digits.isEmpty()) {
            digits += c;
        } else {
            break;
        }
        if (digits.size() > 12)
            break;
    }
    bool ok = false;
    const double d = digits.toDouble(&ok);
    if (!ok)
        return 0;
    return boundedCount(qint64(std::nearbyint(d)));
}

QVariantMap macroView(const Registration& r) {
    QVariantMap m;
    m.insert(QStringLiteral("ACTIVITE_matricule"), r.member);
    m.insert(QStringLiteral("ACTIVITE_inscription"), shortDate(r.registrationDate));
    m.insert(QStringLiteral("ACTIVITE_id"), r.product.enr);
    m.insert(QStringLiteral("ACTIVITE_annee"), r.season.year);
    m.insert(QStringLiteral("ACTIVITE_saison"), r.season.season);
    m.insert(QStringLiteral("ADULTE_formule1"), r.formula.enr);
    m.insert(QStringLiteral("NOMBRE_adultes"), r.adults());
    m.insert(QStringLiteral("NOMBRE_enfants"), r.children());
    for (auto it = r.product.values.cbegin(); it != r.product.values.cend(); ++it)
        m.insert(it.key(), it.value());
    for (auto it = r.formula.values.cbegin(); it != r.formula.values.cend(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

std::optional<Money> runProductMacro(core::MacroRunner* macros, const QString& name,
                                     const Registration& registration, Money price) {
    if (!macros || name.isEmpty())
        return std::nullopt;
    QVariantList args{registration.member, shortDate(registration.registrationDate),
                      price.toDouble(), macroView(registration), QString::number(registration.enr)};
    const core::MacroResult r = macros->run(QStringLiteral("Fonctions"), name, args);
    if (!r.ok)
        return std::nullopt;
    return moneyOf(r.value);
}

}  // namespace qm::activity::framework
