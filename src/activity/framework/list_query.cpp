#include "activity/framework/list_query.h"

#include "data/dialect.h"
#include "data/field_io.h"
#include "rules/balances.h"

namespace qm::activity::framework {

namespace {

struct Column {
    const char* caption;
    const char* expression;
    char type;
};

// The member's columns every activity list has, after its name.
const Column kMemberColumns[] = {
    {"Photo OD", "OD_photo", 'A'},
    {"Référence interne", "OD_reference_interne", 'A'},
    {"Statut", "OD_flag", 'N'},
    {"Annotation", "OD_note", 'A'},
    {"Suspension", "OD_activite_exclus", 'N'},
    {"Date suspension", "OD_activite_exclus_date", 'D'},
    {"Motif suspension", "OD_activite_exclus_motif", 'A'},
    {"Date entrée CE", "OD_date_entree", 'D'},
    {"Date entrée Société", "OD_date_entree_societe", 'D'},
    {"Date Retraite", "OD_date_retraite", 'D'},
    {"Date Sortie", "OD_sortie_date", 'D'},
    {"Motif Sortie", "OD_sortie_motif", 'A'},
    {"Date Décès", "OD_date_deces", 'D'},
    {"OD_agence2", "OD_agence", 'A'},
    {"OD_secteur2", "OD_secteur", 'A'},
    {"OD_service2", "OD_service", 'A'},
    {"OD_etage2", "OD_etage", 'A'},
    {"OD_categorie2", "OD_categorie", 'A'},
    {"OD_type_contrat2", "OD_type_contrat", 'A'},
    {"Tél. Bureau", "OD_contact_bureau", 'A'},
    {"Tél. Domicile", "OD_contact_telephone", 'A'},
    {"Tél. Portable", "OD_contact_portable", 'A'},
    {"E-mail", "OD_contact_email", 'A'},
    {"Télécopie", "OD_contact_fax", 'A'},
    {"Adresse", "OD_residence_adresse", 'A'},
    {"Code postal", "OD_residence_code_postal", 'A'},
    {"Commune", "OD_residence_commune", 'A'},
    {"Situation Famille", "OD_situation_famille", 'A'},
    {"Nationalité", "OD_nationalite", 'A'},
    {"Banque", "OD_rib_ets", 'A'},
    {"Guichet", "OD_rib_guichet", 'A'},
    {"N° Compte", "OD_rib_compte", 'A'},
    {"Nom du Bénéficiaire", "OD_rib_beneficiaire", 'A'},
    {"Nom de l'Organisme", "OD_rib_organisme", 'A'},
    {"Lieu", "OD_rib_lieu", 'A'},
};

// The registration's own columns every activity list has.
const Column kRegistrationColumns[] = {
    {"Agence à l'inscription", "ACTIVITES.ACTIVITE_agence", 'A'},
    {"Analytique", "ACTIVITES.ACTIVITE_analytique", 'A'},
    {"Année", "ACTIVITES.ACTIVITE_annee", 'N'},
    {"Date Facture", "ACTIVITES.ACCORD_date", 'D'},
    {"Adultes", "ACTIVITES.NOMBRE_adultes", 'N'},
    {"Enfants", "ACTIVITES.NOMBRE_enfants", 'N'},
    {"Invités", "ACTIVITES.NOMBRE_invites", 'N'},
    {"Accompagnateurs", "ACTIVITES.NOMBRE_accompagnateurs", 'N'},
};

const QHash<QString, QString>& defaultCaptions() {
    static const QHash<QString, QString> d{
        {QStringLiteral("OD_matricule2"), QString::fromUtf8("Réf. Adhérent")},
        {QStringLiteral("OD_agence2"), QStringLiteral("Agence")},
        {QStringLiteral("OD_secteur2"), QStringLiteral("Secteur")},
        {QStringLiteral("OD_service2"), QStringLiteral("Service")},
        {QStringLiteral("OD_etage2"), QStringLiteral("Etage")},
        {QStringLiteral("OD_categorie2"), QString::fromUtf8("Catégorie")},
        {QStringLiteral("OD_type_contrat2"), QStringLiteral("Type de contrat")},
    };
    return d;
}

QString captionOf(const char* caption, const MemberCaptions& captions) {
    const QString c = QString::fromUtf8(caption);
    if (!defaultCaptions().contains(c))
        return c;
    const QString renamed = captions.value(c);
    return renamed.isEmpty() ? defaultCaptions().value(c) : renamed;
}

// A participant aggregate of the listed registration.
QString participantAggregate(const QString& aggregate, const QString& type) {
    QString sql = QStringLiteral(
                      "(SELECT %1 FROM ACTIVITES_participants P WHERE P.PARTICIPANT_id = "
                      "ACTIVITES.Enr")
                      .arg(aggregate);
    if (!type.isEmpty())
        sql += QStringLiteral(" AND P.PARTICIPANT_type = ") + data::Dialect::literal(type);
    return sql + QLatin1Char(')');
}

}  // namespace

QString registrationJoins(const SheetDescriptor& sheet) {
    QString from = QStringLiteral("ACTIVITES LEFT JOIN %1 ON ACTIVITES.%2 = %1.Enr")
                       .arg(sheet.product.table, sheet.product.column);
    if (sheet.hasFormula)
        from = QStringLiteral("(%1) LEFT JOIN %2 ON ACTIVITES.%3 = %2.Enr")
                   .arg(from, sheet.formula.table, sheet.formula.column);
    from = QStringLiteral("(%1) LEFT JOIN OD ON ACTIVITES.ACTIVITE_matricule = OD.OD_matricule")
               .arg(from);
    if (!sheet.extraJoins.isEmpty())
        from = QStringLiteral("(%1) %2").arg(from, sheet.extraJoins);
    return from;
}

ui::GridLoadRequest buildRegistrationList(const data::Dialect& d, const SheetDescriptor& sheet,
                                          const RegistrationListFilters& f,
                                          const QSet<QString>& hidden,
                                          const MemberCaptions& captions) {
    ui::GridLoadRequest request;
    QList<ui::ColumnEntry>& cols = request.columns;
    auto add = [&](const QString& caption, const QString& expression, QChar type,
                   bool always = false) {
        const QString e = !always && hidden.contains(caption) ? QString() : expression;
        cols.append(ui::ColumnEntry(caption, e, type, e));
    };
    add(QStringLiteral("Justificatif"), QStringLiteral("ACTIVITES.PIECE"), u'A');
    add(QStringLiteral("Date"), QStringLiteral("ACTIVITES.ACTIVITE_inscription"), u'D');
    add(QStringLiteral("Mois"), d.monthKey(QStringLiteral("ACTIVITES.ACTIVITE_inscription")), u'A');
    add(QStringLiteral("M./Mme/Melle"), data::getDisplayExpression(d, QStringLiteral("OD_genre")),
        u'A');
    add(QString::fromUtf8("Adhérent"),
        d.concat({QStringLiteral("OD.OD_nom"), data::Dialect::literal(QStringLiteral(" ")),
                  QStringLiteral("OD.OD_prenoms")}),
        u'A', true);
    add(captionOf("OD_matricule2", captions), QStringLiteral("ACTIVITES.ACTIVITE_matricule"), u'A');
    for (const Column& c : kMemberColumns)
        add(captionOf(c.caption, captions), QStringLiteral("OD.") + QLatin1String(c.expression),
            QChar(c.type));
    add(QStringLiteral("Etat"), data::getDisplayExpression(d, QStringLiteral("ACCORD_etat")), u'A');
    for (const ListColumnSpec& c : sheet.listColumns) add(c.caption, c.expression, c.type);
    add(QStringLiteral("Note"),
        participantAggregate(QStringLiteral("MIN(P.PARTICIPANT_observation)"), {}), u'A');
    for (const Column& c : kRegistrationColumns)
        add(QString::fromUtf8(c.caption), QLatin1String(c.expression), QChar(c.type));
    add(QStringLiteral("Billets Adultes"),
        participantAggregate(QStringLiteral("SUM(P.PARTICIPANT_nombre)"), QStringLiteral("O")),
        u'N');
    add(QStringLiteral("Billets Enfants"),
        participantAggregate(QStringLiteral("SUM(P.PARTICIPANT_nombre)"), QStringLiteral("E")),
        u'N');
    add(QStringLiteral("Billets"),
        participantAggregate(QStringLiteral("SUM(P.PARTICIPANT_nombre)"), {}), u'N');

    // The totals and the balance are always selected.
    const rules::SqlFragment totals = rules::registrationTotals(d, false, false);
    add(QString::fromUtf8("Coût adhérent"), QStringLiteral("ACTIVITES.TOTAL_famille"), u'N', true);
    add(QStringLiteral("Participation"), data::getDisplayExpression(d, QStringLiteral("TOTAL_ce")),
        u'N', true);
    add(QString::fromUtf8("Coût total"), QStringLiteral("ACTIVITES.TOTAL_total"), u'N', true);
    // The balance reads the payment lines: the same expression as the totals' REGLEMENT_reste.
    const QString paid = QStringLiteral(
        "(SELECT SUM(R.REGLEMENT_montant) FROM ACTIVITES_reglements R WHERE R.REGLEMENT_id = "
        "ACTIVITES.Enr)");
    add(QStringLiteral("Solde"), QStringLiteral("ACTIVITES.TOTAL_famille - ") + d.nullToZero(paid),
        u'N', true);
    Q_UNUSED(totals);

    request.from = registrationJoins(sheet);
    request.keyField = QStringLiteral("ACTIVITES.Enr");

    QStringList where;
    QVariantList binds;
    where << d.equalsNoCase(QStringLiteral("ACTIVITES.ACTIVITE_table"));
    binds << sheet.code;
    // An empty bound of the period is no bound.
    if (f.periodStart.isValid()) {
        where << QStringLiteral("ACTIVITES.ACTIVITE_date_debut >= ?");
        binds << f.periodStart;
    }
    if (f.periodEnd.isValid()) {
        where << QStringLiteral("ACTIVITES.ACTIVITE_date_debut <= ?");
        binds << f.periodEnd;
    }
    const rules::SqlFragment period = ui::registrationPeriodCondition(
        QStringLiteral("ACTIVITES.ACTIVITE_inscription"), f.registrations, f.reference);
    if (!period.isEmpty()) {
        where << period.sql;
        binds << period.binds;
    }
    switch (f.state) {
        case RegistrationListFilters::State::InProgress:
            where << QStringLiteral("(ACTIVITES.ACCORD_etat = 0 OR ACTIVITES.ACCORD_etat IS NULL)");
            break;
        case RegistrationListFilters::State::Accepted:
            where << QStringLiteral("ACTIVITES.ACCORD_etat = 1");
            break;
        case RegistrationListFilters::State::Refused:
            where << QStringLiteral("ACTIVITES.ACCORD_etat = 2");
            break;
        case RegistrationListFilters::State::All:
            break;
    }
    if (f.unpaid) {
        const rules::SqlFragment unpaid = rules::familyBalanceFilter(d, false, false);
        where << QLatin1Char('(') + unpaid.sql + QLatin1Char(')');
        binds << unpaid.binds;
    }
    switch (f.invoiceYear) {
        case RegistrationListFilters::InvoiceYear::Previous:
            if (f.periodStart.isValid()) {
                where << QStringLiteral("ACTIVITES.ACCORD_date < ?");
                binds << f.periodStart;
            }
            break;
        case RegistrationListFilters::InvoiceYear::Current:
            if (f.periodStart.isValid()) {
                where << QStringLiteral("ACTIVITES.ACCORD_date >= ?");
                binds << f.periodStart;
            }
            if (f.periodEnd.isValid()) {
                where << QStringLiteral("ACTIVITES.ACCORD_date <= ?");
                binds << f.periodEnd;
            }
            break;
        case RegistrationListFilters::InvoiceYear::Next:
            if (f.periodEnd.isValid()) {
                where << QStringLiteral("ACTIVITES.ACCORD_date > ?");
                binds << f.periodEnd;
            }
            break;
        case RegistrationListFilters::InvoiceYear::All:
            break;
    }
    request.where = {where.join(QStringLiteral(" AND ")), binds};
    return request;
}

}  // namespace qm::activity::framework
