#include "payments/batches/batch_statements.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <map>
#include <optional>

#include "accounting/pickers.h"
#include "core/dates.h"
#include "core/french_format.h"
#include "core/services/clock.h"
#include "core/services/macro_runner.h"
#include "core/services/status_service.h"
#include "data/connection.h"
#include "data/field_io.h"
#include "data/query.h"
#include "members/member_settings.h"
#include "output/printable_grid.h"
#include "output/statement_tables.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/balances.h"
#include "rules/family.h"
#include "rules/settings_reads.h"
#include "rules/text_helpers.h"

namespace qm::payments {

namespace {

using core::Money;
using output::cm;
using output::points;

QString currency(Money m) {
    return m.toString(Money::Format::Currency);
}

constexpr double kSmallLine = points(11);      // 9 pt
constexpr double kAddressLine = points(12.5);  // 10 pt
constexpr double kTitleLine = points(14);      // 11 pt

// The member as the header shows them.
struct Member {
    qint64 key = 0;
    QString number, email, title, firstNames, name, address, postcode, town;
};

Member memberOf(const data::Query& q) {
    Member m;
    m.key = q.integer(QStringLiteral("OD_enr"));
    m.number = q.text(QStringLiteral("ACTIVITE_matricule"));
    m.email = q.text(QStringLiteral("OD_email"));
    m.title = q.text(QStringLiteral("OD_titre"));
    m.firstNames = q.text(QStringLiteral("OD_prenoms"));
    m.name = q.text(QStringLiteral("OD_nom"));
    m.address = q.text(QStringLiteral("OD_residence_adresse"));
    m.postcode = q.text(QStringLiteral("OD_residence_code_postal"));
    m.town = q.text(QStringLiteral("OD_residence_commune"));
    return m;
}

// The select items of the member, behind the registration's own.
QString memberColumns(const data::Dialect& d, const QString& email) {
    return QStringLiteral(
               "OD.Enr AS OD_enr, ACTIVITES.ACTIVITE_matricule, %1 AS OD_email, %2 AS OD_titre, "
               "OD.OD_prenoms, OD.OD_nom, OD.OD_residence_adresse, OD.OD_residence_code_postal, "
               "OD.OD_residence_commune")
        .arg(email, data::getDisplayExpression(d, QStringLiteral("OD_genre")));
}

output::PlacedItem placed(double x, double y, double width, double height, const QString& value,
                          double size, bool bold, Qt::Alignment alignment = Qt::AlignLeft) {
    output::PlacedItem item;
    item.rect = QRectF(x, y, width, height);
    item.text = value;
    item.font = output::FontStyle().withSize(size).withBold(bold);
    item.alignment = alignment | Qt::AlignVCenter;
    return item;
}

// The member's number and e-mail on the left, the address 12.3 cm from the sheet's left edge and
// 5.5 cm from its top.
void addMemberHeader(output::Document& doc, const Member& m, const QString& numberCaption,
                     const QString& emailCaption) {
    output::Spacer top;
    top.height = 3 * kTitleLine;
    doc.add(top);
    output::Canvas block;
    const double label = cm(4), value = cm(5), gap = points(4);
    double y = 0;
    auto row = [&](const QString& left, const QString& right, bool bold) {
        block.items.push_back(placed(0, y, label - gap, kSmallLine, left, 9, bold, Qt::AlignRight));
        block.items.push_back(placed(label + gap, y, value - gap, kSmallLine, right, 9, bold));
        y += kSmallLine;
    };
    row(numberCaption + QStringLiteral(" :"), m.number, true);
    y += kSmallLine;
    row(emailCaption, m.email, false);
    y += kSmallLine;

    const double blockTop = doc.page.margins.top() + top.height;
    const double x = cm(12.3) - doc.page.margins.left();
    double ay = std::max(0.0, cm(5.5) - blockTop);
    const double width = cm(8);
    block.items.push_back(placed(
        x, ay, width, kAddressLine,
        (m.title.isEmpty() ? QStringLiteral(" ") : m.title) + u' ' + m.firstNames + u' ' + m.name,
        10, true));
    ay += kAddressLine;
    block.items.push_back(placed(x, ay, width, kAddressLine, m.address, 10, false));
    ay += kAddressLine;
    block.items.push_back(
        placed(x, ay, width, kAddressLine, m.postcode + u' ' + m.town.toUpper(), 10, false));
    ay += kAddressLine;
    block.height = std::max(y, ay);
    doc.add(block);
}

void addHeading(output::Document& doc, const QString& text, double size = 11, bool bold = true,
                Qt::Alignment alignment = Qt::AlignLeft) {
    output::Paragraph p;
    p.text = text;
    p.font = output::FontStyle().withSize(size).withBold(bold);
    p.alignment = alignment;
    p.spaceBefore = 2 * kTitleLine;
    p.spaceAfter = kTitleLine / 2;
    doc.add(p);
}

// A table of `columns` with its two-line headings, sized to its contents and centred.
output::Table statementTable(const QList<std::pair<QString, Qt::Alignment>>& columns) {
    output::Table t;
    t.font = output::FontStyle().withSize(8);
    output::TableRow header;
    header.bold = true;
    for (const auto& [caption, alignment] : columns) {
        t.columns.push_back({0, alignment | Qt::AlignVCenter});
        header.cells.push_back(output::textCell(caption, 1, Qt::AlignCenter));
    }
    t.headerRows.push_back(header);
    return t;
}

void placeTable(output::Document& doc, output::Table& t) {
    output::fitColumnsToContents(t, 100);
    const double free = doc.printableWidth() - t.width();
    t.indentLeft = free > 0 ? std::round(free / 2) : 0;
    doc.add(t);
}

output::TableRow emptyRow(int columns) {
    output::TableRow r;
    r.cells.resize(size_t(columns));
    return r;
}

// The last line: the words over columns 3 and 4, the total under column 5, in bold.
output::TableRow grandTotalRow(const QString& words, Money total) {
    output::TableRow r;
    r.cells.resize(3);
    output::TableCell w = output::textCell(words, 2, Qt::AlignRight | Qt::AlignVCenter);
    w.bold = true;
    r.cells.push_back(w);
    output::TableCell t = output::textCell(currency(total));
    t.bold = true;
    r.cells.push_back(t);
    r.cells.emplace_back();
    return r;
}

output::Document newDocument(data::Connection& conn, const BatchStatementRequest& request) {
    output::Document doc;
    doc.name = request.sheetCaption;
    doc.page.orientation = QPageLayout::Portrait;
    doc.page.margins = QMarginsF(720, 1440, 360, 720);
    output::FrameSettings frame;
    frame.footer = rules::getLicenceSetting(conn, QStringLiteral("LICENCE_nom"));
    output::FrameOptions options;
    // A document of several statements carries no page numbers.
    options.numbered = request.selected.size() == 1;
    output::applyPageFrame(doc, frame, options);
    doc.frame.logo = QImage();
    doc.frame.logoPath.clear();
    return doc;
}

QList<qint64> distinctKeys(const QList<qint64>& selected) {
    QList<qint64> keys;
    QSet<qint64> seen;
    for (qint64 k : selected)
        if (k > 0 && !seen.contains(k)) {
            seen.insert(k);
            keys << k;
        }
    return keys;
}

rules::SqlFragment inClause(const QList<qint64>& keys, const QString& column) {
    QVariantList v;
    for (qint64 k : keys) v << k;
    rules::SqlFragment f = rules::selectedIdsInClause(v);
    f.sql.replace(QStringLiteral("ACTIVITES.Enr"), column);
    return f;
}

class Progress {
public:
    Progress(core::StatusService* status, int rows) : status_(status), rows_(rows) {
        if (status_) {
            status_->setBusy(true);
            status_->showProgress(0, QStringLiteral("Aperçu en cours"));
        }
    }
    ~Progress() {
        if (status_) {
            status_->setBusy(false);
            status_->showStatusMessage();
        }
    }
    void row(int done) {
        if (status_ && rows_ > 0)
            status_->showProgress(100 * done / rows_);
    }

private:
    core::StatusService* status_;
    int rows_;
};

// ----- Transfers ----------------------------------------------------------------------------

struct TransferRow {
    Member member;
    qint64 enr = 0;
    QString table, analytic, place, dateText;
    QDate date;
    int year = 0;
    qint64 productKey = 0;
    Money ticket, total, ce, rest;
    double count = 0;
    bool hasTotal = false, hasCe = false;
};

struct DetailLine {
    QString label, description;
    Money invoiced, share;
};

struct ParticipantLine {
    QString names;
    Money amount, share;
    double count = 0;
};

struct Product {
    QString label;
    bool perChild = false, childCount = false, noQuantity = false;
    QString ceilingMacro, activityCeilingMacro;
    std::optional<Money> activityCeiling;
};

// The code of the activity the transfer statement details that way.
QString statementCode(rules::TransferStatement kind) {
    for (const rules::ActivityDescriptor& a : rules::activities())
        if (a.batches.statement == kind)
            return a.code;
    return {};
}

// Whether a registration's activity is a multi-activity scheme.
bool isScheme(const QString& table) {
    const rules::ActivityDescriptor* a = rules::findActivity(table);
    return a && a->batches.statement == rules::TransferStatement::Schemes;
}

// A member's accepted registrations, to tell what the council has already paid in full.
struct SettledRow {
    qint64 enr;
    QString table, analytic;
    int year;
    Money ce, paid;
};

Money settled(const QList<SettledRow>& rows, int year, qint64 excluded, const QString& code,
              const QString& analytic) {
    Money sum;
    for (const SettledRow& r : rows) {
        if (r.year != year || r.enr == excluded || r.ce.isZero() || r.paid != r.ce)
            continue;
        if (!code.isEmpty() && r.table.compare(code, Qt::CaseInsensitive) != 0)
            continue;
        if (!analytic.isEmpty() && r.analytic != analytic)
            continue;
        sum += r.ce;
    }
    return sum;
}

QList<SettledRow> settledRows(data::Connection& conn, const QString& member) {
    data::Query q = conn.query(
        QStringLiteral("SELECT Enr, ACTIVITE_table, ACTIVITE_analytique, ACTIVITE_annee, TOTAL_ce, "
                       "(SELECT SUM(REGLEMENT_montant) FROM ACTIVITES_reglements WHERE "
                       "REGLEMENT_id = ACTIVITES.Enr AND REGLEMENT_mode IS NOT NULL) AS paid "
                       "FROM ACTIVITES WHERE ACTIVITE_matricule = ? AND ACCORD_etat = 1"),
        {member});
    QList<SettledRow> rows;
    while (q.next())
        rows.append({q.integer(QStringLiteral("Enr")), q.text(QStringLiteral("ACTIVITE_table")),
                     q.text(QStringLiteral("ACTIVITE_analytique")),
                     int(q.integer(QStringLiteral("ACTIVITE_annee"))),
                     q.money(QStringLiteral("TOTAL_ce")), q.money(QStringLiteral("paid"))});
    return rows;
}

// The organisation's macros of the module "Fonctions"; the first failure is kept for the report.
class Macros {
public:
    explicit Macros(core::MacroRunner* runner) : runner_(runner) {}
    std::optional<QVariant> run(const QString& name, const QString& member, const QString& date) {
        if (!runner_) {
            fail(QStringLiteral("Aucun projet de macros n'est chargé (%1).").arg(name));
            return std::nullopt;
        }
        QVariantList args{member, date};
        const core::MacroResult r = runner_->run(QStringLiteral("Fonctions"), name, args);
        if (!r.ok) {
            fail(QStringLiteral("La macro « %1 » a échoué : %2").arg(name, r.error));
            return std::nullopt;
        }
        return r.value;
    }
    std::optional<Money> amount(const QString& name, const QString& member, const QString& date) {
        const std::optional<QVariant> v = run(name, member, date);
        if (!v)
            return std::nullopt;
        if (v->userType() == qMetaTypeId<Money>())
            return v->value<Money>();
        if (const std::optional<Money> m = Money::tryParse(v->toString()))
            return *m;
        fail(QStringLiteral("La macro « %1 » n'a pas rendu un montant.").arg(name));
        return std::nullopt;
    }
    const QString& error() const { return error_; }

private:
    void fail(const QString& text) {
        if (error_.isEmpty())
            error_ = text;
    }
    core::MacroRunner* runner_;
    QString error_;
};

struct TransferData {
    QHash<qint64, TransferRow> rows;
    QHash<qint64, QList<DetailLine>> details;
    QHash<qint64, QList<ParticipantLine>> participants;
    QHash<qint64, Product> products;      // REMBTS by Enr
    QHash<qint64, Money> schemeCeilings;  // MA by Enr
};

TransferData readTransfers(data::Connection& conn, const QList<qint64>& keys) {
    TransferData data;
    const data::Dialect& d = conn.dialect();
    const rules::SqlFragment rest = rules::registrationTotals(d, true, false);
    const rules::SqlFragment in = inClause(keys, QStringLiteral("ACTIVITES.Enr"));
    QVariantList binds = rest.binds;
    binds += in.binds;
    data::Query q = conn.query(
        QStringLiteral("SELECT ACTIVITES.Enr AS ACTIVITE_enr, %1, ACTIVITES.ACTIVITE_table, "
                       "ACTIVITES.ACTIVITE_analytique, ACTIVITES.ACTIVITE_id, "
                       "ACTIVITES.ACTIVITE_lieu, ACTIVITES.ACTIVITE_inscription, "
                       "ACTIVITES.ACTIVITE_annee, ACTIVITES.ADULTE_ticket1, "
                       "ACTIVITES.ADULTE_nombre1, ACTIVITES.TOTAL_total, ACTIVITES.TOTAL_ce, %2 "
                       "FROM ACTIVITES INNER JOIN OD ON ACTIVITES.ACTIVITE_matricule = "
                       "OD.OD_matricule WHERE %3")
            .arg(memberColumns(d, QStringLiteral("OD.OD_contact_email")), rest.sql, in.sql),
        binds);
    QSet<qint64> products, schemes;
    QList<qint64> withDetails, withParticipants;
    while (q.next()) {
        TransferRow r;
        r.member = memberOf(q);
        r.enr = q.integer(QStringLiteral("ACTIVITE_enr"));
        r.table = q.text(QStringLiteral("ACTIVITE_table"));
        r.analytic = q.text(QStringLiteral("ACTIVITE_analytique"));
        r.place = q.text(QStringLiteral("ACTIVITE_lieu"));
        r.date = q.date(QStringLiteral("ACTIVITE_inscription"));
        r.dateText = core::formatFrenchDate(r.date);
        r.year = int(q.integer(QStringLiteral("ACTIVITE_annee")));
        r.productKey = q.integer(QStringLiteral("ACTIVITE_id"));
        r.ticket = q.money(QStringLiteral("ADULTE_ticket1"));
        r.count = q.real(QStringLiteral("ADULTE_nombre1"));
        r.hasTotal = !q.isNull(QStringLiteral("TOTAL_total"));
        r.hasCe = !q.isNull(QStringLiteral("TOTAL_ce"));
        r.total = q.money(QStringLiteral("TOTAL_total"));
        r.ce = q.money(QStringLiteral("TOTAL_ce"));
        r.rest = q.money(QStringLiteral("REGLEMENT_reste"));
        const bool scheme = isScheme(r.table);
        if (r.productKey > 0)
            (scheme ? schemes : products).insert(r.productKey);
        (scheme ? withDetails : withParticipants) << r.enr;
        data.rows.insert(r.enr, r);
    }

    if (!withDetails.isEmpty()) {
        const rules::SqlFragment f = inClause(withDetails, QStringLiteral("ACTIVITES.Enr"));
        data::Query dq = conn.query(
            QStringLiteral("SELECT ACTIVITES_details.DETAIL_id, DETAIL_libelle, "
                           "DETAIL_description, DETAIL_montant_facture, DETAIL_participation "
                           "FROM (ACTIVITES INNER JOIN MA ON ACTIVITES.ACTIVITE_id = MA.Enr) "
                           "INNER JOIN ACTIVITES_details ON ACTIVITES.Enr = "
                           "ACTIVITES_details.DETAIL_id WHERE %1 ORDER BY "
                           "ACTIVITES_details.DETAIL_id, DETAIL_ligne")
                .arg(f.sql),
            f.binds);
        while (dq.next())
            data.details[dq.integer(QStringLiteral("DETAIL_id"))].append(
                {dq.text(QStringLiteral("DETAIL_libelle")),
                 dq.text(QStringLiteral("DETAIL_description")),
                 dq.money(QStringLiteral("DETAIL_montant_facture")),
                 dq.money(QStringLiteral("DETAIL_participation"))});
    }
    if (!withParticipants.isEmpty()) {
        const rules::SqlFragment f = inClause(withParticipants, QStringLiteral("PARTICIPANT_id"));
        data::Query pq = conn.query(
            QStringLiteral("SELECT PARTICIPANT_id, PARTICIPANT_prenoms, PARTICIPANT_nom, "
                           "PARTICIPANT_nombre, PARTICIPANT_montant, PARTICIPANT_participation "
                           "FROM ACTIVITES_participants WHERE %1 AND PARTICIPANT_selection <> 0 "
                           "AND PARTICIPANT_montant > 0 ORDER BY PARTICIPANT_id, "
                           "PARTICIPANT_ligne")
                .arg(f.sql),
            f.binds);
        while (pq.next())
            data.participants[pq.integer(QStringLiteral("PARTICIPANT_id"))].append(
                {pq.text(QStringLiteral("PARTICIPANT_prenoms")) + u' ' +
                     pq.text(QStringLiteral("PARTICIPANT_nom")),
                 pq.money(QStringLiteral("PARTICIPANT_montant")),
                 pq.money(QStringLiteral("PARTICIPANT_participation")),
                 pq.real(QStringLiteral("PARTICIPANT_nombre"))});
    }
    if (!products.isEmpty()) {
        const rules::SqlFragment f = inClause(products.values(), QStringLiteral("Enr"));
        data::Query rq = conn.query(
            QStringLiteral("SELECT Enr, REMBT_etablissement, REMBT_decompte_enfant, "
                           "REMBT_plafond_activite_vba, REMBT_plafond_activite, REMBT_vba_plafond, "
                           "REMBT_sans_quantite FROM REMBTS WHERE %1")
                .arg(f.sql),
            f.binds);
        while (rq.next()) {
            Product p;
            p.label = rq.text(QStringLiteral("REMBT_etablissement"));
            p.childCount = rq.boolean(QStringLiteral("REMBT_decompte_enfant"));
            p.activityCeilingMacro =
                rq.text(QStringLiteral("REMBT_plafond_activite_vba")).trimmed();
            if (!rq.isNull(QStringLiteral("REMBT_plafond_activite")))
                p.activityCeiling = rq.money(QStringLiteral("REMBT_plafond_activite")).rounded(2);
            p.ceilingMacro = rq.text(QStringLiteral("REMBT_vba_plafond")).trimmed();
            p.noQuantity = rq.boolean(QStringLiteral("REMBT_sans_quantite"));
            data.products.insert(rq.integer(QStringLiteral("Enr")), p);
        }
    }
    if (!schemes.isEmpty()) {
        const rules::SqlFragment f = inClause(schemes.values(), QStringLiteral("Enr"));
        data::Query mq = conn.query(
            QStringLiteral("SELECT Enr, MA_plafond_annuel FROM MA WHERE %1").arg(f.sql), f.binds);
        while (mq.next())
            data.schemeCeilings.insert(mq.integer(QStringLiteral("Enr")),
                                       mq.money(QStringLiteral("MA_plafond_annuel")));
    }
    return data;
}

// The refund products and multi-activity schemes in force on the statement's date.
struct RightProduct {
    QString label, group, rateMacro, ceilingMacro, analytic;
    bool perChild = false;
    int ageMin = 0, ageMax = 0;
};
struct RightScheme {
    QString label;
    double rate = 0;
    Money ceiling;
};

struct Rights {
    QList<RightProduct> products;
    QList<RightScheme> schemes;
};

Rights readRights(data::Connection& conn, const QDate& date) {
    Rights rights;
    data::Query q = conn.query(
        QStringLiteral("SELECT REMBT_etablissement, REMBT_vba2, REMBT_enfant, "
                       "REMBT_enfant_age_mini, REMBT_enfant_age_maxi, REMBT_vba_pourcentage, "
                       "REMBT_vba_plafond, REMBT_plafond_activite_vba, REMBT_analytique FROM "
                       "REMBTS WHERE REMBT_date_debut <= ? AND REMBT_date_fin >= ? ORDER BY CASE "
                       "WHEN REMBT_enfant <> 0 THEN 0 ELSE 1 END, REMBT_etablissement"),
        {date, date});
    while (q.next()) {
        RightProduct p;
        p.label = q.text(QStringLiteral("REMBT_etablissement"));
        p.group = q.text(QStringLiteral("REMBT_vba2"));
        p.perChild = q.boolean(QStringLiteral("REMBT_enfant"));
        p.ageMin = int(q.integer(QStringLiteral("REMBT_enfant_age_mini")));
        p.ageMax = int(q.integer(QStringLiteral("REMBT_enfant_age_maxi")));
        p.rateMacro = q.text(QStringLiteral("REMBT_vba_pourcentage")).trimmed();
        p.ceilingMacro = q.text(QStringLiteral("REMBT_vba_plafond")).trimmed();
        if (p.perChild && p.ceilingMacro.isEmpty())
            p.ceilingMacro = q.text(QStringLiteral("REMBT_plafond_activite_vba")).trimmed();
        p.analytic = q.text(QStringLiteral("REMBT_analytique"));
        if (p.rateMacro.isEmpty())
            p.rateMacro = p.perChild ? QStringLiteral("isParticipationCentreAéré")
                                     : QStringLiteral("isTauxLocation");
        if (p.ceilingMacro.isEmpty() && !p.perChild)
            p.ceilingMacro = QStringLiteral("isPlafondLocation");
        rights.products.append(p);
    }
    data::Query m = conn.query(
        QStringLiteral("SELECT MA_description, MA_pourcentage, MA_plafond_annuel FROM MA WHERE "
                       "MA_date_debut <= ? AND MA_date_fin >= ? ORDER BY Enr"),
        {date, date});
    while (m.next())
        rights.schemes.append({m.text(QStringLiteral("MA_description")),
                               m.real(QStringLiteral("MA_pourcentage")),
                               m.money(QStringLiteral("MA_plafond_annuel")).rounded(2)});
    return rights;
}

// The ages on the date of the member's active children of the reference year.
QList<int> childAges(data::Connection& conn, const QString& member, const QString& year,
                     const QDate& on) {
    QList<int> ages;
    data::Query q = conn.query(
        QStringLiteral("SELECT ENFANT_date_naissance FROM ENFANTS WHERE ENFANT_matricule = ? AND "
                       "ENFANT_annee = ? AND (ENFANT_non_actif IS NULL OR ENFANT_non_actif = 0) "
                       "ORDER BY ENFANT_date_naissance"),
        {member, year.toInt()});
    while (q.next()) {
        const QDate birth = q.date(QStringLiteral("ENFANT_date_naissance"));
        ages << (birth.isValid() ? std::max(0, core::ageAt(birth, on)) : 0);
    }
    return ages;
}

void addRightsSummary(output::Document& doc, data::Connection& conn, const core::Clock& clock,
                      Macros& macros, const Rights& rights, const TransferRow& selected,
                      const QList<SettledRow>& settledList, const QDate& date) {
    addHeading(doc, QStringLiteral("Récapitulatif des droits annuels %1").arg(selected.year));
    output::Table t =
        statementTable({{QString(), Qt::AlignLeft},
                        {QStringLiteral("Participation\nCE"), Qt::AlignHCenter},
                        {QStringLiteral("Plafond\nannuel"), Qt::AlignHCenter},
                        {QStringLiteral("Plafond disponible\navant virement"), Qt::AlignHCenter}});
    const QString& number = selected.member.number;
    std::optional<QList<int>> ages;
    QSet<QString> groups;
    for (const RightProduct& p : rights.products) {
        if (!p.group.isEmpty()) {
            if (groups.contains(p.group))
                continue;
            groups.insert(p.group);
        }
        QString label = p.label;
        if (p.perChild) {
            if (!ages)
                ages = childAges(
                    conn, number,
                    rules::referenceYearForDate(conn, clock, core::formatFrenchDate(date)), date);
            const bool any = std::any_of(ages->begin(), ages->end(), [&p](int age) {
                return (p.ageMin == 0 || age >= p.ageMin) && (p.ageMax == 0 || age <= p.ageMax);
            });
            if (!any)
                continue;
            label += QStringLiteral(" (par famille)");
        }
        QString rate;
        if (const std::optional<QVariant> v = macros.run(p.rateMacro, number, selected.dateText))
            rate = p.perChild ? v->toString() : core::formatPercent(v->toDouble());
        QString ceiling, available;
        std::optional<Money> c = p.ceilingMacro.isEmpty()
                                     ? std::optional<Money>(Money())
                                     : macros.amount(p.ceilingMacro, number, selected.dateText);
        if (c) {
            ceiling = currency(*c);
            available = currency(*c - settled(settledList, selected.year, selected.enr,
                                              statementCode(rules::TransferStatement::Products),
                                              p.analytic));
        }
        output::TableRow r;
        for (const QString& cell : {label, rate, ceiling, available})
            r.cells.push_back(output::textCell(cell));
        t.rows.push_back(r);
    }
    for (const RightScheme& s : rights.schemes) {
        output::TableRow r;
        for (const QString& cell :
             {s.label, core::formatPercent(s.rate), currency(s.ceiling),
              currency(s.ceiling - settled(settledList, selected.year, selected.enr,
                                           statementCode(rules::TransferStatement::Schemes), {}))})
            r.cells.push_back(output::textCell(cell));
        t.rows.push_back(r);
    }
    placeTable(doc, t);
}

void addTransferDetail(output::Document& doc, Macros& macros, const TransferData& data,
                       const QList<qint64>& keys, const TransferRow& selected,
                       const QList<SettledRow>& settledList, const QDate& date) {
    addHeading(doc, QStringLiteral("Détail du virement"));
    output::Table t = statementTable({{QStringLiteral("Activité"), Qt::AlignLeft},
                                      {QStringLiteral("Date"), Qt::AlignHCenter},
                                      {QStringLiteral("Bénéficiaire"), Qt::AlignLeft},
                                      {QStringLiteral("Evénement"), Qt::AlignLeft},
                                      {QStringLiteral("Coût total"), Qt::AlignRight},
                                      {QStringLiteral("Participation\nCE"), Qt::AlignRight},
                                      {QStringLiteral("Plafond\nrestant"), Qt::AlignRight}});
    // The running council share of each group of registrations sharing a ceiling.
    std::map<std::pair<QString, QString>, Money> groups;
    Money transfer;
    auto line = [&t](const QStringList& cells) {
        output::TableRow r;
        for (const QString& c : cells) r.cells.push_back(output::textCell(c));
        r.cells.resize(7);
        t.rows.push_back(r);
    };
    const QString& number = selected.member.number;
    const QString schemeCode = statementCode(rules::TransferStatement::Schemes);
    const QString productCode = statementCode(rules::TransferStatement::Products);
    for (qint64 key : keys) {
        const auto it = data.rows.constFind(key);
        if (it == data.rows.constEnd() || it->member.key != selected.member.key)
            continue;
        const TransferRow& r = *it;
        const bool scheme = isScheme(r.table);
        const auto group =
            std::make_pair(scheme ? schemeCode : r.table, scheme ? QString() : r.analytic);
        const Product* product = nullptr;
        if (!scheme) {
            const auto p = data.products.constFind(r.productKey);
            product = p == data.products.constEnd() ? nullptr : &*p;
        }
        if (scheme || product) {
            if (!transfer.isZero())
                t.rows.push_back(emptyRow(7));
            const QString who = r.member.firstNames + u' ' + r.member.name;
            std::optional<Money> ceiling = Money();
            if (scheme) {
                for (const DetailLine& d : data.details.value(r.enr))
                    line({d.label, r.dateText, who, d.description, currency(d.invoiced),
                          currency(d.share)});
                ceiling = data.schemeCeilings.value(r.productKey);
            } else {
                if (product->childCount) {
                    if (!product->activityCeilingMacro.isEmpty())
                        ceiling = macros.amount(product->activityCeilingMacro, number, r.dateText);
                    else if (product->activityCeiling && !product->activityCeiling->isZero())
                        ceiling = *product->activityCeiling;
                } else {
                    ceiling = macros.amount(product->ceilingMacro.isEmpty()
                                                ? QStringLiteral("isPlafondLocation")
                                                : product->ceilingMacro,
                                            number, r.dateText);
                }
                const QList<ParticipantLine> people = data.participants.value(r.enr);
                for (const ParticipantLine& p : people) {
                    Money amount = product->noQuantity ? p.amount : p.amount.times(p.count);
                    if (amount.isZero())
                        amount = r.ticket.times(r.count);
                    line({product->label, r.dateText, p.names, r.place, currency(amount),
                          currency(p.share)});
                }
                if (people.isEmpty())
                    line({product->label, r.dateText, who, r.place,
                          r.hasTotal ? currency(r.total) : QString(),
                          r.hasCe ? currency(r.ce) : QString()});
            }
            Money& share = groups[group];
            share += r.ce;
            output::TableRow total;
            total.cells.resize(3);
            total.cells.push_back(output::textCell(QStringLiteral("Total"), 1, Qt::AlignRight));
            total.cells.push_back(output::textCell(r.hasTotal ? currency(r.total) : QString()));
            total.cells.push_back(output::textCell(r.hasCe ? currency(r.ce) : QString()));
            QString remaining;
            if (ceiling)
                remaining = currency(*ceiling -
                                     settled(settledList, r.year, selected.enr,
                                             scheme ? schemeCode : productCode,
                                             scheme ? QString() : r.analytic) -
                                     share);
            total.cells.push_back(output::textCell(remaining));
            for (size_t c = 3; c < 7; ++c) total.cells[c].bold = true;
            t.rows.push_back(total);
        }
        transfer += r.rest;
    }
    t.rows.push_back(emptyRow(7));
    t.rows.push_back(grandTotalRow(QStringLiteral("Total du virement   "), transfer));
    placeTable(doc, t);

    output::Paragraph closing;
    closing.text = QStringLiteral("La somme de ") + currency(transfer) +
                   QStringLiteral(" sera virée sur votre compte le ") +
                   core::formatFrenchDate(date);
    closing.font = output::FontStyle().withSize(10);
    closing.spaceBefore = 2 * kAddressLine;
    doc.add(closing);
}

QDate statementDate(const QString& text, const core::Clock& clock) {
    const QDate d = core::readDate(text);
    return d.isValid() ? d : clock.today();
}

}  // namespace

QString debitMailAddressSql() {
    return QStringLiteral(
        "CASE WHEN OD.OD_emailing_societe <> 0 THEN OD.OD_contact_email2 WHEN "
        "OD.OD_contact_email IS NOT NULL THEN OD.OD_contact_email ELSE OD.OD_contact_email2 END");
}

BatchStatement BuildTransferStatement(data::Connection& conn, const core::Clock& clock,
                                      core::MacroRunner* macroRunner,
                                      const BatchStatementRequest& request,
                                      core::StatusService* status) {
    BatchStatement out;
    out.document = newDocument(conn, request);
    const QList<qint64> keys = distinctKeys(request.selected);
    Progress progress(status, int(request.selected.size()));
    if (keys.isEmpty())
        return out;
    const QDate date = statementDate(request.date, clock);
    const TransferData data = readTransfers(conn, keys);
    const Rights rights = readRights(conn, date);
    const QString numberCaption = members::loadMemberSettings(conn).numberCaption;
    Macros macros(macroRunner);
    QSet<qint64> drawn;
    int done = 0;
    for (qint64 key : keys) {
        progress.row(++done);
        const auto it = data.rows.constFind(key);
        if (it == data.rows.constEnd() || it->member.key == 0 || drawn.contains(it->member.key))
            continue;
        if (request.member != 0 && it->member.key != request.member)
            continue;
        drawn.insert(it->member.key);
        if (request.member == 0 && !out.members.isEmpty())
            out.document.add(output::PageBreak{});
        out.members << it->member.key;
        const QList<SettledRow> settledList = settledRows(conn, it->member.number);
        addMemberHeader(out.document, it->member, numberCaption, QStringLiteral("Courriel : "));
        addRightsSummary(out.document, conn, clock, macros, rights, *it, settledList, date);
        addTransferDetail(out.document, macros, data, keys, *it, settledList, date);
    }
    out.macroError = macros.error();
    return out;
}

BatchStatement BuildDebitStatement(data::Connection& conn, const core::Clock& clock,
                                   const BatchStatementRequest& request,
                                   core::StatusService* status) {
    BatchStatement out;
    out.document = newDocument(conn, request);
    const QList<qint64> keys = distinctKeys(request.selected);
    Progress progress(status, int(request.selected.size()));
    if (keys.isEmpty())
        return out;
    QString dateText = request.date;
    const QDate date = statementDate(request.date, clock);
    const data::Dialect& d = conn.dialect();
    const rules::SqlFragment due = rules::scheduleTotal(d, dateText, clock);
    const rules::SqlFragment in = inClause(keys, QStringLiteral("ACTIVITES.Enr"));
    QVariantList binds = due.binds;
    binds += in.binds;
    data::Query q = conn.query(
        QStringLiteral("SELECT ACTIVITES.Enr AS ACTIVITE_enr, %1, ACTIVITES.ACTIVITE_table, "
                       "ACTIVITES.ACTIVITE_inscription, %2, ACTIVITES.TOTAL_famille, %3, "
                       "(SELECT SUM(REGLEMENT_montant) FROM ACTIVITES_reglements WHERE "
                       "REGLEMENT_id = ACTIVITES.Enr) AS REGLEMENT_paye FROM ACTIVITES INNER JOIN "
                       "OD ON ACTIVITES.ACTIVITE_matricule = OD.OD_matricule WHERE %4")
            .arg(memberColumns(d, debitMailAddressSql()), accounting::SqlActivityLabel(d), due.sql,
                 in.sql),
        binds);
    struct Row {
        Member member;
        QStringList cells;
        Money collected;
    };
    static const QHash<QString, QString> names = {
        {QStringLiteral("ANCV"), QStringLiteral("ANCV")},
        {QStringLiteral("Billetterie2"), QStringLiteral("Billetterie avec tickets")},
        {QStringLiteral("Cinéma"), QStringLiteral("Cinéma")},
        {QStringLiteral("Locations"), QStringLiteral("Locations immobilières")},
        {QStringLiteral("ACD"), QStringLiteral("Loisirs de courte durée")}};
    QHash<qint64, Row> rows;
    while (q.next()) {
        Row r;
        r.member = memberOf(q);
        const Money family = q.money(QStringLiteral("TOTAL_famille"));
        const bool paidAny = !q.isNull(QStringLiteral("REGLEMENT_paye"));
        const Money paid = q.money(QStringLiteral("REGLEMENT_paye"));
        r.collected = q.money(QStringLiteral("REGLEMENT_reste"));
        const Money toPay = family - paid;
        r.cells = {names.value(q.text(QStringLiteral("ACTIVITE_table"))),
                   core::formatFrenchDate(q.date(QStringLiteral("ACTIVITE_inscription"))) +
                       QStringLiteral(" - ") + q.text(QStringLiteral("COMPTA_libelle")).left(31),
                   q.isNull(QStringLiteral("TOTAL_famille")) ? QString() : currency(family),
                   paidAny ? currency(paid) : QString(),
                   currency(toPay),
                   q.isNull(QStringLiteral("REGLEMENT_reste")) ? QString() : currency(r.collected),
                   currency(toPay - r.collected)};
        rows.insert(q.integer(QStringLiteral("ACTIVITE_enr")), r);
    }
    const QString numberCaption = members::loadMemberSettings(conn).numberCaption;
    QSet<qint64> drawn;
    int done = 0;
    for (qint64 key : keys) {
        progress.row(++done);
        const auto it = rows.constFind(key);
        if (it == rows.constEnd() || it->member.key == 0 || drawn.contains(it->member.key))
            continue;
        if (request.member != 0 && it->member.key != request.member)
            continue;
        drawn.insert(it->member.key);
        if (request.member == 0 && !out.members.isEmpty())
            out.document.add(output::PageBreak{});
        out.members << it->member.key;
        addMemberHeader(out.document, it->member, numberCaption, QStringLiteral("Courriel :"));
        addHeading(out.document, QStringLiteral("Détail des prélèvements"), 11, true,
                   Qt::AlignHCenter);
        output::Table t = statementTable({{QStringLiteral("Activité"), Qt::AlignLeft},
                                          {QStringLiteral("Dossier"), Qt::AlignLeft},
                                          {QStringLiteral("Coût\nAdhérent"), Qt::AlignRight},
                                          {QStringLiteral("Acompte\ndéja versé"), Qt::AlignRight},
                                          {QStringLiteral("Reste à\npayer"), Qt::AlignRight},
                                          {QStringLiteral("Somme\nprélevée"), Qt::AlignRight},
                                          {QStringLiteral("Solde"), Qt::AlignRight}});
        Money total;
        for (qint64 k : keys) {
            const auto r = rows.constFind(k);
            if (r == rows.constEnd() || r->member.key != it->member.key)
                continue;
            output::TableRow row;
            for (const QString& c : r->cells) row.cells.push_back(output::textCell(c));
            t.rows.push_back(row);
            total += r->collected;
        }
        t.rows.push_back(emptyRow(7));
        t.rows.push_back(grandTotalRow(QStringLiteral("Total du prélèvement   "), total));
        placeTable(out.document, t);
        output::Paragraph closing;
        closing.text = QStringLiteral("La somme de ") + currency(total) +
                       QStringLiteral(" sera prélevée sur votre compte le ") +
                       core::formatFrenchDate(date);
        closing.font = output::FontStyle().withSize(10);
        closing.alignment = Qt::AlignHCenter;
        closing.spaceBefore = 2 * kAddressLine;
        out.document.add(closing);
    }
    return out;
}

}  // namespace qm::payments
