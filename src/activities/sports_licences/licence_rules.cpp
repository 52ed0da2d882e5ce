#include "activities/sports_licences/licence_rules.h"

#include "activity/activity_context.h"
#include "activity/framework/sheet_controller.h"
#include "core/services/macro_runner.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/expression.h"

namespace qm::activities::sports_licences {

using activity::framework::CapInput;
using activity::framework::CapStep;
using activity::framework::PriceDraft;
using activity::framework::Rate;
using activity::framework::Registration;
using core::Money;

namespace {

const QString kCode = QStringLiteral("LS");
const QString kPrice = QStringLiteral("ENFANT_ticket1");

QString col(const char* name) {
    return QString::fromLatin1(name);
}

Money licencePrice(const Registration& r) {
    return r.extra.value(kPrice).value<Money>();
}

// A macro's answer as money to the cent; none when the call failed or gave no number.
std::optional<Money> macroMoney(const core::MacroResult& r) {
    if (!r.ok || !r.value.isValid() || r.value.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = r.value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return Money::fromDouble(d).rounded(2);
}

}  // namespace

activity::framework::SheetDescriptor licenceSheet() {
    activity::framework::SheetDescriptor s;
    s.code = kCode;
    s.caption = kCode;
    s.countCaption = QString::fromUtf8("Nombre de licences déjà remboursées");
    s.product.table = kCode;
    s.product.column = col("ACTIVITE_id");
    s.product.labelColumn = col("LS_etablissement");
    s.product.caption = QStringLiteral("Licence :");
    s.product.columns = {col("LS_date_debut"),
                         col("LS_date_fin"),
                         col("LS_charge_compte"),
                         col("LS_charge_intitule"),
                         col("LS_analytique"),
                         col("LS_organisme_compte"),
                         col("LS_organisme_intitule"),
                         col("LS_plafond"),
                         col("LS_participation"),
                         col("LS_vba"),
                         col("LS_vba2"),
                         col("LS_analytique2"),
                         col("LS_ir")};
    s.product.startColumn = col("LS_date_debut");
    s.product.analyticColumn = col("LS_analytique2");
    s.product.macroColumn = col("LS_vba");
    s.product.yearColumn = col("LS_ir");
    s.product.requiredMessage = QString::fromUtf8("L'établissement est obligatoire");
    s.cancellationGroup = false;
    s.statePolicy = activity::framework::StatePolicy::ForcedAccepted;
    s.extraColumns = {kPrice, col("ADULTE_numero1"), col("ADULTE_carte1")};
    s.ticketCounts = false;
    using Field = activity::framework::SheetField;
    s.fields = {{kPrice, QStringLiteral("Montant Licence :"), Field::Kind::Amount},
                {col("ADULTE_numero1"), QString::fromUtf8("Numéro :"), Field::Kind::Text},
                {col("ADULTE_carte1"), QString::fromUtf8("Activité :"), Field::Kind::Recorded}};
    s.listColumns = {
        {QStringLiteral("Club"), QStringLiteral("LS.LS_etablissement")},
        {QStringLiteral("Licence"), QStringLiteral("ACTIVITES.ENFANT_ticket1"), u'N'},
        {QString::fromUtf8("Numéro"), QStringLiteral("ACTIVITES.ADULTE_numero1")},
        {QString::fromUtf8("Activité"), QStringLiteral("ACTIVITES.ADULTE_carte1")},
        {QStringLiteral("Affectation Analytique"), QStringLiteral("LS.LS_analytique")},
        {QStringLiteral("Compte"), QStringLiteral("LS.LS_charge_compte")},
        {QString::fromUtf8("Intitulé"), QStringLiteral("LS.LS_charge_intitule")},
    };
    s.mergeFields = {
        {QStringLiteral("Club"), QStringLiteral("LS.LS_etablissement")},
        {QStringLiteral("Montant_licence"), QStringLiteral("ACTIVITES.ENFANT_ticket1")},
        {QString::fromUtf8("Numéro_licence"), QStringLiteral("ACTIVITES.ADULTE_numero1")},
        {QString::fromUtf8("Activité"), QStringLiteral("ACTIVITES.ADULTE_carte1")},
    };
    return s;
}

LicenceRules::LicenceRules(const rules::ActivityDescriptor& descriptor)
    : SheetRules(descriptor, licenceSheet()) {}

PriceDraft LicenceRules::price(const CapInput& in) {
    const Registration& r = in.registration;
    const Money price = licencePrice(r);
    PriceDraft d;
    // The cost is the licence's price, whoever decides the share.
    d.total = price;
    if (!price.isZero())
        d.lines.append({QStringLiteral("Licence"), 1, price, 0});
    const QString macro = r.product.text(col("LS_vba"));
    if (const auto share = activity::framework::runProductMacro(in.macros, macro, r, price))
        d.share = share->rounded(2);
    if (d.share.isZero() && !price.isZero()) {
        // The rate applies to the price up to the club's ceiling.
        const Money ceiling = r.product.money(col("LS_plafond"));
        const Money base = !ceiling.isZero() && ceiling < price ? ceiling : price;
        d.share = Rate::fromValue(r.product.value(col("LS_participation"))).of(base);
    }
    const QString after = r.product.text(col("LS_vba2"));
    if (d.share > Money() && !after.isEmpty() && in.macros) {
        QVariantList args{d.share.toDouble()};
        if (const auto share = macroMoney(in.macros->run(QStringLiteral("Fonctions"), after, args)))
            d.share = *share;
    }
    return d;
}

QList<CapStep> LicenceRules::capSteps() const {
    // The season ceilings are shown in the recap; only the analytic budget caps the share.
    return {{QStringLiteral("analytic"), activity::framework::analyticBudgetCap}};
}

std::optional<core::CheckFailure> LicenceRules::check(activity::ActivityContext&,
                                                      const Registration& r, int page) {
    if (page != 1)
        return std::nullopt;
    if (licencePrice(r).isZero())
        return core::CheckFailure{QStringLiteral("Le montant est obligatoire"), kPrice, 1};
    if (r.ticked() == 0)
        return core::CheckFailure{
            QString::fromUtf8("Vous devez sélectionner au moins un participant"),
            QStringLiteral("PARTICIPANTS"), 1};
    return std::nullopt;
}

void setLicencePrice(activity::framework::SheetController& sheet, const QString& typed) {
    sheet.setExtra(kPrice, QVariant::fromValue(rules::evalMoneyExpression(typed).rounded(2)));
}

void registerSportsLicences() {
    static const bool done = [] {
        activity::registerActivityRules(kCode, [](const rules::ActivityDescriptor& d) {
            return std::make_unique<LicenceRules>(d);
        });
        return true;
    }();
    (void)done;
}

}  // namespace qm::activities::sports_licences
