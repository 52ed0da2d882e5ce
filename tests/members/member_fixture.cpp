#include "member_fixture.h"

#include "members/member_sheet_layout.h"

namespace qm::test {

void MembersDb::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped())
        return;
    db_ = std::make_unique<TestDatabase>();
    // 2024 runs from September 2023; 2025, flagged as the later year, from September 2024.
    period(2024, {2023, 9, 1}, {2024, 8, 31});
    period(2025, {2024, 9, 1}, {}, true);
    newSheets();
}

void MembersDb::period(int year, QDate from, QDate to, bool later) {
    insertRow(conn(), "REFERENCES_ir",
              {{"REFERENCE_annee", year},
               {"REFERENCE_date_debut", from},
               {"REFERENCE_date_fin", to.isValid() ? QVariant(to) : QVariant()},
               {"REFERENCE_annee2", later}});
}

qint64 MembersDb::member(const QString& number, const Row& more) {
    Row row{{"OD_matricule", number}};
    row << more;
    return insertRow(conn(), "OD", row);
}

int MembersDb::count(const QString& sql, const QVariantList& binds) {
    return conn().scalar(sql, binds).toInt();
}

QVariant MembersDb::scalar(const QString& sql, const QVariantList& binds) {
    return conn().scalar(sql, binds);
}

void MembersDb::newSheets() {
    sheet = std::make_unique<ui::Panel>();
    typePanel = std::make_unique<ui::Panel>();
    members::buildMemberSheet(*sheet);
    members::buildMemberTypePanel(*typePanel);
}

}  // namespace qm::test
