#include <gtest/gtest.h>

#include "payments/batches/batch_sheet.h"

namespace qm::payments::test {
namespace {

// code, caption, ticked, shown, read
using Strip = QList<std::tuple<QString, QString, bool, bool, bool>>;

Strip strip(BatchSheetKind kind, bool loaded) {
    Strip out;
    for (const BatchModule& m : batchModules(kind, loaded))
        out.append({m.code, m.caption, m.ticked, m.shown, m.read});
    return out;
}

TEST(BatchModules, TransferStripTicksBothModulesAlways) {
    const Strip expected{{"MA", QString::fromUtf8("Multi-activités"), true, true, true},
                         {"REMBT", "Remboursement", true, true, true}};
    EXPECT_EQ(strip(BatchSheetKind::Transfers, false), expected);
    EXPECT_EQ(strip(BatchSheetKind::Transfers, true), expected);
}

// The direct-debit strip never reads the service vouchers, hides them once loaded, and lets the
// sales in from then on.
TEST(BatchModules, DirectDebitStripChangesOnceLoaded) {
    const QString cinema = QString::fromUtf8("Cinéma");
    EXPECT_EQ(strip(BatchSheetKind::DirectDebits, false),
              (Strip{{"ANCV", "ANCV", false, true, true},
                     {"Billetterie2", "Billetterie", false, true, true},
                     {"CD", "CESU", false, true, false},
                     {cinema, cinema, false, true, true},
                     {"Locations", "Locations", false, true, true},
                     {"ACD", "Loisirs", false, true, true},
                     {"VENTES", "Ventes", false, true, true}}));
    EXPECT_EQ(strip(BatchSheetKind::DirectDebits, true),
              (Strip{{"ANCV", "ANCV", false, true, true},
                     {"Billetterie2", "Billetterie", false, true, true},
                     {"CD", "CESU", false, false, false},
                     {cinema, cinema, false, true, true},
                     {"Locations", "Locations", false, true, true},
                     {"ACD", "Loisirs", false, true, true},
                     {"VENTES", "Ventes", true, true, true}}));
}

}  // namespace
}  // namespace qm::payments::test
