#include "activities/sports_licences/licence_rules.h"

#include "activity/activity_context.h"
#include "activity/framework/sheet_controller.h"
#include "activity/sql_names.h"
#include "core/services/macro_runner.h"
#include "data/connection.h"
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
const QString kCaption = QStringLiteral("Licences sportives");
const QString kPrice = QStringLiteral("ENFANT_ticket1");
const QString kSport = QStringLiteral("ADULTE_carte1");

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
    s.caption = kCaption;
    s.countCaption = QString::fromUtf8("Nombre d'inscriptions");
    // The recap counts this licence, stops at the season when none covers it, and shows the
    // price and the share once a price is typed.
    s.recap.countsThisOne = true;
    s.recap.needsSeason = true;
    s.recap.costs = activity::framework::RecapSpec::Costs::Price;
    s.recap.costsCaption = QStringLiteral("Licence");
    s.saveQuestion = QStringLiteral("Voulez-vous enregistrer les modifications ?");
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
    s.paymentStyle = activity::framework::PaymentStyle::Refunds;
    using Info = activity::framework::ProductInfo;
    s.productInfo = {{col("ACTIVITE_participation"), QStringLiteral("Participation :"),
                      col("LS_participation"), Info::Format::Percent, false, false},
                     {col("LS_plafond"), QStringLiteral("Plafond :"), col("LS_plafond"),
                      Info::Format::Currency, false, false}};
    s.statePolicy = activity::framework::StatePolicy::ForcedAccepted;
    // The rate shown is the club's; the registration keeps the one it was priced at.
    s.extraColumns = {kPrice, col("ADULTE_numero1"), col("ADULTE_carte1"),
                      col("ACTIVITE_participation")};
    s.ticketCounts = false;
    using Field = activity::framework::SheetField;
    s.fields = {{kPrice, QStringLiteral("Montant Licence :"), Field::Kind::Amount},
                {col("ADULTE_numero1"), QString::fromUtf8("Numéro :"), Field::Kind::Text},
                {col("ADULTE_carte1"), QString::fromUtf8("Activité :"), Field::Kind::Recorded}};
    // The list: its own 16 columns, one row per registration whatever its number of
    // beneficiaries, so that "Nombre" and the sums count a licence once.
    using ListValue = activity::framework::ListValue;
    using ListFormat = activity::framework::ListFormat;
    auto column = [](auto&&... a) { return activity::framework::ownListColumn(a...); };
    s.ownListColumns = true;
    s.listColumns = {
        column("Date", "ACTIVITES.ACTIVITE_inscription", u'D', ListFormat::Date),
        column("Mois", "", u'A', ListFormat::Month, ListValue::RegistrationMonth),
        column("Adhérent", "", u'A', ListFormat::Text, ListValue::MemberName),
        column("", "", u'A', ListFormat::Text, ListValue::MemberReference),
        column("Centre sportif", "LS.LS_etablissement"),
        column("Activité", "ACTIVITES.ADULTE_carte1"),
        column("Bénéficiaire", "", u'A', ListFormat::Text, ListValue::Participants),
        column("Année", "ACTIVITES.ACTIVITE_annee", u'N'),
        column("Date Facture", "ACTIVITES.ACCORD_date", u'D', ListFormat::Date),
        column("Compte", "LS.LS_charge_compte"),
        column("Intitulé", "LS.LS_charge_intitule"),
        column("Nombre", "", u'N', ListFormat::Count, ListValue::One),
    };
    using Merge = activity::framework::MergeField;
    s.mergeFields = {
        {QStringLiteral("centre_sportif"), QStringLiteral("LS.LS_etablissement")},
        {QStringLiteral("activite"), QStringLiteral("ACTIVITES.ADULTE_carte1")},
        {QStringLiteral("participant"), QString(), Merge::Source::Participant},
        {QStringLiteral("numero"), QStringLiteral("ACTIVITES.ADULTE_numero1")},
        {QStringLiteral("montant_licence"), QStringLiteral("ACTIVITES.ENFANT_ticket1")},
    };
    using Row = activity::framework::StatementRow;
    activity::framework::StatementSpec& st = s.statement;
    st.headlineDate = QStringLiteral("ACTIVITES.ACTIVITE_inscription");
    st.headlineLabel = QStringLiteral("LS.LS_etablissement");
    st.rows = {
        {QStringLiteral("Etablissement"), QStringLiteral("LS.LS_etablissement")},
        {QStringLiteral("du"), QStringLiteral("ACTIVITES.ACTIVITE_inscription"), Row::Kind::Date},
        {QString::fromUtf8("Bénéficiaire"), QString(), Row::Kind::Beneficiaries},
        {QString::fromUtf8("Numéro"), QStringLiteral("ACTIVITES.ADULTE_numero1")}};
    st.recapCodes = kCode;
    st.recapTitle = QStringLiteral("Récapitulatif des Licences sportives");
    // No participant table step: the beneficiary stands in the licence rows.
    st.progress = {10, 9, 8, 7, 6, 4, 0, 0, 2};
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
    // The cost line is the sport's (the licence's when none is told).
    const QString sport = r.extra.value(kSport).toString().trimmed();
    if (!price.isZero())
        d.lines.append({sport.isEmpty() ? QStringLiteral("Licence") : sport, 1, price, 0});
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

QList<QPair<qint64, QString>> LicenceRules::dropDown(activity::ActivityContext& ctx,
                                                     const QString& key, const Registration& r) {
    if (key != sheet().product.column)
        return SheetRules::dropDown(ctx, key, r);
    // The clubs whose period holds the registration date; none before the date is known.
    QList<QPair<qint64, QString>> entries;
    if (!r.registrationDate.isValid())
        return entries;
    const activity::SqlNames n(ctx.conn.dialect());
    const QString ls = kCode;
    data::Query q = ctx.conn.query(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 <= ? AND (%5 >= ? OR %5 IS NULL) ORDER BY "
                       "%2, %1")
            .arg(n.col(ls, col("Enr")), n.col(ls, col("LS_etablissement")), n.table(ls),
                 n.col(ls, col("LS_date_debut")), n.col(ls, col("LS_date_fin"))),
        {r.registrationDate, r.registrationDate});
    while (q.next()) entries.append({q.value(0).toLongLong(), q.value(1).toString()});
    return entries;
}

QString LicenceRules::label(const Registration& r) const {
    return r.memberName + QStringLiteral(" - Licence Sportive ") +
           r.product.text(col("LS_etablissement"));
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
