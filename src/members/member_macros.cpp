#include "members/member_macros.h"

#include <cmath>

#include "core/dates.h"
#include "core/french_format.h"
#include "core/money.h"
#include "core/services/macro_runner.h"
#include "data/connection.h"
#include "data/field_io.h"
#include "members/member_columns.h"
#include "members/member_settings.h"
#include "ui/model/list/list_data.h"

namespace qm::members {

namespace {

const QString kFunctions = QStringLiteral("Fonctions");

std::optional<QVariant> call(core::MacroRunner* macros, const QString& module,
                             const QString& procedure, QVariantList args) {
    if (!macros || procedure.isEmpty())
        return std::nullopt;
    const core::MacroResult r = macros->run(module, procedure, args);
    if (!r.ok)
        return std::nullopt;
    return r.value;
}

std::optional<double> number(const std::optional<QVariant>& v) {
    if (!v)
        return std::nullopt;
    bool ok = false;
    const double d = v->toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return float(d);  // single precision, as the panel takes it
}

QString percent(double v) {
    return core::formatPercent(v);
}

QString standard(double v) {
    return core::Money::fromDouble(v).toString(core::Money::Format::Standard);
}

QString optionText(data::Connection& conn, const QString& column) {
    return data::readSettingColumn(conn, QStringLiteral("OPTIONS"), column, {});
}

}  // namespace

EntitlementValues entitlementValues(core::MacroRunner* macros, const MemberSettings& s,
                                    const QString& member, const QDate& periodStart) {
    EntitlementValues v;
    const QString date = core::formatFrenchDate(periodStart);
    const QVariantList args{member, date};
    auto valueOf = [&](const QString& procedure) {
        return member.isEmpty() ? 0.0
                                : number(call(macros, kFunctions, procedure, args)).value_or(0.0);
    };
    if (s.coef1 && !s.coef1Macro.isEmpty()) {
        v.showCoef1 = true;
        v.coef1 = percent(valueOf(s.coef1Macro));
    }
    if (s.leisureAllowance && !s.leisureAllowanceMacro.isEmpty()) {
        v.showAllowance = true;
        v.allowance = standard(valueOf(s.leisureAllowanceMacro)) + QStringLiteral(" €");
    }
    if (s.familyQuotient && !s.familyQuotientMacro.isEmpty() && !member.isEmpty()) {
        v.showQuotient = true;
        const auto r = call(macros, kFunctions, s.familyQuotientMacro, args);
        v.quotient = r && r->canConvert<QString>() ? r->toString()
                                                   : QStringLiteral("Erreur dans la formule");
    }
    if (s.specific && !s.specificMacro.isEmpty() && !member.isEmpty()) {
        const QStringList parts = s.specificMacro.split(QLatin1Char(' '));
        QString module = parts.size() >= 2 ? parts[0] : QString();
        const QString procedure = parts.size() >= 2 ? parts[1] : parts[0];
        if (module.isEmpty())
            module = kFunctions;
        if (!procedure.isEmpty()) {
            v.showSpecific = true;
            const auto r = call(macros, module, procedure, args);
            v.specific = r && r->canConvert<QString>()
                             ? r->toString()
                             : QStringLiteral("Attention - Erreur dans la formule !");
        }
    }
    return v;
}

ExtraListSetup loadExtraListSetup(data::Connection& conn, bool modulesOnlyUser) {
    ExtraListSetup setup;
    if (modulesOnlyUser || !conn.scalar(QStringLiteral("SELECT COUNT(*) FROM OPTIONS")).toInt())
        return setup;
    auto flag = [&](const char* column) {
        const QString t = optionText(conn, QString::fromLatin1(column));
        return t == QStringLiteral("Vrai") || t == QStringLiteral("1");
    };
    if (flag("MODULE_OD_colonne")) {
        for (int i = 0; i < 3; ++i) {
            const QString n = QString::number(i + 1);
            ExtraListColumn& c = setup.columns[i];
            auto text = [&](const char* column) {
                const QString v = optionText(conn, QString::fromLatin1(column) + n);
                return v.trimmed().isEmpty() ? QString() : v;
            };
            c.caption = text("MODULE_OD_colonne_libelle");
            c.format = text("MODULE_OD_colonne_format");
            c.procedure = text("MODULE_OD_colonne_vba");
            if (c.format == QStringLiteral("#,##0.00") || c.format == QStringLiteral("##0.00%") ||
                c.format == QStringLiteral("#,##0"))
                c.type = u'N';
        }
    }
    const QString procedure = optionText(conn, QStringLiteral("REVENU_bouton_vba"));
    if (flag("REVENU_bouton") && !procedure.isEmpty()) {
        setup.incomeButton = true;
        setup.incomeButtonProcedure = procedure;
        const QString caption = optionText(conn, QStringLiteral("REVENU_bouton_caption"));
        if (!caption.isEmpty())
            setup.incomeButtonCaption = caption;
    }
    return setup;
}

void applyExtraColumns(QList<MemberColumn>& columns, const ExtraListSetup& setup) {
    for (int i = 0; i < 3; ++i) {
        const ExtraListColumn& extra = setup.columns[i];
        MemberColumn& c = columns[MemberColumnIndex::Extra1 + i];
        if (!extra.caption.isEmpty())
            c.caption = extra.caption;
        c.type = extra.type;
    }
}

void fillMacroListColumns(ui::ListData& data, core::MacroRunner* macros, const MemberSettings& s,
                          const QDate& periodStart, bool subsidyShown, bool remainingShown) {
    using namespace MemberColumnIndex;
    const QString date = core::formatFrenchDate(periodStart);
    const bool subsidy = subsidyShown && s.coef1 && !s.coef1Macro.isEmpty();
    const bool remaining = remainingShown && !s.remainingAllowanceMacro.isEmpty();
    if (!subsidy && !remaining)
        return;
    for (int row = 0; row < data.rowCount(); ++row) {
        const QString member = data.textAt(row, Number);
        if (member.isEmpty())
            continue;
        if (subsidy)
            if (const auto v = number(call(macros, kFunctions, s.coef1Macro, {member, date})))
                data.setReal(row, Subsidy, *v);
        if (remaining)
            if (const auto v =
                    number(call(macros, kFunctions, s.remainingAllowanceMacro, {member, date})))
                data.setMoney(row, RemainingAllowance, core::Money::fromDouble(*v));
    }
}

int runIncomeMacro(core::MacroRunner* macros, const QString& procedure,
                   const QList<QString>& memberNumbers, const QDate& periodStart,
                   const QString& referenceYear, const std::function<void(int)>& progress) {
    if (referenceYear.isEmpty() || procedure.isEmpty())
        return 0;
    const int n = int(memberNumbers.size());
    int calls = 0;
    for (int i = 1; i <= n; ++i) {
        if (progress)
            progress(int(std::nearbyint(10.0 / n + double(i - 1) / n * 100)));
        const QString member = memberNumbers[i - 1];
        if (member.isEmpty())
            continue;
        call(macros, kFunctions, procedure,
             {member, core::formatFrenchDate(periodStart), referenceYear});
        ++calls;
    }
    return calls;
}

void runBenefitsBalance(core::MacroRunner* macros, const QString& member,
                        const QDate& periodStart) {
    call(macros, kFunctions, QStringLiteral("onSoldePrestations"),
         {member, core::formatFrenchDate(periodStart)});
}

}  // namespace qm::members
