#include "members/queries/query_merge.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryFile>
#include <algorithm>
#include <numeric>

#include "core/french_format.h"
#include "core/services/macro_runner.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/query.h"
#include "output/merge_data.h"
#include "rules/family.h"
#include "rules/settings_reads.h"
#include "rules/states.h"
#include "ui/model/list/french_collation.h"

namespace qm::members::queries {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

constexpr int kChildGroups = 10;
constexpr int kChildFields = 7;

// A selected column: its SQL and the catalogue column that tells how its value is written.
struct Column {
    const char* sql;
    const char* table;
    const char* name;
};

// The member's own columns, in the order both layouts take them.
const Column kMember[] = {
    {"OD.OD_matricule", "OD", "OD_matricule"},
    {"OD.OD_genre", "OD", "OD_genre"},
    {"OD.OD_nom", "OD", "OD_nom"},
    {"OD.OD_prenoms", "OD", "OD_prenoms"},
    {"OD.OD_agence", "OD", "OD_agence"},
    {"OD.OD_service", "OD", "OD_service"},
    {"OD.OD_secteur", "OD", "OD_secteur"},
    {"OD.OD_etage", "OD", "OD_etage"},
    {"OD.OD_date_entree", "OD", "OD_date_entree"},
    {"OD.OD_sortie_date", "OD", "OD_sortie_date"},
    {"OD.OD_sortie_motif", "OD", "OD_sortie_motif"},
    {"OD.OD_categorie", "OD", "OD_categorie"},
    {"OD.OD_type_contrat", "OD", "OD_type_contrat"},
    {"OD.OD_contact_bureau", "OD", "OD_contact_bureau"},
    {"OD.OD_contact_telephone", "OD", "OD_contact_telephone"},
    {"OD.OD_contact_portable", "OD", "OD_contact_portable"},
    {"OD.OD_contact_fax", "OD", "OD_contact_fax"},
    {"OD.OD_contact_email", "OD", "OD_contact_email"},
    {"OD.OD_residence_adresse", "OD", "OD_residence_adresse"},
    {"OD.OD_residence_code_postal", "OD", "OD_residence_code_postal"},
    {"OD.OD_residence_commune", "OD", "OD_residence_commune"},
    {"OD.OD_residence_pays", "OD", "OD_residence_pays"},
    {"OD.OD_date_naissance", "OD", "OD_date_naissance"},
    {"OD.OD_nationalite", "OD", "OD_nationalite"},
    {"OD.OD_situation_famille", "OD", "OD_situation_famille"},
    {"OD.OD_mutuelle_code", "OD", "OD_mutuelle_code"},
    {"OD.OD_mutuelle_tarif", "OD", "OD_mutuelle_tarif"},
    {"OD.OD_mutuelle_nombre", "OD", "OD_mutuelle_nombre"},
    {"OD.OD_mutuelle_date_affiliation", "OD", "OD_mutuelle_date_affiliation"},
    {"OD.OD_mutuelle_date_resiliation", "OD", "OD_mutuelle_date_resiliation"},
    {"OD.OD_mutuelle_date_derniere_cotisation", "OD", "OD_mutuelle_date_derniere_cotisation"},
    {"OD.OD_mutuelle_numero", "OD", "OD_mutuelle_numero"},
    {"OD.OD_prelevement_autorisation", "OD", "OD_prelevement_autorisation"},
    {"OD.OD_rib_ets", "OD", "OD_rib_ets"},
    {"OD.OD_rib_guichet", "OD", "OD_rib_guichet"},
    {"OD.OD_rib_compte", "OD", "OD_rib_compte"},
    {"OD.OD_rib_cle", "OD", "OD_rib_cle"},
    {"OD.OD_rib_organisme", "OD", "OD_rib_organisme"},
    {"OD.OD_rib_lieu", "OD", "OD_rib_lieu"},
    {"OD.OD_rib_beneficiaire", "OD", "OD_rib_beneficiaire"},
    {"OD.OD_date_entree_societe", "OD", "OD_date_entree_societe"},
};
enum MemberIndex {
    MNumber = 0,
    MTitle = 1,
    MName = 2,
    MFirstNames = 3,
    MAgency = 4,
    MService = 5,
    MOfficePhone = 13,
    MHomePhone = 14,
    MAddress = 18,
    MMarital = 24,
    MCount = 41,
};

// The spouse of the reference year: presence, title, then the fields in layout order.
const Column kSpouse[] = {
    {"c.CONJOINT_matricule", "CONJOINTS", "CONJOINT_matricule"},
    {"c.CONJOINT_genre", "CONJOINTS", "CONJOINT_genre"},
    {"c.CONJOINT_nom", "CONJOINTS", "CONJOINT_nom"},
    {"c.CONJOINT_prenoms", "CONJOINTS", "CONJOINT_prenoms"},
    {"c.CONJOINT_date_naissance", "CONJOINTS", "CONJOINT_date_naissance"},
    {"c.CONJOINT_nationalite", "CONJOINTS", "CONJOINT_nationalite"},
    {"c.CONJOINT_bureau_telephone", "CONJOINTS", "CONJOINT_bureau_telephone"},
    {"c.CONJOINT_bureau_email", "CONJOINTS", "CONJOINT_bureau_email"},
    {"c.CONJOINT_ce", "CONJOINTS", "CONJOINT_ce"},
    {"c.CONJOINT_matricule2", "CONJOINTS", "CONJOINT_matricule2"},
    {"cs.SITUATION_libelle", "CONJOINTS_situation", "SITUATION_libelle"},
    {"c.CONJOINT_situation_date", "CONJOINTS", "CONJOINT_situation_date"},
};
enum SpouseIndex { SPresent = 0, STitle = 1, SNumber2 = 9, SCount = 12 };

// A child of the reference year: member, title, then the fields in layout order.
const Column kChild[] = {
    {"e.ENFANT_matricule", "ENFANTS", "ENFANT_matricule"},
    {"e.ENFANT_genre", "ENFANTS", "ENFANT_genre"},
    {"e.ENFANT_nom", "ENFANTS", "ENFANT_nom"},
    {"e.ENFANT_prenoms", "ENFANTS", "ENFANT_prenoms"},
    {"e.ENFANT_date_naissance", "ENFANTS", "ENFANT_date_naissance"},
    {"e.ENFANT_nationalite", "ENFANTS", "ENFANT_nationalite"},
    {"ea.A_CHARGE_libelle", "ENFANTS_a_charge", "A_CHARGE_libelle"},
    {"es.SITUATION_libelle", "ENFANTS_situation", "SITUATION_libelle"},
};
enum ChildIndex { CMember = 0, CTitle = 1, CBirth = 4, CCount = 8 };

const Column kIncome[] = {
    {"r.REVENU_annee", "REVENUS", "REVENU_annee"},
    {"r.REVENU_enfants_a_charge", "REVENUS", "REVENU_enfants_a_charge"},
};

data::ColumnType typeOf(const Column& c) {
    const data::ColumnDef* def = data::Catalogue::instance().column(u(c.table), u(c.name));
    return def ? def->type : data::ColumnType::Text;
}

// A stored value as the merge data writes it.
QString valueText(const QVariant& v, data::ColumnType type) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
        case data::ColumnType::Date:
            return output::mergeValueText(data::dateFromStorage(v));
        case data::ColumnType::DateTime:
            return output::mergeValueText(data::dateTimeFromStorage(v));
        case data::ColumnType::Bool:
            return output::mergeValueText(QVariant(v.toLongLong() != 0));
        case data::ColumnType::Double:
            return output::mergeValueText(QVariant(v.toDouble()));
        default:
            return output::mergeValueText(v);
    }
}

// Appends the columns to a select list; `nulls` selects typed Nulls in their place, so that
// the parts of a UNION agree on their types on every engine.
void selectColumns(QStringList& list, std::vector<data::ColumnType>& types, const Column* columns,
                   int count, bool nulls = false) {
    for (int i = 0; i < count; ++i) {
        const data::ColumnType type = typeOf(columns[i]);
        types.push_back(type);
        if (!nulls) {
            list << u(columns[i].sql);
            continue;
        }
        switch (type) {
            case data::ColumnType::Date:
                list << u("CAST(NULL AS DATE)");
                break;
            case data::ColumnType::Byte:
            case data::ColumnType::SmallInt:
                list << u("CAST(NULL AS SMALLINT)");
                break;
            default:
                list << u("CAST(NULL AS TEXT)");
        }
    }
}

// The joins of the reference year's spouses, children and incomes, and of the three label
// tables, from a base of members (0), spouses (1) or children (2); the year is bound.
QString yearJoins(int base, int year, QVariantList& binds) {
    const QString spouses = u("CONJOINTS c"), children = u("ENFANTS e");
    const QString onSpouse = u("c.CONJOINT_matricule = OD.OD_matricule AND c.CONJOINT_annee = ?");
    const QString onChild = u("e.ENFANT_matricule = OD.OD_matricule AND e.ENFANT_annee = ?");
    QString sql;
    if (base == 0) {
        sql =
            u("OD LEFT JOIN %1 ON %2 LEFT JOIN %3 ON %4").arg(spouses, onSpouse, children, onChild);
        binds << year << year;
    } else if (base == 1) {
        sql = u("%1 LEFT JOIN OD ON OD.OD_matricule = c.CONJOINT_matricule LEFT JOIN %2 ON %3")
                  .arg(spouses, children, onChild);
        binds << year;
    } else {
        sql = u("%1 LEFT JOIN OD ON OD.OD_matricule = e.ENFANT_matricule LEFT JOIN %2 ON %3")
                  .arg(children, spouses, onSpouse);
        binds << year;
    }
    sql +=
        u(" LEFT JOIN REVENUS r ON r.REVENU_matricule = OD.OD_matricule AND r.REVENU_annee = ?"
          " LEFT JOIN CONJOINTS_situation cs ON c.CONJOINT_situation = cs.SITUATION_id"
          " LEFT JOIN ENFANTS_a_charge ea ON e.ENFANT_a_charge = ea.A_CHARGE_id"
          " LEFT JOIN ENFANTS_situation es ON e.ENFANT_situation = es.SITUATION_id");
    binds << year;
    return sql;
}

// " WHERE " and the base's year and the run's conditions, bound.
QString whereText(int base, int year, const rules::SqlFragment& conditions, QVariantList& binds) {
    QStringList parts;
    if (base == 1) {
        parts << u("c.CONJOINT_annee = ?");
        binds << year;
    } else if (base == 2) {
        parts << u("e.ENFANT_annee = ?");
        binds << year;
    }
    if (!conditions.isEmpty()) {
        parts << u("(") + conditions.sql + u(")");
        binds << conditions.binds;
    }
    return parts.isEmpty() ? QString() : u(" WHERE ") + parts.join(u(" AND "));
}

std::vector<QStringList> readTexts(data::Connection& conn, const QString& sql,
                                   const QVariantList& binds,
                                   const std::vector<data::ColumnType>& types) {
    std::vector<QStringList> rows;
    data::Query q = conn.query(sql, binds);
    const int count = int(types.size());
    while (q.next()) {
        QStringList texts;
        texts.reserve(count);
        for (int i = 0; i < count; ++i) texts << valueText(q.value(i), types[size_t(i)]);
        rows.push_back(std::move(texts));
    }
    return rows;
}

QString quotedCaption(const QString& caption) {
    QString c = caption;
    c.replace(QChar('"'), u("\"\""));
    return QChar('"') + c + QChar('"');
}

// The temporary data file ("txt" prefix, in the temporary folder); empty when none can be made.
QString newTempFile() {
    QTemporaryFile temp(QDir::temp().filePath(u("txtXXXXXX.txt")));
    temp.setAutoRemove(false);
    if (!temp.open())
        return {};
    return temp.fileName();
}

MergeDataFile writeFile(const QStringList& names, const std::vector<QStringList>& lines,
                        const std::vector<int>& order) {
    MergeDataFile out;
    out.path = newTempFile();
    if (out.path.isEmpty())
        return out;
    QFile file(out.path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok) {
        output::MergeDataWriter writer(file);
        ok = writer.writeLine(names);
        for (int i : order) ok = ok && writer.writeLine(lines[size_t(i)]);
        file.close();
        ok = ok && file.error() == QFileDevice::NoError;
    }
    if (!ok) {
        QFile::remove(out.path);
        out.path.clear();
        return out;
    }
    out.status = MergeDataFile::Status::Written;
    return out;
}

// The order of the lines: agency or service when asked, then the keys, each compared the French
// way.
std::vector<int> sortedOrder(const std::vector<std::vector<QString>>& keys) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    if (keys.empty())
        return order;
    const size_t width = keys.front().size();
    std::vector<std::vector<qint64>> ranks(width);
    for (size_t k = 0; k < width; ++k) {
        std::vector<QString> column;
        column.reserve(keys.size());
        for (const auto& row : keys) column.push_back(row[k]);
        ranks[k] = ui::frenchTextRanks(column);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < width; ++k)
            if (ranks[k][size_t(a)] != ranks[k][size_t(b)])
                return ranks[k][size_t(a)] < ranks[k][size_t(b)];
        return false;
    });
    return order;
}

QString sortField(const QStringList& member, MergeSort sort) {
    if (sort == MergeSort::Agency)
        return member[MAgency];
    if (sort == MergeSort::Service)
        return member[MService];
    return {};
}

QString memberTitle(const QString& code) {
    const QString title = rules::titleText(code.isEmpty() ? QVariant() : QVariant(code.toInt()));
    return title.isEmpty() ? u(" ") : title;
}

}  // namespace

MergeContext loadMergeContext(data::Connection& conn) {
    return {rules::getLicenceSetting(conn, u("LICENCE_nom")), loadMemberSettings(conn)};
}

bool isCvlTemplate(const QString& templatePath) {
    return templatePath.contains(u("Fiche de calcul du CVL"));
}

bool runsIncomeMacro(const QString& templatePath) {
    return isCvlTemplate(templatePath) || templatePath.contains(u("Listing Salariés"));
}

QString memberCardFieldList(const MemberSettings& s, bool cvl) {
    QStringList f = {u("matricule"),
                     u("genre"),
                     u("nom"),
                     u("prenoms"),
                     u("ce"),
                     quotedCaption(s.agencyCaption),
                     quotedCaption(s.serviceCaption),
                     quotedCaption(s.sectorCaption),
                     quotedCaption(s.floorCaption),
                     u("date_entree"),
                     u("date_sortie"),
                     u("motif_sortie"),
                     quotedCaption(s.categoryCaption),
                     quotedCaption(s.contractCaption)};
    f << u("telephone_bureau,telephone_perso,mobile,telecopie,email,objet,adresse,code_postal,"
           "commune,pays,date_naissance,nationalite,situation_familiale,mutuelle_code,"
           "mutuelle_tarif,mutuelle_nombre,mutuelle_date_affiliation,mutuelle_date_resiliation,"
           "mutuelle_date_derniere_cotisation,mutuelle_numero,prelevement_autorisation,rib_ets,"
           "rib_guichet,rib_compte,rib_cle,rib_organisme,rib_lieu,rib_beneficiaire,"
           "date_entree_societe,conjoint_genre,conjoint_nom,conjoint_prenoms,"
           "conjoint_date_naissance,conjoint_nationalite,conjoint_telephone,conjoint_email,"
           "conjoint_ce,conjoint_matricule2,conjoint_situation,conjoint_situation_date")
             .split(QChar(','));
    static const char* const suffixes[kChildFields] = {
        "sexe", "nom", "prenoms", "date_naissance", "nationalite", "a_charge", "situation"};
    for (int n = 1; n <= kChildGroups; ++n)
        for (const char* suffix : suffixes) f << u("enfant%1_%2").arg(n).arg(u(suffix));
    f << u("revenu_ir");
    if (cvl)
        f << u("revenu_enfants_a_charge") << u("revenu_cvl");
    return f.join(QChar(','));
}

QString personListFieldList(const MemberSettings& s) {
    QStringList f = {u("ce"),
                     u("nom"),
                     u("prenoms"),
                     u("matricule"),
                     u("rang"),
                     u("genre"),
                     quotedCaption(s.agencyCaption),
                     quotedCaption(s.serviceCaption),
                     quotedCaption(s.sectorCaption),
                     quotedCaption(s.floorCaption),
                     u("date_entree"),
                     u("date_sortie"),
                     u("motif_sortie"),
                     quotedCaption(s.categoryCaption),
                     quotedCaption(s.contractCaption)};
    f << u("telephone,mobile,telecopie,email,objet,adresse,code_postal,commune,pays,"
           "date_naissance,nationalite,situation_familiale,mutuelle_code,mutuelle_tarif,"
           "mutuelle_nombre,mutuelle_date_affiliation,mutuelle_date_resiliation,"
           "mutuelle_date_derniere_cotisation,mutuelle_numero,prelevement_autorisation,rib_ets,"
           "rib_guichet,rib_compte,rib_cle,rib_organisme,rib_lieu,OD_rib_beneficiaire,"
           "OD_date_entree_societe,conjoint_genre,conjoint_nom,conjoint_prenoms,"
           "conjoint_date_naissance,conjoint_nationalite,conjoint_telephone,conjoint_email,"
           "conjoint_ce,conjoint_situation,conjoint_situation_date,enfant_genre,enfant_nom,"
           "enfant_prenoms,enfant_date_naissance,enfant_nationalite,enfant_a_charge,"
           "enfant_situation")
             .split(QChar(','));
    return f.join(QChar(','));
}

QString mergeSubject(const QString& organisation, const QString& title, bool emailMode) {
    if (!emailMode)
        return title;
    return organisation + u(" - ") + (title.isEmpty() ? u("Publipostage") : title);
}

MergeDataFile writeMemberCardData(data::Connection& conn, const MergeContext& context,
                                  const MemberQueryRun& run, const QString& templatePath,
                                  const QString& subject, MergeSort sort,
                                  core::MacroRunner* macros) {
    MergeDataFile out;
    const int year = run.referenceYear.toInt();
    const bool cvl = isCvlTemplate(templatePath);

    // The members with their spouse and income; the children are joined as the result joins
    // them, so that the conditions on their columns select the same members.
    QStringList select;
    std::vector<data::ColumnType> types;
    selectColumns(select, types, kMember, MCount);
    selectColumns(select, types, kSpouse, SCount);
    selectColumns(select, types, kIncome, 2);
    QVariantList binds;
    QString sql =
        u("SELECT DISTINCT ") + select.join(u(", ")) + u(" FROM ") + yearJoins(0, year, binds);
    sql += whereText(0, year, run.conditions, binds);

    QStringList childSelect{u("e.Enr")};
    std::vector<data::ColumnType> childTypes{data::ColumnType::Int};
    selectColumns(childSelect, childTypes, kChild, CCount);
    QVariantList childBinds;
    QString childSql = u("SELECT DISTINCT ") + childSelect.join(u(", ")) + u(" FROM ") +
                       yearJoins(2, year, childBinds);
    childSql += whereText(2, year, run.conditions, childBinds);

    std::vector<QStringList> members, children;
    std::vector<QDate> births;
    try {
        members = readTexts(conn, sql, binds, types);
        if (!members.empty()) {
            data::Query q = conn.query(childSql, childBinds);
            while (q.next()) {
                QStringList texts;
                for (int i = 1; i <= CCount; ++i)
                    texts << valueText(q.value(i), childTypes[size_t(i)]);
                births.push_back(data::dateFromStorage(q.value(1 + CBirth)));
                children.push_back(std::move(texts));
            }
        }
    } catch (const data::DbError&) {
        return out;
    }
    if (members.empty()) {
        out.status = MergeDataFile::Status::Empty;
        return out;
    }

    // The lines in layout order.
    const int width = 54 + kChildGroups * kChildFields + 1 + (cvl ? 2 : 0);
    std::vector<QStringList> lines;
    lines.reserve(members.size());
    std::vector<std::vector<QString>> keys;
    QHash<QString, int> lineOfMember;
    for (const QStringList& row : members) {
        const QStringList m = row.mid(0, MCount);
        const QStringList sp = row.mid(MCount, SCount);
        const QStringList income = row.mid(MCount + SCount);
        QStringList l;
        l.reserve(width);
        const QString title = memberTitle(m[MTitle]);
        l << m[MNumber] << title << m[MName] << m[MFirstNames] << context.organisation;
        for (int i = MAgency; i < MOfficePhone; ++i) l << m[i];
        for (int i = MOfficePhone; i < MAddress; ++i) l << m[i];
        l << subject;
        for (int i = MAddress; i < MCount; ++i) {
            if (i == MMarital)
                l << (title.trimmed().isEmpty() || m[i].isEmpty()
                          ? QString()
                          : rules::maritalStatusLabel(title, m[i]));
            else
                l << m[i];
        }
        // The spouse's title only when the member has a spouse of the year.
        const bool spouse = !sp[SPresent].isEmpty();
        l << (spouse ? (sp[STitle] == u("1") ? u("Monsieur") : u("Madame")) : QString());
        for (int i = STitle + 1; i < SCount; ++i) l << sp[i];
        for (int i = 0; i < kChildGroups * kChildFields; ++i) l << QString();
        l << (income[0].isEmpty() ? run.referenceYear : income[0]);
        if (cvl)
            l << income[1] << QString();
        // The first line of a member receives the children.
        if (!lineOfMember.contains(m[MNumber]))
            lineOfMember.insert(m[MNumber], int(lines.size()));
        keys.push_back({sortField(m, sort), m[MName], m[MFirstNames], m[MNumber]});
        lines.push_back(std::move(l));
    }

    // The children by member and birth date, the oldest first, those without a date last; only
    // ten groups: the members whose further children are left out are named.
    std::vector<int> childOrder(children.size());
    std::iota(childOrder.begin(), childOrder.end(), 0);
    std::stable_sort(childOrder.begin(), childOrder.end(), [&](int a, int b) {
        const QString &ma = children[size_t(a)][CMember], &mb = children[size_t(b)][CMember];
        if (ma != mb)
            return ma < mb;
        const QDate &da = births[size_t(a)], &db = births[size_t(b)];
        if (da.isValid() != db.isValid())
            return da.isValid();
        return da < db;
    });
    QHash<QString, int> placed;
    constexpr int firstChildField = 54;
    for (int i : childOrder) {
        const QStringList& c = children[size_t(i)];
        const auto line = lineOfMember.constFind(c[CMember]);
        if (line == lineOfMember.cend())
            continue;
        const int group = placed.value(c[CMember]);
        placed[c[CMember]] = group + 1;
        if (group >= kChildGroups) {
            if (group == kChildGroups) {
                const QStringList& l = lines[size_t(*line)];
                out.cutMembers << QStringList{l[0], l[2], l[3]}.join(QChar(' ')).trimmed();
            }
            continue;
        }
        QStringList& l = lines[size_t(*line)];
        const int at = firstChildField + group * kChildFields;
        l[at] = c[CTitle] == u("1") ? u("G") : c[CTitle] == u("3") ? u("F") : QString();
        for (int f = 1; f < kChildFields; ++f) l[at + f] = c[CTitle + f];
    }

    // The rate of "onRevenus", afresh for each member; empty when the macro fails.
    if (macros && runsIncomeMacro(templatePath)) {
        for (QStringList& l : lines) {
            QVariantList args{l[0], run.referenceYear, QVariant(0.0f)};
            const core::MacroResult r = macros->run(u("Fonctions"), u("onRevenus"), args);
            if (cvl)
                l[width - 1] =
                    r.ok ? core::formatPercent(double(args.value(2).toFloat())) : QString();
        }
    }

    const QStringList names = output::splitMergeFields(memberCardFieldList(context.captions, cvl));
    MergeDataFile written = writeFile(names, lines, sortedOrder(keys));
    written.cutMembers = out.cutMembers;
    return written;
}

MergeDataFile writePersonListData(data::Connection& conn, const MergeContext& context,
                                  const MemberQueryRun& run, const QString& subject,
                                  MergeSort sort) {
    MergeDataFile out;
    const int year = run.referenceYear.toInt();
    const bool kinds[3] = {run.members, run.spouses, run.children};
    QStringList parts;
    QVariantList binds;
    std::vector<data::ColumnType> types;
    for (int base = 0; base < 3; ++base) {
        if (!kinds[base])
            continue;
        QStringList select{QString::number(base + 1)};
        types.clear();
        types.push_back(data::ColumnType::Int);
        selectColumns(select, types, kMember, MCount);
        selectColumns(select, types, kSpouse, SCount, base != 1);
        selectColumns(select, types, kChild, CCount, base != 2);
        QString part = u("SELECT DISTINCT ") + select.join(u(", ")) + u(" FROM ") +
                       yearJoins(base, year, binds);
        part += whereText(base, year, run.conditions, binds);
        parts << part;
    }
    if (parts.isEmpty()) {
        out.status = MergeDataFile::Status::Empty;
        return out;
    }
    std::vector<QStringList> rows;
    try {
        rows = readTexts(conn, parts.join(u(" UNION ALL ")), binds, types);
    } catch (const data::DbError&) {
        return out;
    }
    if (rows.empty()) {
        out.status = MergeDataFile::Status::Empty;
        return out;
    }

    std::vector<QStringList> lines;
    std::vector<std::vector<QString>> keys;
    lines.reserve(rows.size());
    for (const QStringList& row : rows) {
        const QString rank = row[0];
        const QStringList m = row.mid(1, MCount);
        const QStringList sp = row.mid(1 + MCount, SCount);
        const QStringList ch = row.mid(1 + MCount + SCount, CCount);
        QStringList l;
        l.reserve(60);
        l << context.organisation << m[MName] << m[MFirstNames] << m[MNumber] << rank
          << memberTitle(m[MTitle]);
        for (int i = MAgency; i < MOfficePhone; ++i) l << m[i];
        l << m[MHomePhone];
        for (int i = MHomePhone + 1; i < MAddress; ++i) l << m[i];
        l << subject;
        for (int i = MAddress; i < MCount; ++i) l << m[i];
        if (rank == u("2")) {
            l << (sp[STitle] == u("1") ? u("Monsieur") : u("Madame"));
            for (int i = STitle + 1; i < SCount; ++i)
                if (i != SNumber2)
                    l << sp[i];
        } else {
            for (int i = 0; i < 10; ++i) l << QString();
        }
        if (rank == u("3")) {
            l << (ch[CTitle] == u("1") ? u("Monsieur") : u("Mademoiselle"));
            for (int i = CTitle + 1; i < CCount; ++i) l << ch[i];
        } else {
            for (int i = 0; i < 7; ++i) l << QString();
        }
        const QString personName = rank == u("2")   ? sp[2] + QChar(' ') + sp[3]
                                   : rank == u("3") ? ch[2] + QChar(' ') + ch[3]
                                                    : QString();
        keys.push_back(
            {sortField(m, sort), m[MName], m[MFirstNames], m[MNumber], rank, personName});
        lines.push_back(std::move(l));
    }
    return writeFile(output::splitMergeFields(personListFieldList(context.captions)), lines,
                     sortedOrder(keys));
}

MergeDataFile writeMergeDataLines(const QStringList& names, const std::vector<QStringList>& lines) {
    std::vector<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    return writeFile(names, lines, order);
}

bool reportMergeData(const MergeDataFile& file, core::MessageService* messages) {
    if (!messages)
        return file.status == MergeDataFile::Status::Written;
    auto say = [&](const QString& text) {
        messages->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok, kQueryTitle, 30);
    };
    switch (file.status) {
        case MergeDataFile::Status::Empty:
            say(kQueryEmpty);
            return false;
        case MergeDataFile::Status::Failed:
            say(kQueryFailed);
            return false;
        case MergeDataFile::Status::Written:
            break;
    }
    if (!file.cutMembers.isEmpty())
        say(u("Les fiches ne reprennent que dix enfants : les enfants suivants de ces adhérents "
              "n'y figurent pas.\n") +
            file.cutMembers.join(QChar('\n')));
    return true;
}

}  // namespace qm::members::queries
