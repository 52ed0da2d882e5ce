#include "activities/subscriptions/subscription_rules.h"

#include <QHash>

#include "activity/activity_context.h"
#include "activity/sql_names.h"
#include "core/services/macro_runner.h"
#include "core/services/status_service.h"
#include "core/text.h"
#include "data/connection.h"
#include "data/dialect.h"
#include "rules/activity_registry/activity_registry.h"

namespace qm::activities::subscriptions {

using activity::framework::CapInput;
using activity::framework::CapStep;
using activity::framework::moneyOf;
using activity::framework::OptionRow;
using activity::framework::PriceDraft;
using activity::framework::Registration;
using activity::framework::TariffLine;
using core::Money;

namespace {

const QString kCode = QStringLiteral("Abonnement");
const QString kOffers = QStringLiteral("ABONNEMENTS");
const QString kFormulas = QStringLiteral("ABONNEMENTS_tarif");
const QString kShows = QStringLiteral("SPECTACLES");
const QString kProgrammes = QStringLiteral("BILLETTERIES");

QString col(const char* name) {
    return QString::fromLatin1(name);
}

// The price of each listed show in the formula's slot; shows no longer there are missing.
QHash<qint64, Money> showPrices(activity::ActivityContext& ctx, int slot,
                                const QList<OptionRow>& options) {
    QHash<qint64, Money> prices;
    QStringList marks;
    QVariantList keys;
    for (const OptionRow& o : options)
        if (o.ticked) {
            marks << QStringLiteral("?");
            keys << o.key;
        }
    if (keys.isEmpty())
        return prices;
    const activity::SqlNames n(ctx.conn.dialect());
    const QString price = QStringLiteral("BILLETTERIE_abonnement%1").arg(slot);
    data::Query q = ctx.conn.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                       .arg(n.col(kShows, col("Enr")), n.col(kShows, price),
                                            n.table(kShows), marks.join(QLatin1Char(','))),
                                   keys);
    while (q.next()) prices.insert(q.value(0).toLongLong(), q.money(price));
    return prices;
}

// The pricing macro of the offer: (formula, keys, labels, counts, prices, total, share), the
// arrays numbered from 1. It may rewrite the lines and the total; it sets the share. A call that
// fails, or lines whose arrays differ in length, leave the lines as built and no share.
void runOfferMacro(const CapInput& in, const QString& name, PriceDraft& d) {
    if (!in.macros)
        return;
    QVariantList keys{QVariant()}, labels{QVariant()}, counts{QVariant()}, prices{QVariant()};
    for (const TariffLine& l : d.lines) {
        keys << l.key;
        labels << l.label;
        counts << l.count;
        prices << l.unitPrice.toDouble();
    }
    QVariantList args{in.registration.formula.text(col("ABONNEMENT_libelle")),
                      keys,
                      labels,
                      counts,
                      prices,
                      d.total.toDouble(),
                      0.0};
    const core::MacroResult r = in.macros->run(QStringLiteral("Fonctions"), name, args);
    if (!r.ok)
        return;
    const QVariantList k = args[1].toList(), l = args[2].toList(), c = args[3].toList(),
                       p = args[4].toList();
    if (l.size() != k.size() || c.size() != k.size() || p.size() != k.size()) {
        if (in.ctx.services.status)
            in.ctx.services.status->showStatusMessage(
                QString::fromUtf8("La fonction %1 a échoué : ses tableaux de lignes ne sont pas "
                                  "de même longueur.")
                    .arg(name));
        return;
    }
    QList<TariffLine> lines;
    for (int i = 1; i < k.size(); ++i)
        lines.append({l[i].toString(), activity::framework::boundedCount(qint64(c[i].toDouble())),
                      moneyOf(p[i]).value_or(Money()), k[i].toLongLong()});
    d.lines = lines;
    d.total = moneyOf(args[5]).value_or(Money());
    d.share = moneyOf(args[6]).value_or(Money());
}

std::optional<core::CheckFailure> failure(const QString& message, const char* key) {
    return core::CheckFailure{message, QString::fromLatin1(key), 1};
}

}  // namespace

activity::framework::SheetDescriptor subscriptionSheet() {
    activity::framework::SheetDescriptor s;
    s.code = kCode;
    s.caption = kCode;
    s.countCaption = QString::fromUtf8("Nombre d' abonnements souscrits");
    // The recap counts this subscription, stops at the season when none covers the offer, numbers
    // the shows and ends with what the family owes.
    s.recap.countsThisOne = true;
    s.recap.needsSeason = true;
    s.recap.costs = activity::framework::RecapSpec::Costs::Numbered;
    s.recap.costsCaption = QStringLiteral("Spectacles");
    s.recap.amountDue = true;
    s.saveQuestion = QStringLiteral("Voulez-vous enregistrer les modifications ?");
    s.product.table = kOffers;
    s.product.column = col("ACTIVITE_id");
    s.product.labelColumn = col("ABONNEMENT_etablissement");
    s.product.caption = QStringLiteral("Centre culturel :");
    s.product.columns = {col("ABONNEMENT_date_debut"),
                         col("ABONNEMENT_date_fin"),
                         col("ABONNEMENT_organisme_compte"),
                         col("ABONNEMENT_organisme_intitule"),
                         col("ABONNEMENT_analytique"),
                         col("ABONNEMENT_analytique2"),
                         col("ABONNEMENT_produit_compte"),
                         col("ABONNEMENT_produit_intitule"),
                         col("ABONNEMENT_vba"),
                         col("ABONNEMENT_controle"),
                         col("ABONNEMENT_classement")};
    s.product.startColumn = col("ABONNEMENT_date_debut");
    s.product.analyticColumn = col("ABONNEMENT_analytique2");
    s.product.macroColumn = col("ABONNEMENT_vba");
    s.product.requiredMessage = QString::fromUtf8("L'activité est obligatoire");
    // The offers listed are those valid at the registration date: a new date asks for one again.
    s.product.clearedByNewDate = true;
    s.hasFormula = true;
    s.formula.table = kFormulas;
    s.formula.column = col("ADULTE_formule1");
    s.formula.labelColumn = col("ABONNEMENT_libelle");
    s.formula.parentColumn = col("ABONNEMENT_id");
    s.formula.caption = QStringLiteral("Type :");
    s.formula.columns = {col("ABONNEMENT_id"),      col("ABONNEMENT_ligne"),
                         col("ABONNEMENT_minimum"), col("ABONNEMENT_maximum"),
                         col("ABONNEMENT_nombre"),  col("ABONNEMENT_participation"),
                         col("ABONNEMENT_adhesion")};
    s.formula.requiredMessage = QString::fromUtf8("Le type d'abonnement est obligatoire");
    s.participants = activity::framework::ParticipantSource::OnePerson;
    s.ticketCounts = false;
    s.options = {col("BILLETTERIE_ligne"), QStringLiteral("Spectacles")};
    s.statePolicy = activity::framework::StatePolicy::ForcedAccepted;
    // The list: its own 18 columns; "Spectacles" lists one row per chosen show.
    using ListValue = activity::framework::ListValue;
    using ListFormat = activity::framework::ListFormat;
    auto column = [](auto&&... a) { return activity::framework::ownListColumn(a...); };
    s.ownListColumns = true;
    s.listColumns = {
        column("Date d'achat", "ACTIVITES.ACTIVITE_inscription", u'D', ListFormat::Date),
        column("Mois", "", u'A', ListFormat::Month, ListValue::RegistrationMonth),
        column("Adhérent", "", u'A', ListFormat::Text, ListValue::MemberName),
        column("", "", u'A', ListFormat::Text, ListValue::MemberReference),
        column("Centre culturel", "ABONNEMENTS.ABONNEMENT_etablissement"),
        column("Type d'abonnement", "ABONNEMENTS_tarif.ABONNEMENT_libelle"),
        column("Abonné", "ACTIVITES.ACTIVITE_participant"),
        column("Spectacle", "ACTIVITES_details.DETAIL_libelle", u'A', ListFormat::Text,
               ListValue::Expression, "''"),
        column("Prix", "ACTIVITES_details.DETAIL_nombre * ACTIVITES_details.DETAIL_prix", u'N',
               ListFormat::Amount, ListValue::Expression, "0"),
        column("Année", "ACTIVITES.ACTIVITE_annee", u'N'),
        column("Date Facture", "ACTIVITES.ACCORD_date", u'D', ListFormat::Date),
        column("Compte", "ABONNEMENTS.ABONNEMENT_produit_compte"),
        column("Intitulé", "ABONNEMENTS.ABONNEMENT_produit_intitule"),
        column("Nombre", "", u'N', ListFormat::Count, ListValue::One),
    };
    s.listDetail = {QStringLiteral("Spectacles"),
                    QStringLiteral(" Spectacles"),
                    QStringLiteral("Uniquement les spectacles"),
                    QStringLiteral("LEFT JOIN ACTIVITES_details ON ACTIVITES.Enr = "
                                   "ACTIVITES_details.DETAIL_id"),
                    {QStringLiteral("Spectacle"), QStringLiteral("Prix")}};
    // The offer's validity reads "Valable à partir du <start> au <end>"; "au" only with an end.
    s.mergeFields = {
        {QStringLiteral("centre_culturel"), QStringLiteral("ABONNEMENTS.ABONNEMENT_etablissement")},
        {QStringLiteral("abonnement"), QStringLiteral("ABONNEMENTS_tarif.ABONNEMENT_libelle")},
        {QStringLiteral("participant"), QStringLiteral("ACTIVITES.ACTIVITE_participant")},
        {QStringLiteral("spectacle_validite_du"),
         data::Dialect::literal(QString::fromUtf8("Valable à partir du"))},
        {QStringLiteral("spectacle_date_debut"),
         QStringLiteral("ABONNEMENTS.ABONNEMENT_date_debut")},
        {QStringLiteral("spectacle_validite_au"),
         QStringLiteral("CASE WHEN ABONNEMENTS.ABONNEMENT_date_fin IS NOT NULL THEN 'au' END")},
        {QStringLiteral("spectacle_date_fin"), QStringLiteral("ABONNEMENTS.ABONNEMENT_date_fin")},
    };
    using Row = activity::framework::StatementRow;
    s.statement.headlineDate = QStringLiteral("ABONNEMENTS.ABONNEMENT_date_debut");
    s.statement.headlineLabel = QStringLiteral("ABONNEMENTS.ABONNEMENT_etablissement");
    s.statement.seasonEnd = QStringLiteral("ABONNEMENTS.ABONNEMENT_date_fin");
    s.statement.subtitle = QStringLiteral("ABONNEMENTS_tarif.ABONNEMENT_libelle");
    s.statement.cancelledState = QString::fromUtf8("Annulé");
    s.statement.detailsHeading = QStringLiteral("Spectacles");
    // The offer, the piece line and the headings stand on the right; the progress steps follow
    // the blocks of this statement.
    s.statement.titleAlignment = Qt::AlignRight;
    s.statement.topMargin = 1800;
    s.statement.progress = {10, 9, 8, 6, 6, 5, 5, 4, 2};
    s.statement.rows = {
        {QStringLiteral("Date achat"), QStringLiteral("ACTIVITES.ACTIVITE_inscription"),
         Row::Kind::Date},
        {QStringLiteral("Participant"), QStringLiteral("ACTIVITES.ACTIVITE_participant"),
         Row::Kind::Text},
    };
    s.statement.recapCodes = kCode;
    s.statement.recapTitle = QString::fromUtf8("Récapitulatif des Abonnements");
    return s;
}

SubscriptionRules::SubscriptionRules(const rules::ActivityDescriptor& descriptor)
    : SheetRules(descriptor, subscriptionSheet()) {}

int formulaSlot(const Registration& r) {
    const int slot = r.formula.integer(col("ABONNEMENT_ligne"));
    return slot >= 1 && slot <= 5 ? slot : 0;
}

bool SubscriptionRules::readyToPrice(const Registration& r) const {
    // A formula that names no price slot prices nothing: the sheet keeps what it showed.
    return SheetRules::readyToPrice(r) && formulaSlot(r) != 0;
}

PriceDraft SubscriptionRules::price(const CapInput& in) {
    const Registration& r = in.registration;
    PriceDraft d;
    const Money card = r.formula.money(col("ABONNEMENT_adhesion"));
    if (!card.isZero()) {
        d.lines.append({QString::fromUtf8("Carte adhésion"), 1, card, 0});
        d.total += card;
    }
    const QHash<qint64, Money> prices = showPrices(in.ctx, formulaSlot(r), r.options);
    for (const OptionRow& o : r.options) {
        const auto it = prices.constFind(o.key);
        if (!o.ticked || it == prices.cend())
            continue;  // a show deleted since it was listed is not priced
        d.lines.append({o.caption, 1, *it, o.key});
        d.total += *it;
    }
    const QString macro = r.product.text(col("ABONNEMENT_vba"));
    if (!macro.isEmpty())
        runOfferMacro(in, macro, d);
    else
        d.share = r.formula.money(col("ABONNEMENT_participation"));
    return d;
}

QList<CapStep> SubscriptionRules::capSteps() const {
    return {{QStringLiteral("season"), activity::framework::seasonCeilingCap},
            {QStringLiteral("year"), activity::framework::yearCeilingCap},
            {QStringLiteral("analytic"), activity::framework::analyticBudgetCap}};
}

QList<QPair<qint64, QString>> SubscriptionRules::dropDown(activity::ActivityContext& ctx,
                                                          const QString& key,
                                                          const Registration& r) {
    // The offers valid at the registration date, by centre; the offer's formulas by number.
    const activity::framework::SheetDescriptor& d = sheet();
    const bool formulas = key == d.formula.column;
    if (!formulas && key != d.product.column)
        return SheetRules::dropDown(ctx, key, r);
    QList<QPair<qint64, QString>> entries;
    const activity::SqlNames n(ctx.conn.dialect());
    QString sql;
    QVariantList binds;
    if (formulas) {
        if (!r.product.isValid())
            return entries;
        sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %5, %1")
                  .arg(n.col(kFormulas, col("Enr")), n.col(kFormulas, col("ABONNEMENT_libelle")),
                       n.table(kFormulas), n.col(kFormulas, col("ABONNEMENT_id")),
                       n.col(kFormulas, col("ABONNEMENT_ligne")));
        binds << r.product.enr;
    } else {
        if (!r.registrationDate.isValid())
            return entries;
        sql = QStringLiteral(
                  "SELECT %1, %2 FROM %3 WHERE %4 <= ? AND (%5 >= ? OR %5 IS NULL) "
                  "ORDER BY %2, %1")
                  .arg(n.col(kOffers, col("Enr")), n.col(kOffers, col("ABONNEMENT_etablissement")),
                       n.table(kOffers), n.col(kOffers, col("ABONNEMENT_date_debut")),
                       n.col(kOffers, col("ABONNEMENT_date_fin")));
        binds << r.registrationDate << r.registrationDate;
    }
    data::Query q = ctx.conn.query(sql, binds);
    while (q.next()) entries.append({q.value(0).toLongLong(), q.value(1).toString()});
    return entries;
}

QList<OptionRow> SubscriptionRules::optionRows(activity::ActivityContext& ctx,
                                               const Registration& r) {
    // The shows of every programme of the offer's centre that runs within the offer (an open
    // programme from the offer's start), by date and title; a star show bears the mark.
    QList<OptionRow> rows;
    if (!r.product.isValid())
        return rows;
    const activity::SqlNames n(ctx.conn.dialect());
    data::Query q = ctx.conn.query(
        QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 INNER JOIN %6 ON %7 = %8 INNER JOIN %9 ON "
                       "%10 = %11 WHERE %12 = ? AND %13 >= %14 AND (%15 <= %16 OR %15 IS NULL) "
                       "ORDER BY %2, %3, %1")
            .arg(n.qcol(kShows, col("Enr")), n.qcol(kShows, col("BILLETTERIE_date")),
                 n.qcol(kShows, col("BILLETTERIE_libelle")),
                 n.qcol(kShows, col("BILLETTERIE_etoile")), n.table(kOffers), n.table(kProgrammes),
                 n.qcol(kOffers, col("ABONNEMENT_etablissement")),
                 n.qcol(kProgrammes, col("BILLETTERIE_etablissement")), n.table(kShows))
            .arg(n.qcol(kProgrammes, col("Enr")), n.qcol(kShows, col("BILLETTERIE_id")),
                 n.qcol(kOffers, col("Enr")), n.qcol(kProgrammes, col("BILLETTERIE_date_debut")),
                 n.qcol(kOffers, col("ABONNEMENT_date_debut")),
                 n.qcol(kProgrammes, col("BILLETTERIE_date_fin")),
                 n.qcol(kOffers, col("ABONNEMENT_date_fin"))),
        {r.product.enr});
    while (q.next()) {
        OptionRow row;
        row.key = q.value(0).toLongLong();
        row.caption = q.date(col("BILLETTERIE_date")).toString(QStringLiteral("yyyy/MM/dd")) +
                      QStringLiteral(" - ") + q.text(col("BILLETTERIE_libelle"));
        row.mark = q.boolean(col("BILLETTERIE_etoile"));
        rows.append(row);
    }
    return rows;
}

std::optional<core::CheckFailure> SubscriptionRules::check(activity::ActivityContext&,
                                                           const Registration& r, int page) {
    if (page != 1)
        return std::nullopt;
    if (r.ticked() == 0)
        return failure(QString::fromUtf8("Vous devez sélectionner au moins un participant"),
                       "PARTICIPANTS");
    const int shows = r.tickedOptions();
    const int stars = r.tickedOptions(true);
    const int minimum = r.formula.integer(col("ABONNEMENT_minimum"));
    const int maximum = r.formula.integer(col("ABONNEMENT_maximum"));
    const int starCount = r.formula.integer(col("ABONNEMENT_nombre"));
    const int rule = r.product.integer(col("ABONNEMENT_controle"));
    if (minimum != 0 && shows < minimum)
        return failure(QStringLiteral("Le nombre minimum de spectacles est %1 !").arg(minimum),
                       "ABONNEMENT_minimum");
    if (maximum != 0 && shows > maximum)
        return failure(QStringLiteral("Le nombre maximum de spectacles est %1 !").arg(maximum),
                       "ABONNEMENT_maximum");
    if (starCount != 0 && rule == 2 && stars > starCount)
        return failure(QString::fromUtf8("Le nombre maximum d'étoiles est %1 !").arg(starCount),
                       "ABONNEMENT_controle");
    if (starCount != 0 && rule == 1 && stars < starCount)
        return failure(QString::fromUtf8("Le nombre minimum d'étoiles est %1 !").arg(starCount),
                       "ABONNEMENT_controle");
    return std::nullopt;
}

void registerSubscriptions() {
    static const bool done = [] {
        activity::registerActivityRules(kCode, [](const rules::ActivityDescriptor& d) {
            return std::make_unique<SubscriptionRules>(d);
        });
        return true;
    }();
    (void)done;
}

}  // namespace qm::activities::subscriptions
