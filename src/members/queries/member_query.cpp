#include "members/queries/member_query.h"

#include <numeric>

#include "core/dates.h"
#include "core/services/macro_runner.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/query.h"
#include "rules/family.h"
#include "ui/model/list/french_collation.h"

namespace qm::members::queries {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

ui::ListColumn extraColumn(const QString& caption, const QString& format) {
    if (format == u("#,##0.00"))
        return ui::ListColumn::money(caption, core::Money::Format::Standard);
    if (format == u("##0.00%"))
        return ui::ListColumn::real(caption, ui::ListTotal::None, 2);
    if (format == u("#,##0")) {
        ui::ListColumn c = ui::ListColumn::integer(caption);
        c.groupDigits = true;
        return c;
    }
    return ui::ListColumn::text(caption);
}

void say(core::MessageService* messages, const QString& text) {
    if (messages)
        messages->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok, kQueryTitle, 30);
}

// The joins of the reference year's rows to a part whose base is `base`.
struct PartSql {
    QString sql;
    QVariantList binds;
};

PartSql partSql(int rank, bool tax, const QString& where, const QVariantList& whereBinds,
                int year) {
    static const char* const person[3][3] = {
        {"OD.OD_nom", "OD.OD_prenoms", "OD.OD_date_naissance"},
        {"c.CONJOINT_nom", "c.CONJOINT_prenoms", "c.CONJOINT_date_naissance"},
        {"e.ENFANT_nom", "e.ENFANT_prenoms", "e.ENFANT_date_naissance"}};
    static const char* const number[3] = {"OD.OD_matricule", "c.CONJOINT_matricule",
                                          "e.ENFANT_matricule"};
    QString sql = u("SELECT DISTINCT %1 AS p_nom, %2 AS p_prenoms, OD.OD_nom AS m_nom, "
                    "OD.OD_prenoms AS m_prenoms, %3 AS numero, %4 AS rang, %5 AS naissance, "
                    "OD.OD_etage, OD.OD_categorie, OD.OD_service, OD.OD_agence, OD.OD_secteur, "
                    "OD.OD_date_entree, OD.OD_sortie_date")
                      .arg(u(person[rank][0]), u(person[rank][1]), u(number[rank]))
                      .arg(rank)
                      .arg(u(person[rank][2]));
    if (tax)
        sql += u(", r.REVENU_impot");
    const QString spouses = u("CONJOINTS c"), children = u("ENFANTS e");
    const QString onSpouse = u("c.CONJOINT_matricule = OD.OD_matricule AND c.CONJOINT_annee = ?");
    const QString onChild = u("e.ENFANT_matricule = OD.OD_matricule AND e.ENFANT_annee = ?");
    QVariantList binds;
    if (rank == 0) {
        sql += u(" FROM OD LEFT JOIN %1 ON %2 LEFT JOIN %3 ON %4")
                   .arg(spouses, onSpouse, children, onChild);
        binds << year << year;
    } else if (rank == 1) {
        sql += u(" FROM %1 LEFT JOIN OD ON OD.OD_matricule = c.CONJOINT_matricule LEFT JOIN %2 ON "
                 "%3")
                   .arg(spouses, children, onChild);
        binds << year;
    } else {
        sql += u(" FROM %1 LEFT JOIN OD ON OD.OD_matricule = e.ENFANT_matricule LEFT JOIN %2 ON "
                 "%3")
                   .arg(children, spouses, onSpouse);
        binds << year;
    }
    sql +=
        u(" LEFT JOIN REVENUS r ON r.REVENU_matricule = OD.OD_matricule AND r.REVENU_annee = ?"
          " LEFT JOIN CONJOINTS_situation cs ON c.CONJOINT_situation = cs.SITUATION_id"
          " LEFT JOIN ENFANTS_a_charge ea ON e.ENFANT_a_charge = ea.A_CHARGE_id"
          " LEFT JOIN ENFANTS_situation es ON e.ENFANT_situation = es.SITUATION_id");
    binds << year;
    QStringList conds;
    if (rank == 1)
        conds << u("c.CONJOINT_annee = ?");
    if (rank == 2)
        conds << u("e.ENFANT_annee = ?");
    if (rank != 0)
        binds << year;
    if (!where.isEmpty())
        conds << where;
    binds << whereBinds;
    if (!conds.isEmpty())
        sql += u(" WHERE ") + conds.join(u(" AND "));
    return {sql, binds};
}

QString personName(const QString& name, const QString& firstNames) {
    return name + QChar(' ') + firstNames;
}

}  // namespace

int queryAge(const QDate& birth, const QDate& at, bool inYear) {
    if (!birth.isValid() || !at.isValid())
        return 0;
    if (inYear)
        return at.year() - birth.year();
    return core::ageAt(birth, at);
}

ResultColumns buildResultColumns(const MemberSettings& s, const ExtraListSetup& extras,
                                 bool taxJustifiedShown) {
    ResultColumns rc;
    rc.taxShown = taxJustifiedShown;
    rc.extras = extras.columns;
    rc.captions = {u("Nom et Prénoms"),
                   u("Adhérent"),
                   s.numberCaption,
                   u("Type"),
                   u("Nom et Prénoms"),
                   u("Date de naissance"),
                   u("Age"),
                   s.floorCaption,
                   s.categoryCaption,
                   s.serviceCaption,
                   s.agencyCaption,
                   s.sectorCaption,
                   u("Date entrée"),
                   u("Date sortie"),
                   u("#1"),
                   u("#2"),
                   u("#3"),
                   taxJustifiedShown ? u("Impôts") : QString(),
                   u("Nombre")};
    for (int p = 0; p <= PosCount; ++p) {
        if (p == PosName || p == PosSortName || (p >= PosExtra1 && p <= PosExtra1 + 2))
            continue;
        if (rc.captions[size_t(p)].isEmpty())
            continue;
        rc.menuEntries.append({rc.captions[size_t(p)], false});
    }
    for (int n = 0; n < 3; ++n) {
        const ExtraListColumn& e = rc.extras[size_t(n)];
        if (e.caption.trimmed().isEmpty())
            continue;
        rc.captions[size_t(PosExtra1 + n)] = e.caption;
        bool known = false;
        for (const auto& entry : rc.menuEntries) known = known || entry.first == e.caption;
        if (!known)
            rc.menuEntries.append({e.caption, true});
    }
    return rc;
}

MemberQueryResult runMemberQuery(data::Connection& conn, const core::Clock& clock,
                                 const ResultColumns& rc, const ConditionsInput& panels,
                                 const MemberQueryRequest& request, core::MacroRunner* macros,
                                 core::MessageService* messages) {
    MemberQueryResult result;
    const QDate date = core::readDate(request.extractionDateText);
    if (!date.isValid()) {
        if (messages)
            messages->timedMsgBox(kDateWrong, core::MsgKind::Ok, core::MsgAnswer::Ok, kDateTitle,
                                  30);
        result.status = MemberQueryResult::Status::DateRefused;
        return result;
    }
    MemberQueryRun& run = result.run;
    run.extractionDate = date;
    run.members = request.members;
    run.spouses = request.spouses;
    run.children = request.children;
    run.ageInYear = request.ageInYear;
    run.emailOnly = request.emailOnly;
    run.referenceYear = rules::referenceYearForDate(conn, clock, core::formatFrenchDate(date));
    if (run.referenceYear.isEmpty()) {
        say(messages, u("Aucune année de référence ne couvre la date d'extraction du %1 !")
                          .arg(core::formatFrenchDate(date)));
        result.status = MemberQueryResult::Status::NoReferenceYear;
        return result;
    }
    ConditionsInput in = panels;
    in.extractionDate = date;
    in.referenceYear = run.referenceYear;
    in.emailOnly = request.emailOnly;
    in.freeConditions = request.freeConditions;
    run.conditions = buildQueryConditions(conn.dialect(), in);

    // The list's columns: position 4 (a sort key of the grid) is not needed, the sort is ours.
    QList<ui::ListColumn> cols;
    QList<int> positionOfColumn;
    for (int p = 0; p <= PosTax; ++p) {
        if (p == PosSortName || (p == PosTax && !rc.taxShown))
            continue;
        const QString& caption = rc.captions[size_t(p)];
        ui::ListColumn c = ui::ListColumn::text(caption);
        if (p == PosBirth || p == PosEntry || p == PosExit)
            c = ui::ListColumn::date(caption);
        else if (p == PosAge) {
            c = ui::ListColumn::integer(caption, ui::ListTotal::None);
            c.groupDigits = true;
        } else if (p >= PosExtra1 && p < PosExtra1 + 3)
            c = extraColumn(caption, rc.extras[size_t(p - PosExtra1)].format);
        else if (p == PosTax)
            c = ui::ListColumn::money(caption, core::Money::Format::Standard);
        cols << c;
        positionOfColumn << p;
    }
    const bool counted = request.tickedColumns.contains(rc.captions[PosCount]);
    if (counted)
        cols << ui::ListColumn::integer(rc.captions[PosCount]);

    for (int p = 0; p <= PosTax; ++p) {
        const QString& caption = rc.captions[size_t(p)];
        if (p == PosName || p == PosSortName || (p == PosTax && !rc.taxShown))
            continue;
        const bool isExtra = p >= PosExtra1 && p < PosExtra1 + 3;
        if (caption.startsWith(QChar('#')) ||
            (!request.tickedColumns.contains(caption) && (isExtra || p != PosName)))
            result.hiddenKeys << caption;
    }
    result.data = ui::ListData(cols);

    if (!run.members && !run.spouses && !run.children) {
        say(messages, kQueryEmpty);
        result.status = MemberQueryResult::Status::Empty;
        return result;
    }
    QStringList parts;
    QVariantList binds;
    const int year = run.referenceYear.toInt();
    const bool kinds[3] = {run.members, run.spouses, run.children};
    for (int rank = 0; rank < 3; ++rank) {
        if (!kinds[rank])
            continue;
        PartSql part = partSql(rank, rc.taxShown, run.conditions.sql, run.conditions.binds, year);
        parts << part.sql;
        binds << part.binds;
    }

    // The block of the macros: positions 0 to 17, one list of values per position.
    struct Record {
        QString personName, memberName, number;
        int rank = 0;
        QDate birth, entry, exit;
        QVariant values[6];  // floor, category, service, agency, sector, tax
    };
    std::vector<Record> records;
    try {
        data::Query q = conn.query(parts.join(u(" UNION ALL ")), binds);
        while (q.next()) {
            Record r;
            r.personName = personName(q.value(0).toString(), q.value(1).toString());
            r.memberName = q.isNull(u("m_nom")) && q.isNull(u("m_prenoms"))
                               ? QString()
                               : personName(q.value(2).toString(), q.value(3).toString());
            r.number = q.value(4).toString();
            r.rank = q.value(5).toInt();
            r.birth = data::dateFromStorage(q.value(6));
            for (int i = 0; i < 5; ++i) r.values[i] = q.value(7 + i);
            r.entry = data::dateFromStorage(q.value(12));
            r.exit = data::dateFromStorage(q.value(13));
            if (rc.taxShown)
                r.values[5] = QVariant::fromValue(q.money(14));
            records.push_back(std::move(r));
        }
    } catch (const data::DbError&) {
        say(messages, kQueryFailed);
        result.status = MemberQueryResult::Status::Failed;
        return result;
    }
    if (records.empty()) {
        say(messages, kQueryEmpty);
        result.status = MemberQueryResult::Status::Empty;
        return result;
    }

    // Households together: member's name, number, rank, then the person's name.
    const int n = int(records.size());
    std::vector<QString> memberNames(static_cast<size_t>(n)), personNames(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        memberNames[size_t(i)] = records[size_t(i)].memberName;
        personNames[size_t(i)] = records[size_t(i)].personName;
    }
    const std::vector<qint64> memberRank = ui::frenchTextRanks(memberNames);
    const std::vector<qint64> personRank = ui::frenchTextRanks(personNames);
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Record &ra = records[size_t(a)], &rb = records[size_t(b)];
        if (memberRank[size_t(a)] != memberRank[size_t(b)])
            return memberRank[size_t(a)] < memberRank[size_t(b)];
        if (ra.number != rb.number)
            return ui::compareFrench(ra.number, rb.number) < 0;
        if (ra.rank != rb.rank)
            return ra.rank < rb.rank;
        return personRank[size_t(a)] < personRank[size_t(b)];
    });

    // The extra columns' macros work on the block before it is loaded.
    std::array<QVariantList, 3> extraValues;
    for (int e = 0; e < 3; ++e) {
        const ExtraListColumn& x = rc.extras[size_t(e)];
        const QString caption = rc.captions[size_t(PosExtra1 + e)];
        if (!macros || x.procedure.isEmpty() || !request.tickedColumns.contains(caption))
            continue;
        QVariantList block;
        for (int p = 0; p <= PosTax; ++p) {
            QVariantList column;
            column.reserve(n);
            for (int i : order) {
                const Record& r = records[size_t(i)];
                switch (p) {
                    case PosName:
                    case PosSortName:
                        column << r.personName;
                        break;
                    case PosMember:
                        column << r.memberName;
                        break;
                    case PosNumber:
                        column << (r.rank == 0 ? r.number + QChar(' ') : r.number);
                        break;
                    case PosType:
                        column << (r.rank == 0 ? u(" ") : r.rank == 1 ? u("C") : u("E"));
                        break;
                    case PosBirth:
                        column << r.birth;
                        break;
                    case PosAge:
                        column << (r.birth.isValid()
                                       ? QVariant(queryAge(r.birth, date, run.ageInYear))
                                       : QVariant());
                        break;
                    case PosEntry:
                        column << r.entry;
                        break;
                    case PosExit:
                        column << r.exit;
                        break;
                    case PosTax:
                        column << r.values[5];
                        break;
                    default:
                        if (p >= PosExtra1 && p < PosExtra1 + 3)
                            column << (extraValues[size_t(p - PosExtra1)].isEmpty()
                                           ? QVariant(QString())
                                           : extraValues[size_t(p - PosExtra1)][column.size()]);
                        else
                            column << r.values[p - PosFloor];
                }
            }
            block << QVariant(column);
        }
        const int index = PosExtra1 + e;
        QVariantList args{QVariant(block), index, 2, QVariant(), core::formatFrenchDate(date)};
        const core::MacroResult called = macros->run(u("Fonctions"), x.procedure, args);
        if (!called.ok)
            continue;
        // Only this column is taken, and only from a block that kept its shape.
        const QVariantList back = args.value(0).toList();
        if (back.size() != block.size())
            continue;
        const QVariantList column = back.value(index).toList();
        if (column.size() != n)
            continue;
        extraValues[size_t(e)] = column;
    }

    ui::ListData& d = result.data;
    d.reserve(n);
    int row = 0;
    for (int i : order) {
        const Record& r = records[size_t(i)];
        const int rr = d.appendRow();
        for (int c = 0; c < positionOfColumn.size(); ++c) {
            const int p = positionOfColumn[c];
            switch (p) {
                case PosName:
                    d.setText(rr, c, r.personName);
                    break;
                case PosMember:
                    d.setText(rr, c, r.memberName);
                    break;
                case PosNumber:
                    d.setText(rr, c, r.number);
                    break;
                case PosType:
                    d.setText(rr, c, r.rank == 0 ? u(" ") : r.rank == 1 ? u("C") : u("E"));
                    break;
                case PosBirth:
                    d.setDate(rr, c, r.birth);
                    break;
                case PosAge: {
                    const int age = queryAge(r.birth, date, run.ageInYear);
                    if (r.birth.isValid() && age != 0)
                        d.setInteger(rr, c, age);
                    break;
                }
                case PosEntry:
                    d.setDate(rr, c, r.entry);
                    break;
                case PosExit:
                    d.setDate(rr, c, r.exit);
                    break;
                case PosTax:
                    d.setValue(rr, c, r.values[5]);
                    break;
                default:
                    if (p >= PosExtra1 && p < PosExtra1 + 3) {
                        const QVariantList& values = extraValues[size_t(p - PosExtra1)];
                        if (!values.isEmpty())
                            d.setValue(rr, c, values[row]);
                    } else {
                        d.setValue(rr, c, r.values[p - PosFloor]);
                    }
            }
        }
        if (counted)
            d.setInteger(rr, int(positionOfColumn.size()), 1);
        ++row;
    }
    result.status = MemberQueryResult::Status::Loaded;
    return result;
}

}  // namespace qm::members::queries
