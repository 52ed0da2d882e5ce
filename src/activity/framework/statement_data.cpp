#include "activity/framework/statement_data.h"

#include <QLocale>
#include <QScopeGuard>
#include <cmath>

#include "activity/framework/list_query.h"
#include "activity/participants.h"
#include "core/services/macro_runner.h"
#include "core/services/status_service.h"
#include "data/connection.h"
#include "data/field_io.h"
#include "rules/settings_reads.h"
#include "rules/states.h"

namespace qm::activity::framework {

namespace {

using core::Money;

QString typeLabel(const QString& code) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("O"), QString::fromUtf8("Adhérent")},
        {QStringLiteral("C"), QStringLiteral("Conjoint")},
        {QStringLiteral("E"), QStringLiteral("Enfant")},
        {QStringLiteral("I"), QString::fromUtf8("Invité")},
        {QStringLiteral("A"), QStringLiteral("Accompagnateur")}};
    return labels.value(code);
}

QString genreLabel(const QVariant& code) {
    switch (code.isNull() ? 0 : code.toInt()) {
        case 1:
            return QStringLiteral("Monsieur");
        case 2:
            return QStringLiteral("Madame");
        case 3:
            return QStringLiteral("Mademoiselle");
        default:
            return {};
    }
}

// The council's rate that the user's macro "isCoefCE" gives for the member at that date, as a
// percentage; 0 when the macro fails or gives nothing numeric.
QString councilRate(ActivityContext& ctx, const QString& member, const QDate& start) {
    double rate = 0;
    if (ctx.services.macros) {
        QVariantList args{member, start.isValid() ? shortDate(start) : QString()};
        const core::MacroResult r =
            ctx.services.macros->run(QStringLiteral("Fonctions"), QStringLiteral("isCoefCE"), args);
        bool ok = false;
        const float value = r.ok ? r.value.toFloat(&ok) : 0.0f;
        rate = ok ? double(value) : 0;
    }
    return QLocale(QLocale::French, QLocale::France).toString(rate * 100, 'f', 2) +
           QLatin1Char('%');
}

}  // namespace

QString capitalisedLongDate(const QDate& date) {
    if (!date.isValid())
        return {};
    QStringList words = QLocale(QLocale::French, QLocale::France)
                            .toString(date, QStringLiteral("dddd dd MMMM yyyy"))
                            .split(QLatin1Char(' '));
    for (QString& w : words)
        if (!w.isEmpty())
            w[0] = w[0].toUpper();
    return words.join(QLatin1Char(' '));
}

QList<RegistrationStatement> buildStatements(ActivityContext& ctx, const SheetDescriptor& sheet,
                                             const StatementRequest& request) {
    QList<RegistrationStatement> out;
    data::Connection& conn = ctx.conn;
    const data::Dialect& d = conn.dialect();
    const StatementSpec& spec = sheet.statement;
    const QString memberCaption = data::readSettingColumn(
        conn, QStringLiteral("OPTIONS"), QStringLiteral("OD_matricule2"), QString());
    const QString serviceCaption = data::readSettingColumn(
        conn, QStringLiteral("OPTIONS"), QStringLiteral("OD_service2"), QString());

    // The fixed columns first, then the activity's own, in the order of its rows.
    QStringList select = {QStringLiteral("ACTIVITES.ACTIVITE_matricule"),
                          QStringLiteral("ACTIVITES.ACCORD_date"),
                          QStringLiteral("ACTIVITES.ACCORD_etat"),
                          QStringLiteral("ACTIVITES.ANNULATION_motif"),
                          QStringLiteral("ACTIVITES.ACTIVITE_inscription"),
                          QStringLiteral("ACTIVITES.ACTIVITE_date_debut"),
                          QStringLiteral("ACTIVITES.PIECE"),
                          QStringLiteral("ACTIVITES.NOMBRE_adultes"),
                          QStringLiteral("ACTIVITES.NOMBRE_enfants"),
                          QStringLiteral("ACTIVITES.TOTAL_famille"),
                          QStringLiteral("ACTIVITES.TOTAL_ce"),
                          QStringLiteral("ACTIVITES.TOTAL_total"),
                          data::getDisplayExpression(d, QStringLiteral("OD_genre")),
                          QStringLiteral("OD.OD_prenoms"),
                          QStringLiteral("OD.OD_nom"),
                          QStringLiteral("OD.OD_service"),
                          QStringLiteral("OD.OD_residence_adresse"),
                          QStringLiteral("OD.OD_residence_code_postal"),
                          QStringLiteral("OD.OD_residence_commune")};
    constexpr int kFixed = 19;
    select << (spec.headlineDate.isEmpty() ? QStringLiteral("NULL") : spec.headlineDate)
           << (spec.headlineLabel.isEmpty() ? QStringLiteral("NULL") : spec.headlineLabel);
    for (const StatementRow& row : spec.rows)
        select << (row.expression.isEmpty() ? QStringLiteral("NULL") : row.expression);
    const int kSeason = int(select.size());
    if (!spec.seasonEnd.isEmpty())
        select << spec.seasonEnd
               << (spec.subtitle.isEmpty() ? QStringLiteral("NULL") : spec.subtitle);
    const QString mainSql = QStringLiteral("SELECT %1 FROM %2 WHERE ACTIVITES.Enr = ? AND %3")
                                .arg(select.join(QStringLiteral(", ")), registrationJoins(sheet),
                                     d.equalsNoCase(QStringLiteral("ACTIVITES.ACTIVITE_table")));
    const bool totalOnly = ctx.settings.statementTotalOnly;

    // Statement k of n shows, after each of its parts, its share of the bar divided by the
    // part's step.
    const int n = int(request.keys.size());
    int k = 0;
    auto progress = [&](int step) {
        if (ctx.services.status && step > 0)
            ctx.services.status->showProgress(
                int(std::lround(100.0 * (k - 1) / n + 100.0 / n / step)));
    };
    for (const qint64 key : request.keys) {
        ++k;
        progress(spec.progress.query);
        const auto done = qScopeGuard([&] { progress(1); });
        if (key == 0)
            continue;
        data::Query q = conn.query(mainSql, {key, sheet.code});
        if (!q.next())
            continue;
        RegistrationStatement s;
        s.enr = key;
        s.titleAlignment = spec.titleAlignment;
        s.topMargin = spec.topMargin;
        s.activity = sheet.caption;
        // Each statement shows the state of its own registration.
        s.state = q.value(3).toString().trimmed().isEmpty()
                      ? rules::accordStateText(q.value(2).toString())
                      : spec.cancelledState;
        const QString member = q.value(0).toString();
        const QDate accord = data::dateFromStorage(q.value(1));
        const QDate registered = data::dateFromStorage(q.value(4));
        const QDate start = data::dateFromStorage(q.value(5));
        const QString piece = q.value(6).toString();
        if (!piece.isEmpty())
            s.title = QString::fromUtf8("Décompte N° ") + piece + QStringLiteral(" du ") +
                      shortDate(accord);
        progress(spec.progress.title);
        s.headline = capitalisedLongDate(data::dateFromStorage(q.value(kFixed))) +
                     QStringLiteral(" - ") + q.value(kFixed + 1).toString();
        if (!spec.seasonEnd.isEmpty()) {
            auto year = [&q](int i) {
                const QDate d = data::dateFromStorage(q.value(i));
                return d.isValid() ? QString::number(d.year()) : QString();
            };
            s.headline = q.value(kFixed + 1).toString() + QStringLiteral(" Saison ") +
                         year(kFixed) + QLatin1Char('/') + year(kSeason) + QStringLiteral("\n ") +
                         q.value(kSeason + 1).toString();
        }
        progress(spec.progress.headline);
        s.memberCaption =
            memberCaption.isEmpty() ? QString::fromUtf8("Réf. Adhérent") : memberCaption;
        s.member = member;
        s.rows.append({serviceCaption.isEmpty() ? QStringLiteral("Service") : serviceCaption,
                       q.value(15).toString()});
        for (int i = 0; i < spec.rows.size(); ++i) {
            const StatementRow& row = spec.rows[i];
            const QVariant v = q.value(kFixed + 2 + i);
            switch (row.kind) {
                case StatementRow::Kind::Text:
                    s.rows.append({row.caption, v.isNull() ? QString() : v.toString()});
                    break;
                case StatementRow::Kind::Date:
                    s.rows.append({row.caption, shortDate(data::dateFromStorage(v))});
                    break;
                case StatementRow::Kind::CouncilRate:
                    if (!spec.rateSwitch.isEmpty() && rules::getOptionFlag(conn, spec.rateSwitch))
                        s.rows.append({row.caption, councilRate(ctx, member, start)});
                    break;
                case StatementRow::Kind::Beneficiaries: {
                    // Every ticked participant, in line order.
                    QStringList names;
                    data::Query b = conn.query(
                        QStringLiteral("SELECT PARTICIPANT_prenoms, PARTICIPANT_nom FROM "
                                       "ACTIVITES_participants WHERE PARTICIPANT_id = ? AND "
                                       "PARTICIPANT_selection = 1 ORDER BY PARTICIPANT_ligne"),
                        {key});
                    while (b.next())
                        names << (b.value(0).toString() + QLatin1Char(' ') + b.value(1).toString())
                                     .trimmed();
                    s.rows.append({row.caption, names.join(QStringLiteral(", "))});
                    break;
                }
            }
        }
        progress(spec.progress.rows);
        s.addressName = q.value(12).toString() + QLatin1Char(' ') + q.value(13).toString() +
                        QLatin1Char(' ') + q.value(14).toString();
        s.addressLine = q.value(16).toString();
        s.townLine = q.value(17).toString() + QLatin1Char(' ') + q.value(18).toString().toUpper();
        s.family = q.money(9);
        s.council = q.money(10);
        s.total = q.money(11);
        progress(spec.progress.address);

        s.recapWanted = request.recap;
        if (request.recap && !spec.recapCodes.isEmpty())
            s.recap =
                MemberHistoryTotals(ctx, registered, spec.recapCodes, member, spec.recapTitle);
        progress(spec.progress.recap);

        s.participantHeader = {QStringLiteral("Type"),        QStringLiteral("Option"),
                               QStringLiteral("Commande"),    QStringLiteral("Genre"),
                               QStringLiteral("Nom"),         QString::fromUtf8("Prénoms"),
                               QString::fromUtf8("Né(e) le"), QStringLiteral("Age")};
        data::Query p = conn.query(
            QStringLiteral("SELECT PARTICIPANT_type, PARTICIPANT_option, PARTICIPANT_commande, "
                           "PARTICIPANT_genre, PARTICIPANT_nom, PARTICIPANT_prenoms, "
                           "PARTICIPANT_date_naissance FROM ACTIVITES_participants WHERE "
                           "PARTICIPANT_id = ? AND PARTICIPANT_selection = 1 ORDER BY "
                           "PARTICIPANT_ligne"),
            {key});
        while (p.next()) {
            const QDate birth = data::dateFromStorage(p.value(6));
            // The option is a code without labels on these sheets: shown as stored, 0 is none.
            const QString option = p.value(1).toLongLong() != 0 ? p.value(1).toString() : QString();
            const QString order = p.value(2).toString();
            s.showOption = s.showOption || !option.isEmpty();
            s.showOrder = s.showOrder || !order.isEmpty();
            s.participants.append(
                {typeLabel(p.value(0).toString()), option, order, genreLabel(p.value(3)),
                 p.value(4).toString(), p.value(5).toString(), shortDate(birth),
                 birth.isValid() ? AgeBracketCaption(birth, registered) : QString()});
        }
        progress(spec.progress.participants);

        s.totalOnly = totalOnly;
        if (!totalOnly) {
            data::Query l = conn.query(
                QStringLiteral("SELECT DETAIL_libelle, DETAIL_nombre, DETAIL_prix FROM "
                               "ACTIVITES_details WHERE DETAIL_id = ? ORDER BY DETAIL_ligne"),
                {key});
            int number = 0;
            s.detailsHeading = spec.detailsHeading;
            while (l.next()) {
                const Money unit = l.money(2);
                const qint64 count = l.value(1).toLongLong();
                QString countText = l.value(1).toString();
                if (!spec.detailsHeading.isEmpty()) {
                    // A line that opens with its date ("2024/03/14 - ...") is numbered.
                    const QString head = l.value(0).toString().left(10);
                    const bool dated =
                        QDate::fromString(head, QStringLiteral("yyyy/MM/dd")).isValid() ||
                        QDate::fromString(head, QStringLiteral("dd/MM/yyyy")).isValid();
                    countText = dated ? QString::number(++number) : QString();
                }
                s.details.append({l.value(0).toString(), countText, currencyText(unit),
                                  currencyText(unit * count)});
            }
            progress(spec.progress.details);
        }
        progress(spec.progress.costs);

        PaymentScheduleRequest schedule;
        // Where the council refunds the member, what it still owes counts against it.
        schedule.startingBalance =
            sheet.paymentStyle == PaymentStyle::Refunds ? -s.council : s.family;
        schedule.registration = key;
        s.schedule = PrintPaymentSchedule(conn, schedule);
        out.append(std::move(s));
    }
    return out;
}

}  // namespace qm::activity::framework
