#include "activities/ticketing/ticketing_rules.h"

#include <utility>

#include "activity/activity_context.h"
#include "activity/sql_names.h"
#include "data/connection.h"
#include "rules/activity_registry/activity_registry.h"

namespace qm::activities::ticketing {

using activity::framework::CapInput;
using activity::framework::Participant;
using activity::framework::PriceDraft;
using activity::framework::Registration;
using activity::framework::TariffLine;
using core::Money;

namespace {

const QString kCode = QStringLiteral("Billetterie");
const QString kShow = QStringLiteral("SPECTACLES");

QString col(const char* name) {
    return QString::fromLatin1(name);
}

struct ClassTariff {
    const char* label;
    const char* price;
    const char* participation;
};

ClassTariff classOf(const Participant& p) {
    const bool child = p.type == u"E";
    if (child)
        return p.subscriber ? ClassTariff{"Tarif Enfant adhérent", "BILLETTERIE_enfant_ticket2",
                                          "BILLETTERIE_enfant_participation2"}
                            : ClassTariff{"Tarif Enfant non adhérent", "BILLETTERIE_enfant_ticket1",
                                          "BILLETTERIE_enfant_participation1"};
    return p.subscriber ? ClassTariff{"Tarif Adulte adhérent", "BILLETTERIE_adulte_ticket2",
                                      "BILLETTERIE_adulte_participation2"}
                        : ClassTariff{"Tarif Adulte non adhérent", "BILLETTERIE_adulte_ticket1",
                                      "BILLETTERIE_adulte_participation1"};
}

// The code of the subscriptions, whose participants are the subscribers of the year.
QString subscriptionCode() {
    for (const rules::ActivityDescriptor& a : rules::activities())
        if (a.productTables.contains(QStringLiteral("ABONNEMENTS")))
            return a.code;
    return {};
}

}  // namespace

activity::framework::SheetDescriptor ticketingSheet() {
    activity::framework::SheetDescriptor s;
    s.code = kCode;
    s.caption = kCode;
    s.countCaption = QString::fromUtf8("Nombre de tickets déjà achetés");
    s.product.table = QStringLiteral("BILLETTERIES");
    s.product.column = QStringLiteral("ACTIVITE_id");
    s.product.labelColumn = QStringLiteral("BILLETTERIE_etablissement");
    s.product.caption = QStringLiteral("Centre culturel :");
    s.product.columns = {col("BILLETTERIE_date_debut"),         col("BILLETTERIE_produit_compte"),
                         col("BILLETTERIE_produit_intitule"),   col("BILLETTERIE_analytique"),
                         col("BILLETTERIE_analytique2"),        col("BILLETTERIE_organisme_compte"),
                         col("BILLETTERIE_organisme_intitule"), col("BILLETTERIE_vba")};
    s.product.startColumn = QStringLiteral("BILLETTERIE_date_debut");
    s.product.analyticColumn = QStringLiteral("BILLETTERIE_analytique2");
    s.product.macroColumn = QStringLiteral("BILLETTERIE_vba");
    s.product.requiredMessage = QStringLiteral("Le centre culturel est obligatoire");
    s.hasFormula = true;
    s.formula.table = kShow;
    s.formula.column = QStringLiteral("ADULTE_formule1");
    s.formula.labelColumn = QStringLiteral("BILLETTERIE_libelle");
    s.formula.caption = QStringLiteral("Spectacle :");
    s.formula.parentColumn = QStringLiteral("BILLETTERIE_id");
    s.formula.columns = {col("BILLETTERIE_id"),
                         col("BILLETTERIE_date"),
                         col("BILLETTERIE_genre"),
                         col("BILLETTERIE_unique_ticket"),
                         col("BILLETTERIE_unique_participation"),
                         col("BILLETTERIE_adulte_ticket1"),
                         col("BILLETTERIE_adulte_participation1"),
                         col("BILLETTERIE_adulte_ticket2"),
                         col("BILLETTERIE_adulte_participation2"),
                         col("BILLETTERIE_enfant_ticket1"),
                         col("BILLETTERIE_enfant_participation1"),
                         col("BILLETTERIE_enfant_ticket2"),
                         col("BILLETTERIE_enfant_participation2"),
                         col("BILLETTERIE_place_maxi"),
                         col("BILLETTERIE_vba")};
    s.formula.macroColumn = QStringLiteral("BILLETTERIE_vba");
    s.formula.requiredMessage = QStringLiteral("Le spectacle est obligatoire");
    s.seatRows = {{col("BILLETTERIE_place_maxi"), QStringLiteral("Places maxi :")},
                  {col("BILLETTERIE_place_vendue"), QString::fromUtf8("déjà acceptées :")},
                  {col("BILLETTERIE_place_reste"), QStringLiteral("Places disponibles :")}};
    s.subscriberCaption = QString::fromUtf8("Carte d'adhésion au Centre culturel");
    // What the page carries for the posting, the season's ceilings and the establishment's
    // accounts.
    using Carried = activity::framework::CarriedValue;
    s.carriedValues = {
        Carried{col("ACTIVITE_id0")},
        Carried{col("BILLETTERIE_vba"), 1, col("BILLETTERIE_vba")},
        Carried{col("BILLETTERIE_analytique2"), 1, col("BILLETTERIE_analytique2")},
        Carried{col("ACTIVITE_matricule0")},
        Carried{col("ACTIVITE_date_debut"), 1, col("BILLETTERIE_date_debut")},
        Carried{col("ACTIVITE_annee")},
        Carried{col("ACTIVITE_saison")},
        Carried{col("ACTIVITE_monnaie"), 0},
        Carried{col("ACTIVITE_produit_compte"), 0, col("BILLETTERIE_produit_compte")},
        Carried{col("ACTIVITE_produit_intitule"), 1, col("BILLETTERIE_produit_intitule")},
        Carried{col("ACTIVITE_analytique"), 0, col("BILLETTERIE_analytique")},
        Carried{col("ACTIVITE_organisme_compte"), 1, col("BILLETTERIE_organisme_compte")},
        Carried{col("ACTIVITE_organisme_intitule"), 1, col("BILLETTERIE_organisme_intitule")},
    };
    for (const char* key :
         {"ACTIVITE_nombre_saison", "ACTIVITE_nombre_annee", "ACTIVITE_participation_saison",
          "ACTIVITE_participation_annee", "SAISON_nombre_saison", "SAISON_nombre_annee",
          "SAISON_participation_saison", "SAISON_participation_annee"})
        s.carriedValues.append(Carried{col(key)});
    // The show's figures, folded under the show: its prices (and the macro of its single price)
    // only when it has them, the adult and the child prices under their tariff.
    using Info = activity::framework::ProductInfo;
    // A show's price of 0 is a free show: it shows "0,00 €".
    const auto show = [](const QString& key, const QString& caption, const QString& column,
                         Info::Format format, int level, bool hideEmpty) {
        Info info{key, caption, column, format, true, true, level, hideEmpty};
        info.showZero = format == Info::Format::Currency;
        return info;
    };
    const Info::Format money = Info::Format::Currency;
    s.productInfo = {
        show(col("BILLETTERIE_date"), "Date :", col("BILLETTERIE_date"), Info::Format::Date, 0,
             false),
        show(col("BILLETTERIE_genre"), "Genre :", col("BILLETTERIE_genre"), Info::Format::Text, 0,
             false),
        show(col("BILLETTERIE_unique_ticket"), "Prix unique :", col("BILLETTERIE_unique_ticket"),
             money, 0, true),
        show(col("BILLETTERIE_unique_participation"),
             "Participation CE :", col("BILLETTERIE_unique_participation"), money, 1, true),
        show(col("BILLETTERIE_vba2"), "Fonction VBA :", col("BILLETTERIE_vba"), Info::Format::Text,
             1, true),
    };
    for (const auto& [group, caption] :
         {std::pair{"adulte", "Tarif Adulte"}, std::pair{"enfant", "Tarif Enfant"}}) {
        s.productInfo.append(show(col(group), caption, {}, Info::Format::Text, 0, true));
        for (const char* n : {"1", "2"}) {
            const QString ticket =
                QStringLiteral("BILLETTERIE_%1_ticket%2").arg(col(group), col(n));
            const QString share =
                QStringLiteral("BILLETTERIE_%1_participation%2").arg(col(group), col(n));
            s.productInfo.append(show(ticket, *n == '1' ? "Prix non adhérent :" : "Prix adhérent :",
                                      ticket, money, 1, true));
            s.productInfo.append(show(share, "Participation CE :", share, money, 2, true));
        }
    }
    s.listColumns = {
        {QStringLiteral("Etablissement"), QStringLiteral("BILLETTERIES.BILLETTERIE_etablissement")},
        {QStringLiteral("Date spectacle"), QStringLiteral("SPECTACLES.BILLETTERIE_date"), u'D'},
        {QStringLiteral("Spectacle"), QStringLiteral("SPECTACLES.BILLETTERIE_libelle")},
        {QString::fromUtf8("Variété"), QStringLiteral("SPECTACLES.BILLETTERIE_genre"), u'A',
         QString::fromUtf8("ColonnesParamétrage")},
        {QStringLiteral("Places maxi"), QStringLiteral("SPECTACLES.BILLETTERIE_place_maxi"), u'N',
         QString::fromUtf8("ColonnesParamétrage"), true},
        {QStringLiteral("Affectation Analytique"),
         QStringLiteral("BILLETTERIES.BILLETTERIE_analytique"), u'A',
         QString::fromUtf8("ColonnesParamétrage")},
        {QStringLiteral("Compte"), QStringLiteral("BILLETTERIES.BILLETTERIE_produit_compte"), u'A',
         QStringLiteral("ColonnesCompta")},
        {QString::fromUtf8("Intitulé"), QStringLiteral("BILLETTERIES.BILLETTERIE_produit_intitule"),
         u'A', QStringLiteral("ColonnesCompta")},
    };
    s.participantsListColumn = QStringLiteral("Spectacle");
    s.mergeFields = {
        {QStringLiteral("centre_culturel"),
         QStringLiteral("BILLETTERIES.BILLETTERIE_etablissement")},
        {QStringLiteral("spectacle"), QStringLiteral("SPECTACLES.BILLETTERIE_libelle")},
        {QStringLiteral("spectacle_genre"), QStringLiteral("SPECTACLES.BILLETTERIE_genre")},
        {QStringLiteral("spectacle_date"), QStringLiteral("SPECTACLES.BILLETTERIE_date")},
    };
    using Row = activity::framework::StatementRow;
    s.statement.headlineDate = QStringLiteral("SPECTACLES.BILLETTERIE_date");
    s.statement.headlineLabel = QStringLiteral("SPECTACLES.BILLETTERIE_libelle");
    s.statement.rows = {
        {QStringLiteral("Etablissement"), QStringLiteral("BILLETTERIES.BILLETTERIE_etablissement")},
        {QStringLiteral("Spectacle"), QStringLiteral("SPECTACLES.BILLETTERIE_libelle")},
        {QStringLiteral("Inscription"), QStringLiteral("ACTIVITES.ACTIVITE_inscription"),
         Row::Kind::Date},
        {QStringLiteral("Participation CE"), QString(), Row::Kind::CouncilRate},
        {QStringLiteral("Adultes"), QStringLiteral("ACTIVITES.NOMBRE_adultes")},
        {QStringLiteral("Enfants"), QStringLiteral("ACTIVITES.NOMBRE_enfants")},
    };
    s.statement.rateSwitch = QStringLiteral("BILLETTERIE_coef_ce");
    s.statement.recapCodes = kCode + QStringLiteral(",Billetterie2");
    s.statement.recapTitle = QString::fromUtf8("Récapitulatif de la Billetterie");
    return s;
}

TicketingRules::TicketingRules(const rules::ActivityDescriptor& descriptor)
    : SheetRules(descriptor, ticketingSheet()) {}

PriceDraft TicketingRules::price(const CapInput& in) {
    const Registration& r = in.registration;
    PriceDraft d;
    const Money single = r.formula.money(col("BILLETTERIE_unique_ticket"));
    const QString showMacro = r.formula.text(col("BILLETTERIE_vba"));
    for (const Participant& p : r.participants) {
        if (!p.ticked)
            continue;
        const int count = p.tickets > 0 ? p.tickets : 1;
        Money unit;
        if (!single.isZero()) {
            if (d.lines.isEmpty())
                d.lines.append({QStringLiteral("Tarif unique"), 0, single});
            d.lines[0].count = activity::framework::boundedCount(qint64(d.lines[0].count) + count);
            unit = d.lines[0].unitPrice;
            if (!showMacro.isEmpty()) {
                if (const auto share =
                        activity::framework::runProductMacro(in.macros, showMacro, r, single))
                    d.share = *share;
            } else {
                d.share += r.formula.money(col("BILLETTERIE_unique_participation")) * count;
            }
        } else {
            const ClassTariff c = classOf(p);
            const QString label = QString::fromUtf8(c.label);
            unit = r.formula.money(col(c.price));
            d.share += r.formula.money(col(c.participation)) * count;
            auto it = std::find_if(d.lines.begin(), d.lines.end(),
                                   [&](const TariffLine& l) { return l.label == label; });
            if (it == d.lines.end()) {
                d.lines.append({label, 0, Money()});
                it = d.lines.end() - 1;
            }
            it->count = activity::framework::boundedCount(qint64(it->count) + count);
            if (it->unitPrice.isZero())
                it->unitPrice = unit;
        }
        d.total += unit * count;
    }
    const QString productMacro = r.product.text(col("BILLETTERIE_vba"));
    if (!productMacro.isEmpty())
        if (const auto share =
                activity::framework::runProductMacro(in.macros, productMacro, r, single))
            d.share = *share;
    return d;
}

void TicketingRules::householdTaken(activity::ActivityContext& ctx, Registration& r) {
    // Persons named among the participants of the member's subscriptions of the season's year
    // are subscribers. Without a year nothing can be compared: nobody is.
    for (Participant& p : r.participants) p.subscriber = false;
    bool yearOk = false;
    const int year = r.season.year.toInt(&yearOk);
    const QString code = subscriptionCode();
    if (!yearOk || r.member.isEmpty() || code.isEmpty())
        return;
    const activity::SqlNames n(ctx.conn.dialect());
    const QString a = QStringLiteral("ACTIVITES");
    const QString p = QStringLiteral("ACTIVITES_participants");
    data::Query q = ctx.conn.query(
        QStringLiteral("SELECT %1, %2 FROM %3 INNER JOIN %4 ON %5 = %6 WHERE %7 AND %8 AND %9 = ?")
            .arg(n.qcol(p, col("PARTICIPANT_nom")), n.qcol(p, col("PARTICIPANT_prenoms")),
                 n.table(a), n.table(p), n.qcol(a, col("Enr")), n.qcol(p, col("PARTICIPANT_id")),
                 ctx.conn.dialect().equalsNoCase(n.qcol(a, col("ACTIVITE_table"))),
                 ctx.conn.dialect().equalsNoCase(n.qcol(a, col("ACTIVITE_matricule"))),
                 n.qcol(a, col("ACTIVITE_annee"))),
        {code, r.member, year});
    QList<QPair<QString, QString>> names;
    while (q.next()) names.append({q.value(0).toString(), q.value(1).toString()});
    for (Participant& person : r.participants)
        person.subscriber = names.contains({person.name, person.firstNames});
}

QHash<QString, QString> TicketingRules::seats(activity::ActivityContext& ctx, const Registration& r,
                                              bool saved) {
    // Places count persons, whatever their state: every registration of the show takes its
    // places, this one through the sheet.
    qint64 adults = r.adults();
    qint64 children = r.children();
    if (r.product.isValid() && r.formula.isValid()) {
        const activity::SqlNames n(ctx.conn.dialect());
        const QString a = QStringLiteral("ACTIVITES");
        QString sql =
            QStringLiteral("SELECT SUM(%1), SUM(%2) FROM %3 WHERE %4 AND %5 = ? AND %6 = ?")
                .arg(n.col(a, col("NOMBRE_adultes")), n.col(a, col("NOMBRE_enfants")), n.table(a),
                     ctx.conn.dialect().equalsNoCase(n.col(a, col("ACTIVITE_table"))),
                     n.col(a, col("ACTIVITE_id")), n.col(a, col("ADULTE_formule1")));
        QVariantList binds{kCode, r.product.enr, r.formula.enr};
        if (saved && r.enr != 0) {
            sql += QStringLiteral(" AND %1 <> ?").arg(n.col(a, col("Enr")));
            binds << r.enr;
        }
        data::Query q = ctx.conn.query(sql, binds);
        if (q.next()) {
            adults += q.value(0).toLongLong();
            children += q.value(1).toLongLong();
        }
    }
    QString split;
    if (adults != 0)
        split = QString::number(adults) + QLatin1Char('A');
    if (children != 0)
        split += (split.isEmpty() ? QString() : QStringLiteral(" et ")) +
                 QString::number(children) + QLatin1Char('E');
    QHash<QString, QString> values;
    const QVariant maxi = r.formula.value(col("BILLETTERIE_place_maxi"));
    values.insert(col("BILLETTERIE_place_maxi"),
                  maxi.isNull() || !maxi.isValid() ? QString() : QString::number(maxi.toInt()));
    values.insert(col("BILLETTERIE_place_vendue"),
                  QStringLiteral("%1 dont %2").arg(adults + children).arg(split));
    // No maximum, nothing left to count; an overbooked show shows what it lacks.
    values.insert(
        col("BILLETTERIE_place_reste"),
        maxi.toInt() == 0 ? QString() : QString::number(maxi.toInt() - adults - children));
    return values;
}

void registerTicketing() {
    static const bool done = [] {
        activity::registerActivityRules(kCode, [](const rules::ActivityDescriptor& d) {
            return std::make_unique<TicketingRules>(d);
        });
        return true;
    }();
    (void)done;
}

}  // namespace qm::activities::ticketing
