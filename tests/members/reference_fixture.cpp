#include "reference_fixture.h"

#include "data/catalogue/catalogue.h"
#include "data/record.h"
#include "members/reference/reference_forms.h"

namespace qm::test {

void ReferenceDb::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped())
        return;
    db_ = std::make_unique<TestDatabase>();
}

QVariant ReferenceDb::scalar(const QString& sql, const QVariantList& binds) {
    return conn().scalar(sql, binds);
}

qint64 ReferenceDb::count(const QString& sql, const QVariantList& binds) {
    return scalar(sql, binds).toLongLong();
}

qint64 ReferenceDb::addRow(const char* table,
                           std::initializer_list<std::pair<const char*, QVariant>> values) {
    data::Record row(*data::Catalogue::instance().table(QString::fromUtf8(table)));
    for (const auto& [column, value] : values) row.setValue(QString::fromUtf8(column), value);
    return row.insert(conn());
}

qint64 ReferenceDb::addMember(const QString& number, const QDate& left) {
    return addRow("OD", {{"OD_matricule", number},
                         {"OD_nom", QStringLiteral("NOM ") + number},
                         {"OD_sortie_date", left.isValid() ? QVariant(left) : QVariant()}});
}

std::unique_ptr<members::LookupTableForm> ReferenceDb::open(int navigatorId) {
    auto form = members::makeReferenceForm(navigatorId, conn(), services.services());
    form->start();
    return form;
}

void ReferenceDb::type(members::LookupTableForm& form, const char* key, const QString& text) {
    ui::Panel& sheet = form.sheet();
    ui::PanelItem* item = &sheet.require(QString::fromUtf8(key));
    ASSERT_FALSE(sheet.userBeginEdit(item).cancel) << key;
    ASSERT_TRUE(sheet.userEndEdit(item, text)) << key;
}

void ReferenceDb::click(members::LookupTableForm& form, const char* key) {
    ASSERT_TRUE(form.sheet().userClick(&form.sheet().require(QString::fromUtf8(key)))) << key;
}

void ReferenceDb::choose(members::LookupTableForm& form, const char* key, const QString& entry) {
    ui::Panel& sheet = form.sheet();
    ui::PanelItem* item = &sheet.require(QString::fromUtf8(key));
    ASSERT_TRUE(sheet.userOpenList(item)) << key;
    ui::PanelItem* chosen = item->entryByCaption(entry);
    ASSERT_NE(chosen, nullptr) << key << " has no entry " << entry.toStdString();
    ASSERT_TRUE(sheet.userChooseEntry(item, chosen)) << key;
}

void ReferenceDb::run(members::LookupTableForm& form, const char* command, qint64 row) {
    if (row != 0)
        form.select(row);
    form.onMenuAction(QString::fromUtf8(command));
}

}  // namespace qm::test
