#include "members/member_save.h"

#include <QSet>

#include "core/text.h"
#include "data/connection.h"
#include "members/member_usage.h"
#include "rules/db_support.h"

namespace qm::members {

namespace {

const QString kSpouseNumber = QStringLiteral("CONJOINT_matricule");
const QString kSpouseYear = QStringLiteral("CONJOINT_annee");
const QString kChildNumber = QStringLiteral("ENFANT_matricule");
const QString kChildYear = QStringLiteral("ENFANT_annee");

// The child columns the sheet edits: the ones a later year's copy follows.
const QStringList& childSheetColumns() {
    static const QStringList columns = {QStringLiteral("ENFANT_nom"),
                                        QStringLiteral("ENFANT_prenoms"),
                                        QStringLiteral("ENFANT_date_naissance"),
                                        QStringLiteral("ENFANT_genre"),
                                        QStringLiteral("ENFANT_nationalite"),
                                        QStringLiteral("ENFANT_situation"),
                                        QStringLiteral("ENFANT_a_charge"),
                                        QStringLiteral("ENFANT_photo"),
                                        QStringLiteral("ENFANT_non_actif")};
    return columns;
}

std::optional<data::Record> firstRow(data::Connection& conn, const char* table,
                                     const char* numberColumn, const char* yearColumn,
                                     const QString& number, qint64 year) {
    data::Query q =
        conn.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ? ORDER BY Enr")
                       .arg(QString::fromLatin1(table), QString::fromLatin1(numberColumn),
                            QString::fromLatin1(yearColumn)),
                   {number, year});
    if (!q.next())
        return std::nullopt;
    return data::Record::fromQuery(rules::catalogueTable(QString::fromLatin1(table)), q);
}

void deleteRow(data::Connection& conn, const char* table, qint64 enr) {
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE Enr = ?").arg(QString::fromLatin1(table)),
              {enr});
}

void copyFields(const data::Record& from, data::Record& to, const QSet<QString>& skipped) {
    for (const QString& name : from.fieldNames())
        if (!skipped.contains(name) && to.hasField(name))
            to.setValue(name, from.value(name));
}

// The spouse of the later year follows the sheet; what the sheet does not show stays.
void writeLaterSpouse(data::Connection& conn, const MemberRecord& doc, const QString& number,
                      qint64 year) {
    std::optional<data::Record> row =
        firstRow(conn, "CONJOINTS", "CONJOINT_matricule", "CONJOINT_annee", number, year);
    if (!doc.hasSpouse) {
        if (row)
            deleteRow(conn, "CONJOINTS", row->enr());
        return;
    }
    data::Record target =
        row ? *row : data::Record(rules::catalogueTable(QStringLiteral("CONJOINTS")));
    copyFields(doc.spouse, target,
               {QStringLiteral("Enr"), kSpouseNumber, kSpouseYear,
                QStringLiteral("CONJOINT_nom_patronymique")});
    target.setValue(kSpouseNumber, number);
    target.setValue(kSpouseYear, year);
    target.save(conn);
}

bool sameChild(const data::Record& row, const QString& name, const QString& firstNames,
               const QDate& birth) {
    return core::equalsNoCase(row.value(QStringLiteral("ENFANT_nom")).toString().trimmed(),
                              name.trimmed()) &&
           core::equalsNoCase(row.value(QStringLiteral("ENFANT_prenoms")).toString().trimmed(),
                              firstNames.trimmed()) &&
           row.value(QStringLiteral("ENFANT_date_naissance")).toDate() == birth;
}

void writeLaterChildren(data::Connection& conn, const MemberRecord& doc, const QString& number,
                        qint64 year) {
    const data::TableDef& def = rules::catalogueTable(QStringLiteral("ENFANTS"));
    QList<data::Record> rows;
    {
        data::Query q = conn.query(
            QStringLiteral("SELECT * FROM ENFANTS WHERE ENFANT_matricule = ? AND ENFANT_annee = ? "
                           "ORDER BY Enr"),
            {number, year});
        while (q.next()) rows << data::Record::fromQuery(def, q);
    }
    QList<bool> used(rows.size(), false);
    auto match = [&](const QString& name, const QString& firstNames, const QDate& birth) {
        for (int i = 0; i < rows.size(); ++i)
            if (!used[i] && sameChild(rows[i], name, firstNames, birth)) {
                used[i] = true;
                return i;
            }
        return -1;
    };
    // Children taken off the sheet leave the later year too.
    QSet<qint64> kept;
    for (const MemberChild& child : doc.children) kept.insert(child.row.enr());
    for (const MemberRecord::LoadedChild& loaded : doc.loadedChildren)
        if (!kept.contains(loaded.enr))
            if (const int i = match(loaded.name, loaded.firstNames, loaded.birth); i >= 0)
                deleteRow(conn, "ENFANTS", rows[i].enr());
    for (const MemberChild& child : doc.children) {
        const bool wasLoaded = child.row.enr() != 0;
        int i = wasLoaded ? match(child.loadedName, child.loadedFirstNames, child.loadedBirth) : -1;
        if (i < 0)
            i = match(child.row.value(QStringLiteral("ENFANT_nom")).toString(),
                      child.row.value(QStringLiteral("ENFANT_prenoms")).toString(),
                      child.row.value(QStringLiteral("ENFANT_date_naissance")).toDate());
        data::Record target = i >= 0 ? rows[i] : data::Record(def);
        for (const QString& column : childSheetColumns())
            target.setValue(column, child.row.value(column));
        if (i < 0) {
            target.setValue(kChildNumber, number);
            target.setValue(kChildYear, year);
            target.setValue(QStringLiteral("ENFANT_forfait_enfance"),
                            QVariant::fromValue(child.packageUsed));
        }
        target.save(conn);
    }
}

}  // namespace

QString memberSaveRefusal(data::Connection& conn, const MemberRecord& doc) {
    const QString number = doc.number();
    const QVariant other =
        conn.scalar(QStringLiteral("SELECT Enr FROM OD WHERE %1 AND Enr <> ?")
                        .arg(conn.dialect().equalsNoCase(QStringLiteral("OD_matricule"))),
                    {number, doc.member.enr()});
    if (other.isValid())
        return QStringLiteral("Le code est déjà utilisé");
    if (!doc.isNew() && doc.loadedNumber != number) {
        const QString refusal =
            usageRefusal(memberNumberUsage(conn, doc.loadedNumber), doc.loadedNumber, false);
        if (!refusal.isEmpty())
            return refusal;
    }
    const QString rum = doc.member.value(QStringLiteral("OD_rum")).toString().trimmed();
    if (!rum.isEmpty() &&
        conn.scalar(QStringLiteral("SELECT Enr FROM OD WHERE OD_rum = ? AND Enr <> ?"),
                    {rum, doc.member.enr()})
            .isValid())
        return QStringLiteral(
                   "La référence unique de mandat %1 est déjà attribuée à un autre "
                   "adhérent : générez-en une nouvelle.")
            .arg(rum);
    return {};
}

void writeFamilyRows(data::Connection& conn, MemberRecord& doc, const QString& laterYear) {
    const QString number = doc.number();
    const qint64 year = rules::numberOf(doc.years.reference);
    if (doc.years.hasReference()) {
        // The spouse of the reference year, in place.
        if (doc.hasSpouse) {
            doc.spouse.setValue(kSpouseNumber, number);
            doc.spouse.setValue(kSpouseYear, year);
            doc.spouse.save(conn);
        } else if (!doc.spouse.isNew()) {
            deleteRow(conn, "CONJOINTS", doc.spouse.enr());
            doc.spouse = data::Record(rules::catalogueTable(QStringLiteral("CONJOINTS")));
        }
        // The children: removed ones deleted, the others updated or added.
        QSet<qint64> kept;
        for (const MemberChild& child : doc.children) kept.insert(child.row.enr());
        for (const MemberRecord::LoadedChild& loaded : doc.loadedChildren)
            if (!kept.contains(loaded.enr))
                deleteRow(conn, "ENFANTS", loaded.enr);
        for (MemberChild& child : doc.children) {
            child.row.setValue(kChildNumber, number);
            child.row.setValue(kChildYear, year);
            child.row.save(conn);
        }
        if (!laterYear.isEmpty() && laterYear != doc.years.reference) {
            writeLaterSpouse(conn, doc, number, rules::numberOf(laterYear));
            writeLaterChildren(conn, doc, number, rules::numberOf(laterYear));
        }
    }
    // The incomes of the year the sheet shows: the stored row of that year, or a new one.
    const QString incomeYear = doc.incomes.value(QStringLiteral("REVENU_annee")).toString();
    if (rules::holdsNumber(incomeYear)) {
        data::Record target = loadIncomes(conn, number, incomeYear);
        copyFields(doc.incomes, target, {QStringLiteral("Enr")});
        target.setValue(QStringLiteral("REVENU_matricule"), number);
        target.save(conn);
        doc.incomes = target;
    }
    // What the next save compares with.
    doc.loadedChildren.clear();
    for (MemberChild& child : doc.children) {
        child.loadedName = child.row.value(QStringLiteral("ENFANT_nom")).toString();
        child.loadedFirstNames = child.row.value(QStringLiteral("ENFANT_prenoms")).toString();
        child.loadedBirth = child.row.value(QStringLiteral("ENFANT_date_naissance")).toDate();
        doc.loadedChildren.append(
            {child.row.enr(), child.loadedName, child.loadedFirstNames, child.loadedBirth});
    }
    doc.loadedNumber = number;
}

}  // namespace qm::members
