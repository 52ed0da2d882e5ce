#include "activity/framework/merge_records.h"

#include <optional>

#include "activity/framework/list_query.h"
#include "core/french_format.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/field_io.h"
#include "data/query.h"
#include "rules/balances.h"
#include "rules/settings_reads.h"
#include "rules/text_helpers.h"

namespace qm::activity::framework {

namespace {

enum class Kind { Text, Date, LongDate, Amount, Currency };

struct Field {
    QString name;
    QString expression;
    Kind kind = Kind::Text;
};

// The member's fields before the organisation's name, and those after it; a caption key
// (OD_agence2 …) names the field after the organisation's caption of that member field.
struct MemberField {
    const char* name;  // or the caption's OPTIONS column
    const char* column;
    Kind kind;
    const char* defaultCaption;  // a renamed field's default
};

const MemberField kHead[] = {
    {"matricule", "OD_matricule", Kind::Text, nullptr},
    {"genre", nullptr, Kind::Text, nullptr},
    {"nom", "OD_nom", Kind::Text, nullptr},
    {"prenoms", "OD_prenoms", Kind::Text, nullptr},
};

const MemberField kTail[] = {
    {"OD_agence2", "OD_agence", Kind::Text, "Agence"},
    {"OD_service2", "OD_service", Kind::Text, "Service"},
    {"OD_secteur2", "OD_secteur", Kind::Text, "Secteur"},
    {"OD_etage2", "OD_etage", Kind::Text, "Etage"},
    {"date_entree", "OD_date_entree", Kind::Date, nullptr},
    {"date_sortie", "OD_sortie_date", Kind::Date, nullptr},
    {"motif_sortie", "OD_sortie_motif", Kind::Text, nullptr},
    {"OD_categorie2", "OD_categorie", Kind::Text, "Catégorie"},
    {"OD_type_contrat2", "OD_type_contrat", Kind::Text, "Type de contrat"},
    {"telephone_bureau", "OD_contact_bureau", Kind::Text, nullptr},
    {"telephone_perso", "OD_contact_telephone", Kind::Text, nullptr},
    {"mobile", "OD_contact_portable", Kind::Text, nullptr},
    {"telecopie", "OD_contact_fax", Kind::Text, nullptr},
    {"email", "OD_contact_email", Kind::Text, nullptr},
    {"adresse", "OD_residence_adresse", Kind::Text, nullptr},
    {"code_postal", "OD_residence_code_postal", Kind::Text, nullptr},
    {"commune", "OD_residence_commune", Kind::Text, nullptr},
    {"pays", "OD_residence_pays", Kind::Text, nullptr},
    {"date_naissance", "OD_date_naissance", Kind::Date, nullptr},
    {"nationalite", "OD_nationalite", Kind::Text, nullptr},
    {"situation_familiale", "OD_situation_famille", Kind::Text, nullptr},
};

// The kind of an activity's merge field, from its catalogue column ("TABLE.COLUMN").
Kind kindOf(const QString& expression) {
    const qsizetype dot = expression.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return Kind::Text;
    const data::ColumnDef* c =
        data::Catalogue::instance().column(expression.left(dot), expression.mid(dot + 1));
    if (!c)
        return Kind::Text;
    switch (c->type) {
        case data::ColumnType::Date:
        case data::ColumnType::DateTime:
            return Kind::LongDate;
        case data::ColumnType::Money:
            return Kind::Amount;
        default:
            return Kind::Text;
    }
}

QVariant textOf(const data::Query& q, int i, Kind kind) {
    const QVariant v = q.value(i);
    if (!v.isValid() || v.isNull())
        return kind == Kind::Amount || kind == Kind::Currency ? QVariant(QStringLiteral("0"))
                                                              : QVariant(QString());
    switch (kind) {
        case Kind::Date:
            return data::dateFromStorage(v).toString(QStringLiteral("dd/MM/yyyy"));
        case Kind::LongDate:
            return core::frenchLocale().toString(data::dateFromStorage(v),
                                                 QStringLiteral("dd MMMM yyyy"));
        case Kind::Amount:
            return core::formatGeneral(q.money(i));
        case Kind::Currency:
            return q.money(i).toString(core::Money::Format::Currency);
        case Kind::Text:
            break;
    }
    return v.toString();
}

}  // namespace

RegistrationMergeData buildMergeData(ActivityContext& ctx, const SheetDescriptor& sheet,
                                     const QList<qint64>& keys) {
    data::Connection& conn = ctx.conn;
    const data::Dialect& d = conn.dialect();
    QList<Field> fields;
    for (const MemberField& m : kHead)
        fields.append({QString::fromLatin1(m.name),
                       m.column ? QStringLiteral("OD.") + QLatin1String(m.column)
                                : data::getDisplayExpression(d, QStringLiteral("OD_genre")),
                       m.kind});
    QStringList names;
    for (const Field& f : fields) names << f.name;
    names << QStringLiteral("ce");
    for (const MemberField& m : kTail) {
        QString name = QString::fromLatin1(m.name);
        if (m.defaultCaption)
            name = rules::sqlQuote(data::readSettingColumn(conn, QStringLiteral("OPTIONS"), name,
                                                           QString::fromUtf8(m.defaultCaption)),
                                   QStringLiteral("\""));
        names << name;
        fields.append({name, QStringLiteral("OD.") + QLatin1String(m.column), m.kind});
    }
    fields.append({QStringLiteral("inscription"), QStringLiteral("ACTIVITES.ACTIVITE_inscription"),
                   Kind::LongDate});
    fields.append({QStringLiteral("etat_status"),
                   data::getDisplayExpression(d, QStringLiteral("ACCORD_etat")), Kind::Text});
    fields.append(
        {QStringLiteral("etat_date"), QStringLiteral("ACTIVITES.ACCORD_date"), Kind::LongDate});
    // A participant's field gives one line per participant of the registration.
    bool perParticipant = false;
    for (const MergeField& m : sheet.mergeFields) {
        if (m.source == MergeField::Source::Participant) {
            perParticipant = true;
            fields.append({m.name,
                           d.concat({QStringLiteral("ACTIVITES_participants.PARTICIPANT_prenoms"),
                                     data::Dialect::literal(QStringLiteral(" ")),
                                     QStringLiteral("ACTIVITES_participants.PARTICIPANT_nom")}),
                           Kind::Text});
            continue;
        }
        fields.append({m.name, m.expression, kindOf(m.expression)});
    }
    for (qsizetype i = qsizetype(std::size(kHead) + std::size(kTail)); i < fields.size(); ++i)
        names << fields[i].name;
    // The paid sum, the balance and the three amounts of the totals' columns.
    const Kind amounts[] = {Kind::Amount, Kind::Currency, Kind::Currency, Kind::Currency,
                            Kind::Currency};
    for (const char* name :
         {"total_reglements", "solde", "TOTAL_famille", "TOTAL_ce", "total_activite"})
        names << QString::fromLatin1(name);

    RegistrationMergeData data;
    data.fields = names.join(QLatin1Char(','));
    QStringList marks;
    QVariantList binds;
    for (qint64 key : keys)
        if (key != 0) {
            marks << QStringLiteral("?");
            binds << key;
        }
    if (marks.isEmpty())
        return data;

    QStringList select;
    for (const Field& f : fields) select << f.expression;
    const rules::SqlFragment totals = rules::BuildPaymentTotalsColumnsPaid(d, sheet.code);
    QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", "));
    if (!totals.sql.trimmed().startsWith(QLatin1Char(',')))
        sql += QStringLiteral(", ");
    QString from = registrationJoins(sheet);
    if (perParticipant)
        from = QStringLiteral(
                   "(%1) LEFT JOIN ACTIVITES_participants ON ACTIVITES.Enr = "
                   "ACTIVITES_participants.PARTICIPANT_id")
                   .arg(from);
    sql +=
        totals.sql + QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ACTIVITES.Enr IN (") +
        marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY ACTIVITES.Enr") +
        (perParticipant ? QStringLiteral(", ACTIVITES_participants.PARTICIPANT_ligne") : QString());
    QVariantList all = totals.binds;
    all << binds;
    const QString organisation = rules::getLicenceSetting(conn, QStringLiteral("LICENCE_nom"));
    data::Query q = conn.query(sql, all);
    while (q.next()) {
        QVariantList record;
        for (int i = 0; i < int(fields.size()); ++i) {
            if (i == int(std::size(kHead)))
                record << organisation;
            record << textOf(q, i, fields[i].kind);
        }
        for (int a = 0; a < 5; ++a) record << textOf(q, int(fields.size()) + a, amounts[a]);
        data.records.push_back(std::move(record));
    }
    return data;
}

}  // namespace qm::activity::framework
