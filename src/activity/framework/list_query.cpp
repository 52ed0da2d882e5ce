#include "activity/framework/list_query.h"

#include "core/text.h"
#include "data/connection.h"
#include "data/dialect.h"
#include "data/field_io.h"
#include "data/query.h"
#include "rules/balances.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"

namespace qm::activity::framework {

namespace {

const QString& kColumnsMenu() {
    static const QString key = QStringLiteral("Colonnes");
    return key;
}

struct Column {
    const char* caption;
    const char* expression;
    char type;
    const char* group;
    bool separatorAfter;
    ListFormat format;
};

constexpr auto T = ListFormat::Text;
constexpr auto D = ListFormat::Date;

// The member's columns every grouped activity list has, after its name and reference.
const Column kMemberColumns[] = {
    {"Photo OD", "OD_photo", 'A', "ColonnesODInfo", false, T},
    {"Référence interne", "OD_reference_interne", 'A', "ColonnesODInfo", false, T},
    {"Statut", "OD_flag", 'A', "ColonnesODInfo", false, T},
    {"Annotation", "OD_note", 'A', "ColonnesODInfo", false, T},
    {"Suspension", "OD_activite_exclus", 'A', "ColonnesODDate", false, T},
    {"Date suspension", "OD_activite_exclus_date", 'D', "ColonnesODDate", false, D},
    {"Motif suspension", "OD_activite_exclus_motif", 'A', "ColonnesODDate", true, T},
    {"Date entrée CE", "OD_date_entree", 'D', "ColonnesODDate", false, D},
    {"Date entrée Société", "OD_date_entree_societe", 'D', "ColonnesODDate", true, D},
    {"Date Retraite", "OD_date_retraite", 'D', "ColonnesODDate", true, D},
    {"Date Sortie", "OD_sortie_date", 'D', "ColonnesODDate", false, D},
    {"Motif Sortie", "OD_sortie_motif", 'A', "ColonnesODDate", true, T},
    {"Date Décès", "OD_date_deces", 'D', "ColonnesODDate", false, D},
    {"OD_agence2", "OD_agence", 'A', "ColonnesODClassement", false, T},
    {"OD_secteur2", "OD_secteur", 'A', "ColonnesODClassement", false, T},
    {"OD_service2", "OD_service", 'A', "ColonnesODClassement", false, T},
    {"OD_etage2", "OD_etage", 'A', "ColonnesODClassement", false, T},
    {"OD_categorie2", "OD_categorie", 'A', "ColonnesODClassement", false, T},
    {"OD_type_contrat2", "OD_type_contrat", 'A', "ColonnesODClassement", false, T},
    {"Tél. Bureau", "OD_contact_bureau", 'A', "ColonnesODContact", false, T},
    {"Tél. Domicile", "OD_contact_telephone", 'A', "ColonnesODContact", false, T},
    {"Tél. Portable", "OD_contact_portable", 'A', "ColonnesODContact", true, T},
    {"E-mail", "OD_contact_email", 'A', "ColonnesODContact", false, T},
    {"Télécopie", "OD_contact_fax", 'A', "ColonnesODContact", false, T},
    {"Adresse", "OD_residence_adresse", 'A', "ColonnesODRésidence", false, T},
    {"Code postal", "OD_residence_code_postal", 'A', "ColonnesODRésidence", false, T},
    {"Commune", "OD_residence_commune", 'A', "ColonnesODRésidence", true, T},
    {"Situation Famille", "OD_situation_famille", 'A', "ColonnesODEtatCivil", false, T},
    {"Nationalité", "OD_nationalite", 'A', "ColonnesODEtatCivil", false, T},
    {"Banque", "OD_rib_ets", 'A', "ColonnesODBanque", false, T},
    {"Guichet", "OD_rib_guichet", 'A', "ColonnesODBanque", false, T},
    {"N° Compte", "OD_rib_compte", 'A', "ColonnesODBanque", false, T},
    {"Nom du Bénéficiaire", "OD_rib_beneficiaire", 'A', "ColonnesODBanque", false, T},
    {"Nom de l'Organisme", "OD_rib_organisme", 'A', "ColonnesODBanque", false, T},
    {"Lieu", "OD_rib_lieu", 'A', "ColonnesODBanque", false, T},
};

constexpr auto C = ListFormat::Count;

// The registration's own columns every grouped activity list has.
const Column kRegistrationColumns[] = {
    {"Agence à l'inscription", "ACTIVITES.ACTIVITE_agence", 'A', "ColonnesActivité", false, T},
    {"Analytique", "ACTIVITES.ACTIVITE_analytique", 'A', "ColonnesActivité", false, T},
    {"Année", "ACTIVITES.ACTIVITE_annee", 'N', "ColonnesParamétrage", false, T},
    {"Date Facture", "ACTIVITES.ACCORD_date", 'D', "ColonnesCompta", false, D},
    {"Adultes", "ACTIVITES.NOMBRE_adultes", 'N', "ColonnesCoût", false, C},
    {"Enfants", "ACTIVITES.NOMBRE_enfants", 'N', "ColonnesCoût", false, C},
    {"Invités", "ACTIVITES.NOMBRE_invites", 'N', "ColonnesCoût", false, C},
    {"Accompagnateurs", "ACTIVITES.NOMBRE_accompagnateurs", 'N', "ColonnesCoût", true, C},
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

QString captionOf(const QString& c, const MemberCaptions& captions) {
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

// The registration's participants, first names first, joined in line order: one list row per
// registration, whatever the number of persons.
QString participantNames(const data::Dialect& d) {
    const QString name = d.concat({QStringLiteral("P.PARTICIPANT_prenoms"),
                                   data::Dialect::literal(QStringLiteral(" ")),
                                   QStringLiteral("P.PARTICIPANT_nom")});
    const QString where =
        QStringLiteral("FROM ACTIVITES_participants P WHERE P.PARTICIPANT_id = ACTIVITES.Enr");
    if (d.engine() == data::Engine::PostgreSQL)
        return QStringLiteral(
                   "(SELECT string_agg(%1, ', ' ORDER BY P.PARTICIPANT_ligne, P.Enr) %2)")
            .arg(name, where);
    return QStringLiteral(
               "(SELECT group_concat(N, ', ') FROM (SELECT %1 AS N %2 ORDER BY "
               "P.PARTICIPANT_ligne, P.Enr))")
        .arg(name, where);
}

std::optional<ui::ListColumn> displayOf(ListFormat format, const QString& caption) {
    switch (format) {
        case ListFormat::Date:
            return ui::ListColumn::date(caption);
        case ListFormat::Count:
            return ui::ListColumn::integer(caption);
        case ListFormat::Amount:
            return ui::ListColumn::money(caption);
        case ListFormat::Month:
        case ListFormat::Text:
            break;
    }
    // Texts read as the catalogue or the type letter says.
    return std::nullopt;
}

}  // namespace

MemberCaptions readMemberCaptions(data::Connection& conn) {
    MemberCaptions captions;
    for (auto it = defaultCaptions().cbegin(); it != defaultCaptions().cend(); ++it)
        captions.insert(it.key(), data::readSettingColumn(conn, QStringLiteral("OPTIONS"), it.key(),
                                                          it.value()));
    return captions;
}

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

QList<ListColumnDef> registrationListColumns(const data::Dialect& d, const SheetDescriptor& sheet,
                                             const MemberCaptions& captions, bool detail) {
    QList<ListColumnDef> cols;
    auto add = [&](const QString& caption, const QString& expression, QChar type,
                   const QString& group, bool separator = false, ListFormat format = T) {
        ListColumnDef c;
        c.entry = ui::ColumnEntry(caption, expression, type, expression);
        c.entry.display = displayOf(format, caption);
        c.group = group;
        c.separatorAfter = separator;
        cols.append(c);
    };
    const QString activity = QString::fromUtf8("ColonnesActivité");
    const QString memberName =
        d.concat({QStringLiteral("OD.OD_nom"), data::Dialect::literal(QStringLiteral(" ")),
                  QStringLiteral("OD.OD_prenoms")});
    auto addSpec = [&](const ListColumnSpec& c, const QString& group) {
        QString e = c.expression;
        QString g = group;
        switch (c.value) {
            case ListValue::RegistrationMonth:
                e = d.monthKey(QStringLiteral("ACTIVITES.ACTIVITE_inscription"));
                break;
            case ListValue::MemberName:
                e = memberName;
                g.clear();
                break;
            case ListValue::MemberReference:
                e = QStringLiteral("ACTIVITES.ACTIVITE_matricule");
                break;
            case ListValue::Participants:
                e = participantNames(d);
                break;
            case ListValue::One:
                e = QStringLiteral("1");
                break;
            case ListValue::Expression:
                break;
        }
        const bool fromDetail = !c.withoutDetail.isEmpty();
        add(c.value == ListValue::MemberReference
                ? captionOf(QStringLiteral("OD_matricule2"), captions)
                : c.caption,
            fromDetail && !detail ? c.withoutDetail : e, c.type, g, c.separatorAfter, c.format);
        // A cell filter compares the detail's own value, toggle or not.
        if (fromDetail)
            cols.last().entry.filter = e;
    };

    if (sheet.ownListColumns) {
        for (const ListColumnSpec& c : sheet.listColumns) addSpec(c, kColumnsMenu());
    } else {
        add(QStringLiteral("Justificatif"), QStringLiteral("ACTIVITES.PIECE"), u'A',
            QStringLiteral("ColonnesCompta"));
        add(QStringLiteral("Date"), QStringLiteral("ACTIVITES.ACTIVITE_inscription"), u'D',
            activity, false, D);
        add(QStringLiteral("Mois"), d.monthKey(QStringLiteral("ACTIVITES.ACTIVITE_inscription")),
            u'A', activity, false, ListFormat::Month);
        add(QStringLiteral("M./Mme/Melle"),
            data::getDisplayExpression(d, QStringLiteral("OD_genre")), u'A',
            QStringLiteral("ColonnesODInfo"));
        add(QString::fromUtf8("Adhérent"), memberName, u'A', QString());
        add(captionOf(QStringLiteral("OD_matricule2"), captions),
            QStringLiteral("ACTIVITES.ACTIVITE_matricule"), u'A', QStringLiteral("ColonnesODInfo"),
            true);
        for (const Column& c : kMemberColumns)
            add(captionOf(QString::fromUtf8(c.caption), captions),
                QStringLiteral("OD.") + QLatin1String(c.expression), QChar(c.type),
                QString::fromUtf8(c.group), c.separatorAfter, c.format);
        add(QStringLiteral("Etat"), data::getDisplayExpression(d, QStringLiteral("ACCORD_etat")),
            u'A', activity, true);
        for (const ListColumnSpec& c : sheet.listColumns) addSpec(c, c.group);
        add(QStringLiteral("Note"),
            participantAggregate(QStringLiteral("MIN(P.PARTICIPANT_observation)"), {}), u'A',
            activity, true);
        for (const Column& c : kRegistrationColumns)
            add(QString::fromUtf8(c.caption), QLatin1String(c.expression), QChar(c.type),
                QString::fromUtf8(c.group), c.separatorAfter, c.format);
        const QString cost = QString::fromUtf8("ColonnesCoût");
        add(QStringLiteral("Billets Adultes"),
            participantAggregate(QStringLiteral("SUM(P.PARTICIPANT_nombre)"), QStringLiteral("O")),
            u'N', cost, false, C);
        add(QStringLiteral("Billets Enfants"),
            participantAggregate(QStringLiteral("SUM(P.PARTICIPANT_nombre)"), QStringLiteral("E")),
            u'N', cost, false, C);
        add(QStringLiteral("Billets"),
            participantAggregate(QStringLiteral("SUM(P.PARTICIPANT_nombre)"), {}), u'N', cost, true,
            C);
    }

    // The totals and the balance: always selected, hidden only by the chooser.
    const QString totals =
        sheet.ownListColumns ? kColumnsMenu() : QString::fromUtf8("ColonnesCoût");
    add(QString::fromUtf8("Coût adhérent"), QStringLiteral("ACTIVITES.TOTAL_famille"), u'N', totals,
        false, ListFormat::Amount);
    add(QStringLiteral("Participation"), data::getDisplayExpression(d, QStringLiteral("TOTAL_ce")),
        u'N', totals, false, ListFormat::Amount);
    add(QString::fromUtf8("Coût total"), QStringLiteral("ACTIVITES.TOTAL_total"), u'N', totals,
        false, ListFormat::Amount);
    // The balance reads every payment line of the registration.
    const QString paid = QStringLiteral(
        "(SELECT SUM(R.REGLEMENT_montant) FROM ACTIVITES_reglements R WHERE R.REGLEMENT_id = "
        "ACTIVITES.Enr)");
    add(QStringLiteral("Solde"), QStringLiteral("ACTIVITES.TOTAL_famille - ") + d.nullToZero(paid),
        u'N', totals, false, ListFormat::Amount);
    return cols;
}

QList<ChooserGroup> listChooserGroups(const SheetDescriptor& sheet) {
    if (sheet.ownListColumns)
        return {};
    const QString od = QStringLiteral("ColonnesOD");
    return {
        {od, QStringLiteral(" Ouvrant-Droits "), QString()},
        {QStringLiteral("ColonnesODInfo"), QStringLiteral(" Info"), od},
        {QStringLiteral("ColonnesODDate"), QStringLiteral(" Dates "), od},
        {QStringLiteral("ColonnesODClassement"), QStringLiteral(" Classements "), od},
        {QStringLiteral("ColonnesODContact"), QStringLiteral(" Contacts "), od},
        {QString::fromUtf8("ColonnesODRésidence"), QString::fromUtf8(" Résidence "), od},
        {QStringLiteral("ColonnesODEtatCivil"), QStringLiteral(" Etat Civil "), od},
        {QStringLiteral("ColonnesODBanque"), QStringLiteral(" Banque "), od},
        {QString::fromUtf8("ColonnesCoût"), QStringLiteral(" Nombres et Montants "), QString()},
        {QString::fromUtf8("ColonnesActivité"), QLatin1Char(' ') + sheet.caption + QLatin1Char(' '),
         QString()},
        {QString::fromUtf8("ColonnesParamétrage"), QString::fromUtf8(" Paramètres "), QString()},
        {QStringLiteral("ColonnesCompta"), QString::fromUtf8(" Comptabilité "), QString()},
    };
}

void buildColumnChooser(ui::Panel& bar, const QList<ListColumnDef>& columns,
                        const QList<ChooserGroup>& groups,
                        const std::function<QString(const QString&)>& storedChoice) {
    using namespace ui::ItemType;
    ui::PanelItem* menu = bar.item(kColumnsMenu());
    if (!menu)
        menu = bar.add(DropDownMenu, kColumnsMenu(), QStringLiteral(" Colonnes "));
    menu->clearSubItems();
    menu->addSubItem(MenuTick, QStringLiteral("ne_pas_actualiser"),
                     QStringLiteral("Ne pas actualiser"))
        ->setTooltip(
            QString::fromUtf8("En décochant, l'actualisation de la liste est instantanée à chaque "
                              "sélection/désélection de colonne"));
    menu->addSubItem(Separator);
    QHash<QString, ui::PanelItem*> parents{{kColumnsMenu(), menu}};
    for (const ChooserGroup& g : groups) {
        ui::PanelItem* parent = parents.value(g.parent.isEmpty() ? kColumnsMenu() : g.parent);
        if (parent)
            parents.insert(g.key, parent->addSubItem(DropDownMenu, g.key, g.caption));
    }
    for (const ListColumnDef& c : columns) {
        if (c.group.isEmpty())
            continue;
        ui::PanelItem* parent = parents.value(c.group, menu);
        const QString caption = c.entry.caption;
        ui::PanelItem* entry = parent->addSubItem(
            MenuTick, caption, QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        entry->setChecked(storedChoice && core::leadingNumber(storedChoice(caption)) != 0);
        if (c.separatorAfter)
            parent->addSubItem(Separator);
    }
}

QSet<QString> uncheckedColumns(const ui::Panel& bar, const QList<ListColumnDef>& columns) {
    QSet<QString> hidden;
    for (const ListColumnDef& c : columns) {
        if (c.group.isEmpty())
            continue;
        const ui::PanelItem* entry = bar.item(c.entry.caption);
        if (!entry || !entry->isChecked())
            hidden.insert(c.entry.caption);
    }
    return hidden;
}

ui::GridLoadRequest buildRegistrationList(const data::Dialect& d, const SheetDescriptor& sheet,
                                          const RegistrationListFilters& f,
                                          const QSet<QString>& hidden,
                                          const MemberCaptions& captions) {
    ui::GridLoadRequest request;
    const QList<ListColumnDef> table = registrationListColumns(d, sheet, captions, f.detail);
    const int totalsFrom = int(table.size()) - 4;
    for (int i = 0; i < table.size(); ++i) {
        ui::ColumnEntry e = table[i].entry;
        // A hidden column stays in the grid, selected as Null; the name and the totals never are.
        if (i < totalsFrom && !table[i].group.isEmpty() && hidden.contains(e.caption))
            e.expression.clear(), e.filter.clear();
        request.columns.append(e);
    }
    request.from = registrationJoins(sheet);
    if (f.detail && !sheet.listDetail.join.isEmpty())
        request.from = QStringLiteral("(%1) %2").arg(request.from, sheet.listDetail.join);
    request.keyField = QStringLiteral("ACTIVITES.Enr");
    request.filter = f.cell;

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

QString ParticipantsList::title() const {
    return product + QLatin1Char('\n') + date.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" - ") + label;
}

ParticipantsList buildParticipantsList(data::Connection& conn, const SheetDescriptor& sheet,
                                       qint64 formulaKey) {
    ParticipantsList list;
    if (!sheet.hasFormula || formulaKey == 0)
        return list;
    const data::Dialect& d = conn.dialect();
    const QString formula = sheet.formula.table;
    const QString product = sheet.product.table;
    const QString date = sheet.statement.headlineDate.isEmpty() ? QStringLiteral("NULL")
                                                                : sheet.statement.headlineDate;
    // The formula's own row names its product, as the sheet chose it.
    const QString parent = sheet.formula.parentColumn.isEmpty()
                               ? QStringLiteral("ACTIVITES.") + sheet.product.column
                               : formula + QLatin1Char('.') + sheet.formula.parentColumn;
    const QString sql =
        QStringLiteral(
            "SELECT %1.%2, %3.%4, %5, ACTIVITES.ACCORD_etat, ACTIVITES.ANNULATION_date, "
            "ACTIVITES.ACTIVITE_inscription, %6, P.PARTICIPANT_nom, P.PARTICIPANT_prenoms, "
            "ACTIVITES.ACTIVITE_matricule "
            "FROM ((ACTIVITES LEFT JOIN ACTIVITES_participants P ON P.PARTICIPANT_id = "
            "ACTIVITES.Enr) LEFT JOIN %3 ON ACTIVITES.%7 = %3.Enr) LEFT JOIN %1 ON %8 = %1.Enr "
            "WHERE %9 AND ACTIVITES.%7 = ? "
            "ORDER BY CASE WHEN ACTIVITES.ANNULATION_date IS NULL THEN 0 ELSE 1 END, "
            "ACTIVITES.ANNULATION_date, ACTIVITES.ACCORD_etat DESC, ACTIVITES.Enr, "
            "ACTIVITES.ACTIVITE_inscription, ACTIVITES.ACTIVITE_matricule, P.Enr")
            .arg(product, sheet.product.labelColumn, formula, sheet.formula.labelColumn, date,
                 data::getDisplayExpression(d, QStringLiteral("PARTICIPANT_genre")),
                 sheet.formula.column, parent,
                 d.equalsNoCase(QStringLiteral("ACTIVITES.ACTIVITE_table")));
    data::Query q = conn.query(sql, {sheet.code, formulaKey});

    enum class Mark { None, Waiting, Withdrawn };
    Mark mark = Mark::None;
    auto subtotal = [&](ParticipantsListGroup& g) {
        const qsizetype n = g.lines.size();
        const QString plural = n > 1 ? QStringLiteral("s") : QString();
        switch (mark) {
            case Mark::Waiting:
                g.subtotal = QStringLiteral("%1 En attente").arg(n);
                break;
            case Mark::Withdrawn:
                g.subtotal = QString::fromUtf8("%1 Désistement").arg(n) + plural;
                break;
            case Mark::None:
                g.subtotal = QStringLiteral("%1 Participant").arg(n) + plural;
                break;
        }
    };
    QString previousMember;
    while (q.next()) {
        if (!list.found) {
            list.found = true;
            list.product = q.value(0).toString();
            list.label = q.value(1).toString();
            list.date = data::dateFromStorage(q.value(2));
            list.groups.append(ParticipantsListGroup{});
        }
        const int state = q.value(3).toInt();
        // A refused registration takes no place in the list.
        if (state == 2)
            continue;
        const bool cancelled = data::dateFromStorage(q.value(4)).isValid();
        auto open = [&](Mark m, const QString& heading) {
            subtotal(list.groups.last());
            mark = m;
            ParticipantsListGroup g;
            g.heading = heading;
            list.groups.append(g);
        };
        if (state == 0 && mark != Mark::Waiting)
            open(Mark::Waiting, QStringLiteral("En attente"));
        else if (cancelled && mark != Mark::Withdrawn)
            open(Mark::Withdrawn, QString::fromUtf8("Désistement"));
        ParticipantsListGroup& g = list.groups.last();
        ParticipantsListLine line;
        line.number = int(g.lines.size()) + 1;
        line.member = q.value(9).toString();
        line.blankBefore = g.lines.isEmpty() || line.member != previousMember;
        previousMember = line.member;
        line.registered = data::dateFromStorage(q.value(5));
        line.name = (q.value(6).toString() + QLatin1Char(' ') + q.value(7).toString() +
                     QLatin1Char(' ') + q.value(8).toString())
                        .trimmed();
        g.lines.append(line);
    }
    if (list.found)
        subtotal(list.groups.last());
    return list;
}

}  // namespace qm::activity::framework
