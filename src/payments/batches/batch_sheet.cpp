#include "payments/batches/batch_sheet.h"

#include "accounting/pickers.h"
#include "core/services/clock.h"
#include "data/dialect.h"
#include "data/field_io.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/balances.h"

namespace qm::payments {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A select item of the wording and account helpers ends in its alias: the column selects, and
// its filter compares, the expression alone.
QString withoutAlias(const QString& item) {
    const int at = item.lastIndexOf(QStringLiteral(" AS "));
    return at > 0 ? item.left(at) : item;
}

const QHash<QString, QString>& defaultCaptions() {
    static const QHash<QString, QString> d{
        {QStringLiteral("OD_matricule2"), u("Réf. Adhérent")},
        {QStringLiteral("OD_agence2"), QStringLiteral("Agence")},
        {QStringLiteral("OD_secteur2"), QStringLiteral("Secteur")},
        {QStringLiteral("OD_service2"), QStringLiteral("Service")},
        {QStringLiteral("OD_etage2"), QStringLiteral("Etage")},
        {QStringLiteral("OD_categorie2"), u("Catégorie")},
        {QStringLiteral("OD_type_contrat2"), QStringLiteral("Type de contrat")},
    };
    return d;
}

// The paid part of a registration: every payment line.
const QString kPaid = QStringLiteral(
    "(SELECT SUM(R.REGLEMENT_montant) FROM ACTIVITES_reglements R WHERE R.REGLEMENT_id = "
    "ACTIVITES.Enr)");

enum class Format { Text, Date, Month, YesNo, Count, Amount, Percent };

}  // namespace

const BatchSheetDef& batchSheetDef(BatchSheetKind kind) {
    static const BatchSheetDef transfers{BatchSheetKind::Transfers,
                                         QStringLiteral("frmVirements2"),
                                         QStringLiteral("Virements"),
                                         103,
                                         QStringLiteral("Virements2"),
                                         QStringLiteral("Virements"),
                                         QStringLiteral("EtatVirements"),
                                         QStringLiteral("Virements"),
                                         u(" Détail du virement"),
                                         QStringLiteral("Solde"),
                                         0};
    static const BatchSheetDef debits{BatchSheetKind::DirectDebits,
                                      u("frmPrélèvements2"),
                                      u("Prélèvements"),
                                      102,
                                      u("Prélèvements2"),
                                      u(" Prélèvements"),
                                      u("EtatPrélèvements"),
                                      u("Prélèvements"),
                                      u(" Détail du prélèvement"),
                                      u("Prélèvement"),
                                      4};
    return kind == BatchSheetKind::Transfers ? transfers : debits;
}

int batchStateValue(BatchSheetKind kind) {
    return kind == BatchSheetKind::Transfers ? 1 : 7;
}

QList<BatchModule> batchModules(BatchSheetKind kind, bool loaded) {
    QList<BatchModule> m;
    for (const rules::ActivityDescriptor& a : rules::activities()) {
        const rules::BatchModuleItem& item =
            kind == BatchSheetKind::Transfers ? a.batches.transfers : a.batches.directDebits;
        if (!item.listed())
            continue;
        BatchModule b{a.code, item.caption, item.ticked};
        b.read = item.read;
        if (loaded) {
            b.ticked = b.ticked || item.tickedOnceLoaded;
            b.shown = !item.hiddenOnceLoaded;
        }
        m << b;
    }
    return m;
}

const QList<BatchColumnGroup>& batchColumnGroups() {
    static const QList<BatchColumnGroup> g{
        {QStringLiteral("ColonnesODInfo"), QStringLiteral(" Info"), true},
        {QStringLiteral("ColonnesODDate"), QStringLiteral(" Dates "), true},
        {QStringLiteral("ColonnesODClassement"), QStringLiteral(" Classements "), true},
        {QStringLiteral("ColonnesODContact"), QStringLiteral(" Contacts "), true},
        {u("ColonnesODRésidence"), u(" Résidence "), true},
        {QStringLiteral("ColonnesODEtatCivil"), QStringLiteral(" Etat Civil "), true},
        {QStringLiteral("ColonnesODBanque"), QStringLiteral(" Banque "), true},
        {u("ColonnesCoût"), QStringLiteral(" Nombres et Montants "), false},
        {u("ColonnesActivité"), QStringLiteral(" Prestations"), false},
        {u("ColonnesParamétrage"), u(" Paramètres "), false},
        {QStringLiteral("ColonnesCompta"), u(" Comptabilité "), false},
    };
    return g;
}

QList<BatchColumn> batchColumns(const data::Dialect& d, BatchSheetKind kind,
                                const BatchCaptions& captions) {
    const bool transfers = kind == BatchSheetKind::Transfers;
    QList<BatchColumn> cols;
    auto add = [&](const QString& caption, const QString& expression, QChar type, Format format,
                   const char* group, bool separator = false, bool offered = true) {
        BatchColumn c;
        c.entry = ui::ColumnEntry(caption, expression, type, expression);
        switch (format) {
            case Format::Date:
                c.entry.display = ui::ListColumn::date(caption);
                break;
            case Format::YesNo:
                c.entry.display = ui::ListColumn::boolean(caption);
                break;
            case Format::Count:
                c.entry.display = ui::ListColumn::integer(caption);
                break;
            case Format::Amount:
                c.entry.display = ui::ListColumn::money(caption);
                break;
            case Format::Percent:
                c.entry.display = ui::ListColumn::real(caption, ui::ListTotal::None, 2);
                break;
            case Format::Text:
            case Format::Month:
                c.entry.display = ui::ListColumn::text(caption);
                break;
        }
        c.group = u(group);
        c.separatorAfter = separator;
        c.offered = offered;
        cols.append(c);
    };
    auto renamed = [&](const char* key) {
        const QString k = QString::fromLatin1(key);
        const QString r = captions.value(k);
        return r.isEmpty() ? defaultCaptions().value(k) : r;
    };
    auto od = [](const char* column) { return QStringLiteral("OD.") + QLatin1String(column); };
    auto act = [](const char* column) {
        return QStringLiteral("ACTIVITES.") + QLatin1String(column);
    };
    const QString empty = QStringLiteral("''");

    add(QStringLiteral("Justificatif"), act("PIECE"), u'A', Format::Text, "ColonnesCompta");
    add(QStringLiteral("Date"), act("ACTIVITE_inscription"), u'D', Format::Date,
        "ColonnesActivité");
    add(QStringLiteral("Mois"), d.monthKey(act("ACTIVITE_inscription")), u'A', Format::Month,
        "ColonnesActivité");
    add(QStringLiteral("M./Mme/Melle"), data::getDisplayExpression(d, QStringLiteral("OD_genre")),
        u'A', Format::Text, "ColonnesODInfo");
    add(u("Adhérent"),
        d.concat({od("OD_nom"), data::Dialect::literal(QStringLiteral(" ")), od("OD_prenoms")}),
        u'A', Format::Text, "");
    add(renamed("OD_matricule2"), act("ACTIVITE_matricule"), u'A', Format::Text, "ColonnesODInfo",
        true);
    add(QStringLiteral("Photo OD"), od("OD_photo"), u'A', Format::Text, "ColonnesODInfo");
    add(u("Référence interne"), od("OD_reference_interne"), u'A', Format::Text, "ColonnesODInfo");
    add(QStringLiteral("Statut"), od("OD_flag"), u'A', Format::Text, "ColonnesODInfo");
    add(QStringLiteral("Annotation"), od("OD_note"), u'A', Format::Text, "ColonnesODInfo");
    add(QStringLiteral("Suspension"), od("OD_activite_exclus"), u'A', Format::YesNo,
        "ColonnesODDate");
    add(QStringLiteral("Date suspension"), od("OD_activite_exclus_date"), u'D', Format::Date,
        "ColonnesODDate");
    add(QStringLiteral("Motif suspension"), od("OD_activite_exclus_motif"), u'A', Format::Text,
        "ColonnesODDate", true);
    add(u("Date entrée CE"), od("OD_date_entree"), u'D', Format::Date, "ColonnesODDate");
    add(u("Date entrée Société"), od("OD_date_entree_societe"), u'D', Format::Date,
        "ColonnesODDate", true);
    add(QStringLiteral("Date Retraite"), od("OD_date_retraite"), u'D', Format::Date,
        "ColonnesODDate", true);
    add(QStringLiteral("Date Sortie"), od("OD_sortie_date"), u'D', Format::Date, "ColonnesODDate");
    add(QStringLiteral("Motif Sortie"), od("OD_sortie_motif"), u'A', Format::Text, "ColonnesODDate",
        true);
    add(u("Date Décès"), od("OD_date_deces"), u'D', Format::Date, "ColonnesODDate");
    add(renamed("OD_agence2"), od("OD_agence"), u'A', Format::Text, "ColonnesODClassement");
    add(renamed("OD_secteur2"), od("OD_secteur"), u'A', Format::Text, "ColonnesODClassement");
    add(renamed("OD_service2"), od("OD_service"), u'A', Format::Text, "ColonnesODClassement");
    add(renamed("OD_etage2"), od("OD_etage"), u'A', Format::Text, "ColonnesODClassement");
    add(renamed("OD_categorie2"), od("OD_categorie"), u'A', Format::Text, "ColonnesODClassement");
    add(renamed("OD_type_contrat2"), od("OD_type_contrat"), u'A', Format::Text,
        "ColonnesODClassement");
    add(u("Tél. Bureau"), od("OD_contact_bureau"), u'A', Format::Text, "ColonnesODContact");
    add(u("Tél. Domicile"), od("OD_contact_telephone"), u'A', Format::Text, "ColonnesODContact");
    add(u("Tél. Portable"), od("OD_contact_portable"), u'A', Format::Text, "ColonnesODContact",
        true);
    // Direct debits write to the company address when the member asked for it.
    const QString email =
        transfers ? od("OD_contact_email")
                  : QStringLiteral(
                        "CASE WHEN OD.OD_emailing_societe <> 0 THEN OD.OD_contact_email2 WHEN "
                        "OD.OD_contact_email IS NOT NULL THEN OD.OD_contact_email ELSE "
                        "OD.OD_contact_email2 END");
    add(QStringLiteral("E-mail"), email, u'A', Format::Text, "ColonnesODContact");
    add(u("Télécopie"), od("OD_contact_fax"), u'A', Format::Text, "ColonnesODContact");
    add(QStringLiteral("Adresse"), od("OD_residence_adresse"), u'A', Format::Text,
        "ColonnesODRésidence");
    add(QStringLiteral("Code postal"), od("OD_residence_code_postal"), u'A', Format::Text,
        "ColonnesODRésidence");
    add(QStringLiteral("Commune"), od("OD_residence_commune"), u'A', Format::Text,
        "ColonnesODRésidence", true);
    add(QStringLiteral("Dépt"), QStringLiteral("SUBSTR(OD.OD_residence_code_postal, 1, 2)"), u'A',
        Format::Text, "ColonnesODRésidence");
    add(QStringLiteral("Situation Famille"), od("OD_situation_famille"), u'A', Format::Text,
        "ColonnesODEtatCivil");
    add(u("Nationalité"), od("OD_nationalite"), u'A', Format::Text, "ColonnesODEtatCivil");
    add(QStringLiteral("Banque"), od("OD_rib_ets"), u'A', Format::Text, "ColonnesODBanque");
    add(QStringLiteral("Guichet"), od("OD_rib_guichet"), u'A', Format::Text, "ColonnesODBanque");
    add(u("N° Compte"), od("OD_rib_compte"), u'A', Format::Text, "ColonnesODBanque");
    add(u("Nom du Bénéficiaire"), od("OD_rib_beneficiaire"), u'A', Format::Text,
        "ColonnesODBanque");
    add(QStringLiteral("Nom de l'Organisme"), od("OD_rib_organisme"), u'A', Format::Text,
        "ColonnesODBanque");
    add(QStringLiteral("Lieu"), od("OD_rib_lieu"), u'A', Format::Text, "ColonnesODBanque");
    add(QStringLiteral("Etat"), data::getDisplayExpression(d, QStringLiteral("ACCORD_etat")), u'A',
        Format::Text, "ColonnesCoût");
    add(u("Activité"), withoutAlias(accounting::SqlActivityLabel(d)), u'A', Format::Text,
        "ColonnesParamétrage");
    add(QStringLiteral("Date facturation"), act("ACTIVITE_date_debut"), u'D', Format::Date,
        "ColonnesActivité");
    add(QStringLiteral("Date fin"), act("ACTIVITE_date_fin"), u'D', Format::Date,
        "ColonnesActivité", false, false);
    for (const char* caption : {"Organisme", "Libellé", "au Profit de", "à l'Ordre de"})
        add(u(caption), empty, u'A', Format::Text, "ColonnesActivité", false, false);
    add(QStringLiteral("Commentaire"), act("NOTE"), u'A', Format::Text, "ColonnesActivité", false,
        false);
    add(QStringLiteral("Virement"), act("ACTIVITE_virement"), u'B', Format::YesNo,
        "ColonnesActivité", false, false);
    add(u("N° Pièce"), act("ADULTE_talon1"), u'A', Format::Text, "ColonnesActivité");
    add(u("Année"), act("ACTIVITE_annee"), u'N', Format::Text, "ColonnesParamétrage");
    add(QStringLiteral("Date Facture"), act("ACCORD_date"), u'D', Format::Date, "ColonnesCompta");
    add(QStringLiteral("Compte"), withoutAlias(accounting::SqlActivityAccount(d)), u'A',
        Format::Text, "ColonnesCompta");
    add(u("Intitulé"), withoutAlias(accounting::SqlActivityAccountLabel(d)), u'A', Format::Text,
        "ColonnesCompta");
    // Figures of the activity lists that mean nothing here: offered nowhere, selected as Null.
    add(QStringLiteral("Adultes"), QString(), u'N', Format::Count, "ColonnesCoût", false, false);
    add(QStringLiteral("Enfants"), QString(), u'N', Format::Count, "ColonnesCoût", false, false);
    add(u("Invités"), QString(), u'N', Format::Count, "ColonnesCoût", false, false);
    add(QStringLiteral("Accompagnateurs"), QString(), u'N', Format::Count, "ColonnesCoût", false,
        false);
    add(QStringLiteral("Montant unitaire"), QString(), u'N', Format::Amount, "ColonnesCoût", false,
        false);
    add(u("Quantité"), QString(), u'N', Format::Count, "ColonnesCoût", false, false);
    add(QStringLiteral("Non prise en charge"), QString(), u'N', Format::Amount, "ColonnesCoût",
        false, false);
    add(QStringLiteral("Commission"), empty, u'A', Format::Text, "ColonnesActivité", false, false);
    add(QStringLiteral("Analytique"), act("ACTIVITE_analytique"), u'A', Format::Text,
        "ColonnesCompta");
    add(QStringLiteral("% Particip."), act("ACTIVITE_participation"), u'N', Format::Percent,
        "ColonnesCoût", false, false);
    add(QStringLiteral("Nombre"), QStringLiteral("1"), u'N', Format::Count, "");
    add(u("Coût adhérent"), act("TOTAL_famille"), u'N', Format::Amount, "ColonnesCoût");
    add(QStringLiteral("Participation"), data::getDisplayExpression(d, QStringLiteral("TOTAL_ce")),
        u'N', Format::Amount, "ColonnesCoût", false, false);
    add(u("Coût total"), act("TOTAL_total"), u'N', Format::Amount, "ColonnesCoût");
    // The amount of the batch: set by the query, which knows the collection date.
    add(batchSheetDef(kind).amountCaption, QString(), u'N', Format::Amount, "ColonnesCoût");
    return cols;
}

ui::GridLoadRequest buildBatchSheetQuery(const data::Dialect& d, BatchSheetKind kind,
                                         const QList<BatchColumn>& columns,
                                         const QSet<QString>& unticked, const BatchSheetFilters& f,
                                         const core::Clock& clock,
                                         const ui::SelectionFilter& cellFilter) {
    const bool transfers = kind == BatchSheetKind::Transfers;
    ui::GridLoadRequest request;
    request.from =
        QStringLiteral("ACTIVITES LEFT JOIN OD ON ACTIVITES.ACTIVITE_matricule = OD.OD_matricule");
    request.keyField = QStringLiteral("ACTIVITES.Enr");
    const int last = int(columns.size()) - 1;
    for (int c = 0; c < columns.size(); ++c) {
        ui::ColumnEntry entry = columns[c].entry;
        // The name, the count and the amounts are always selected; the others when ticked.
        if (!columns[c].group.isEmpty() && c < last - 3 && unticked.contains(entry.caption))
            entry.expression.clear();
        entry.filter = entry.expression;
        request.columns.append(entry);
    }
    if (last >= 0) {
        ui::ColumnEntry& amount = request.columns[last];
        if (transfers) {
            amount.expression = QStringLiteral("ACTIVITES.TOTAL_ce - ") + d.nullToZero(kPaid);
            amount.filter = amount.expression;
        } else {
            // The instalments due by the collection date, else the whole unpaid share.
            QString dateText = f.collectionDate.isValid()
                                   ? f.collectionDate.toString(QStringLiteral("dd/MM/yyyy"))
                                   : QString();
            const rules::SqlFragment due = rules::scheduleTotal(d, dateText, clock);
            amount.expression = withoutAlias(due.sql);
            request.selectBinds = due.binds;
            // Its bound date cannot be repeated in the conditions: a cell filter on it compares
            // the loaded amounts.
            amount.filter = QStringLiteral("0");
        }
    }

    QStringList where;
    QVariantList binds;
    if (f.modules.isEmpty()) {
        where << QStringLiteral("1 = 0");
    } else {
        QStringList marks;
        for (const QString& code : f.modules) {
            marks << QStringLiteral("?");
            binds << code;
        }
        where << QStringLiteral("ACTIVITES.ACTIVITE_table IN (%1)")
                     .arg(marks.join(QStringLiteral(", ")));
    }
    const rules::SqlFragment balance = transfers ? rules::ceBalanceFilter(d, false, false)
                                                 : rules::familyBalanceFilter(d, false, false);
    where << balance.sql;
    binds << balance.binds;
    if (f.periodStart.isValid()) {
        where << QStringLiteral("ACTIVITES.ACTIVITE_inscription >= ?");
        binds << f.periodStart;
    }
    if (f.periodEnd.isValid()) {
        where << QStringLiteral("ACTIVITES.ACTIVITE_inscription < ?");
        binds << f.periodEnd.addDays(1);
    }
    const rules::SqlFragment period = ui::registrationPeriodCondition(
        QStringLiteral("ACTIVITES.ACTIVITE_inscription"), f.registrations,
        f.reference.isValid() ? f.reference : clock.today());
    if (!period.isEmpty()) {
        where << period.sql;
        binds << period.binds;
    }
    if (transfers) {
        for (const char* column : {"OD_rib_beneficiaire", "OD_rib_organisme", "OD_rib_ets",
                                   "OD_rib_guichet", "OD_rib_compte", "OD_rib_cle"})
            where << QStringLiteral("OD.%1 IS NOT NULL").arg(QLatin1String(column));
    } else {
        for (const char* column : {"OD_rib_beneficiaire", "OD_iban_code", "OD_iban_bic"})
            where << QStringLiteral("OD.%1 IS NOT NULL").arg(QLatin1String(column));
        where << QStringLiteral("OD.OD_prelevement_autorisation <> 0");
    }
    if (f.batchState) {
        where << QStringLiteral("ACTIVITES.COMMANDE_etat = ?");
        binds << batchStateValue(kind);
        if (f.batchDate.isValid()) {
            where << QStringLiteral("ACTIVITES.COMMANDE_date = ?");
            binds << f.batchDate;
        }
    }
    request.where = {where.join(QStringLiteral(" AND ")), binds};
    if (!transfers)
        request.orderBy = QStringLiteral("OD.OD_nom, OD.OD_prenoms");
    request.filter = cellFilter;
    return request;
}

QString transferRowsCaption(int count) {
    return count == 1 ? u("Un Virement à effectuer")
                      : QString::number(count) + u(" Virements à effectuer");
}

QString debitRowsCaption(int count) {
    return count == 1 ? u("Une opération traitée")
                      : QString::number(count) + u(" opérations traitées");
}

}  // namespace qm::payments
