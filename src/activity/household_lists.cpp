#include "activity/household_lists.h"

#include <algorithm>

#include "activity/activity_context.h"
#include "core/dates.h"
#include "data/connection.h"
#include "ui/model/dates/date_services.h"
#include "ui/model/panel/panel_item.h"

namespace qm::activity {

namespace {

// One entry per row: the caption in column 1, and the key in column 0 when `keyed`.
void addEntries(data::Connection& conn, ui::PanelItem& item, const QString& sql, bool keyed,
                const QVariantList& binds = {}) {
    data::Query q = conn.query(sql, binds);
    while (q.next()) {
        if (!keyed) {
            item.addEntry(q.value(0).toString());
            continue;
        }
        QString key = q.value(0).isNull() ? QString() : q.value(0).toString();
        // Two rows of a reference table with one number: the second is still offered.
        if (item.subItem(key))
            key.clear();
        item.addEntry(q.value(1).toString(), key);
    }
}

void addDistinct(data::Connection& conn, ui::PanelItem& item, const QString& table,
                 const QString& column) {
    addEntries(conn, item,
               QStringLiteral("SELECT %2 FROM %1 GROUP BY %2 HAVING %2 IS NOT NULL ORDER BY %2")
                   .arg(table, column),
               false);
}

// A reference table's entries by their number, the number as key.
void addNumbered(data::Connection& conn, ui::PanelItem& item, const QString& table,
                 const QString& id, const QString& label) {
    addEntries(conn, item,
               QStringLiteral("SELECT %2, %3 FROM %1 ORDER BY %2").arg(table, id, label), true);
}

}  // namespace

void FillSpouseFirstNames(data::Connection& conn, ui::PanelItem& item) {
    addDistinct(conn, item, QStringLiteral("CONJOINTS"), QStringLiteral("CONJOINT_prenoms"));
}

void FillSpouseSituations(data::Connection& conn, ui::PanelItem& item) {
    addNumbered(conn, item, QStringLiteral("CONJOINTS_situation"), QStringLiteral("SITUATION_id"),
                QStringLiteral("SITUATION_libelle"));
}

void FillChildFirstNames(data::Connection& conn, ui::PanelItem& item) {
    addDistinct(conn, item, QStringLiteral("ENFANTS"), QStringLiteral("ENFANT_prenoms"));
}

void FillDependantKinds(data::Connection& conn, ui::PanelItem& item) {
    addNumbered(conn, item, QStringLiteral("ENFANTS_a_charge"), QStringLiteral("A_CHARGE_id"),
                QStringLiteral("A_CHARGE_libelle"));
}

int childSituationAge(const QString& birthDate, const QString& referenceDate) {
    const QDate birth = core::readDate(birthDate);
    const QDate reference = core::readDate(referenceDate);
    if (!birth.isValid() || !reference.isValid())
        return 0;
    return std::max(0, ui::ageAtDate(birth, reference));
}

void FillChildSituations(data::Connection& conn, ui::PanelItem& item, const QString& birthDate,
                         const QString& referenceDate) {
    const int age = childSituationAge(birthDate, referenceDate);
    addEntries(conn, item,
               QStringLiteral("SELECT SITUATION_id, SITUATION_libelle FROM ENFANTS_situation "
                              "WHERE SITUATION_age_mini <= ? "
                              "AND (SITUATION_age_maxi >= ? OR SITUATION_age_maxi IS NULL) "
                              "ORDER BY SITUATION_id"),
               true, {age, age});
}

void FillNationalities(data::Connection& conn, ui::PanelItem& item) {
    addDistinct(conn, item, QStringLiteral("OD"), QStringLiteral("OD_nationalite"));
}

}  // namespace qm::activity
