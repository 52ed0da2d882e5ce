#include "data/catalogue/table_definitions.h"

namespace qm::data {

TableDef defineTable_UTILISATEURS() {
    return TableBuilder(QStringLiteral("UTILISATEURS"))
        .locked()
        .text(QStringLiteral("UTIL_code"), 5)
        .notNull()
        .text(QStringLiteral("UTIL_login"), 20)
        .noCase()
        .text(QStringLiteral("UTIL_nom"), 30)
        .smallInt(QStringLiteral("UTIL_groupe"))
        // Wide enough for an Argon2id hash in its encoded form.
        .text(QStringLiteral("UTIL_pwd"), 128)
        .yesNo(QStringLiteral("UTIL_inactif"))
        .date(QStringLiteral("UTIL_date_creation"))
        .date(QStringLiteral("UTIL_date_modif"))
        .yesNo(QStringLiteral("UTIL_sans_facturation"))
        .yesNo(QStringLiteral("UTIL_sans_remboursement"))
        .yesNo(QStringLiteral("UTIL_consultation"))
        .yesNo(QStringLiteral("UTIL_modules_uniquement"))
        // Enr numbers the rows; the user code is what must stay unique.
        .unique({QStringLiteral("UTIL_code")});
}

TableDef defineTable_VBA() {
    return TableBuilder(QStringLiteral("VBA"))
        .text(QStringLiteral("VBA_table"), 50)
        .noCase()
        .text(QStringLiteral("VBA_controle"), 255)
        .text(QStringLiteral("VBA_participationce"), 255);
}

}  // namespace qm::data
