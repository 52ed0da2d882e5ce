// Tables the shared rules read that the historical upgrade never created: the old database files
// carried them. A new installation gets them from the catalogue.
#include <QDate>

#include "core/public_holidays.h"
#include "data/catalogue/tables_additions_rules.h"
#include "data/schema/create_database.h"

namespace qm::data {

TableDef defineTable_JOURS_FERIES() {
    // Read whole by the working-days count; no unique key, old files may repeat a day.
    return TableBuilder(QStringLiteral("JOURS_FERIES")).date(QStringLiteral("JOUR_FERIE_date"));
}

TableDef defineTable_MEDIA_operations() {
    return TableBuilder(QStringLiteral("MEDIA_operations"))
        .integer(QStringLiteral("ACTIVITE_enr"))  // the registration that records the loan
        .text(QStringLiteral("MEDIA_id"), 15)
        .date(QStringLiteral("MEDIA_date_pret"))
        .date(QStringLiteral("MEDIA_date_rendu"))  // Null while the article is out
        .index({QStringLiteral("ACTIVITE_enr")})
        .onlyWhen(TableCondition::WhenMediaArticlesExists);
}

TableDef defineTable_CULTURES() {
    return TableBuilder(QStringLiteral("CULTURES"))
        .text(QStringLiteral("CULTURE_activite"), 60)
        .text(QStringLiteral("CULTURE_analytique"), 10)
        .text(QStringLiteral("CULTURE_analytique2"), 10);
}

void seedPublicHolidays(Connection& conn, int fromYear, int toYear) {
    for (int year = fromYear; year <= toYear; ++year)
        for (const QDate& day : core::frenchPublicHolidays(year))
            conn.exec(QStringLiteral("INSERT INTO JOURS_FERIES (JOUR_FERIE_date) VALUES (?)"),
                      {day});
}

namespace {

// A new database knows the public holidays of this year and the next, so that the meal tickets
// count working days from the first day.
const bool publicHolidaysSeeder = [] {
    registerDatabaseSeeder([](Connection& conn) {
        const int year = QDate::currentDate().year();
        seedPublicHolidays(conn, year, year + 1);
    });
    return true;
}();

}  // namespace

}  // namespace qm::data
