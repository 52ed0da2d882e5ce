#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include "core/money.h"
#include "data/field_io.h"
#include "data/record.h"
#include "ui/model/panel/panel.h"

using namespace qm::ui;
using qm::core::Money;
using qm::data::Record;
using qm::data::TableBuilder;
using qm::data::TableDef;

namespace {

const TableDef& table() {
    static const TableDef def = TableBuilder(QStringLiteral("ESSAI_panneau"))
                                    .text(QStringLiteral("ESSAI_lieu"), 5)
                                    .integer(QStringLiteral("ESSAI_nombre"))
                                    .money(QStringLiteral("ESSAI_montant"))
                                    .yesNo(QStringLiteral("ESSAI_accord"))
                                    .date(QStringLiteral("ESSAI_jour"))
                                    .build();
    return def;
}

// A record panel keyed by the table's columns, with what its change events said.
class PanelFieldIo : public ::testing::Test {
protected:
    void SetUp() override {
        place = panel.add(ItemType::Text, "ESSAI_lieu");
        count = panel.add(ItemType::Number, "ESSAI_nombre");
        amount = panel.add(ItemType::TextWithButton, "ESSAI_montant");
        agreed = panel.add(ItemType::CheckBox, "ESSAI_accord");
        day = panel.add(ItemType::TextDropDown, "ESSAI_jour");
        day->setDropDown(DropDown::Date);
        QObject::connect(&panel, &Panel::valueChanged, [this](PanelItem* item, Origin origin) {
            events << item->key() + (origin == Origin::Program ? " program" : " user");
        });
        QObject::connect(&panel, &Panel::checkedChanged, [this](PanelItem* item, Origin origin) {
            events << item->key() + (origin == Origin::Program ? " tick program" : " tick user");
        });
    }

    void show(const Record& record) {
        for (PanelItem* item : panel.items())
            qm::data::setControlFromField(record, item->key(), *item);
    }

    Panel panel;
    PanelItem *place, *count, *amount, *agreed, *day;
    QStringList events;
};

}  // namespace

TEST_F(PanelFieldIo, FieldsShownInItemsAreProgramChanges) {
    Record record(table());
    record.setValue("ESSAI_lieu", QStringLiteral("Lyon"));
    record.setValue("ESSAI_nombre", 1234);
    record.setValue("ESSAI_montant", QVariant::fromValue(Money::fromCents(1250)));
    record.setValue("ESSAI_accord", true);
    record.setValue("ESSAI_jour", QDate(2024, 3, 15));

    show(record);
    EXPECT_EQ(place->text(), "Lyon");
    EXPECT_EQ(count->text(), "1234");
    EXPECT_EQ(amount->text(), Money::fromCents(1250).toString(Money::Format::Currency));
    EXPECT_TRUE(agreed->isChecked());
    EXPECT_EQ(day->text(), "15/03/2024");
    EXPECT_EQ(events,
              (QStringList{"ESSAI_lieu program", "ESSAI_nombre program", "ESSAI_montant program",
                           "ESSAI_accord tick program", "ESSAI_jour program"}));

    // Zero amounts and Null leave the items as they were, and so raise nothing.
    events.clear();
    Record empty(table());
    empty.setValue("ESSAI_montant", QVariant::fromValue(Money()));
    show(empty);
    EXPECT_EQ(amount->text(), Money::fromCents(1250).toString(Money::Format::Currency));
    EXPECT_EQ(day->text(), "15/03/2024");
    EXPECT_EQ(events, QStringList{"ESSAI_accord tick program"}) << "yes/no is never Null";
}

TEST_F(PanelFieldIo, FieldsWrittenFromItemsTakeTextAndTicks) {
    Record record(table());
    place->setValue(QStringLiteral("  Die "));  // a longer text is refused, never cut
    count->setValue(QStringLiteral("12,5"));
    amount->setValue(Money::fromCents(1250).toString(Money::Format::Currency));
    agreed->setChecked(true);
    day->setValue(QStringLiteral("15/03/2024"));

    for (PanelItem* item : panel.items())
        qm::data::setFieldFromControl(record, item->key(), QString(), item);
    EXPECT_EQ(record.value("ESSAI_lieu"), QVariant(QStringLiteral("Die")));
    EXPECT_EQ(record.value("ESSAI_nombre").toInt(), 12);
    EXPECT_EQ(record.value("ESSAI_montant").value<Money>(), Money::fromCents(1250));
    EXPECT_EQ(record.value("ESSAI_accord"), QVariant(true));
    EXPECT_EQ(record.value("ESSAI_jour"), QVariant(QDate(2024, 3, 15)));

    // Emptied items: numbers and amounts take 0, text and dates Null.
    for (PanelItem* item : {place, count, amount, day}) item->setValue(QString());
    for (PanelItem* item : panel.items())
        qm::data::setFieldFromControl(record, item->key(), QString(), item);
    EXPECT_TRUE(record.isNull("ESSAI_lieu"));
    EXPECT_EQ(record.value("ESSAI_nombre").toInt(), 0);
    EXPECT_TRUE(record.value("ESSAI_montant").value<Money>().isZero());
    EXPECT_TRUE(record.isNull("ESSAI_jour"));
}
