#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "core/french_format.h"
#include "core/money.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/list/list_printable.h"

using namespace qm::ui;
using qm::core::Money;

namespace {

// Registrations of a few activities: a text level that needs French order ("Cinéma" with an
// accent, names starting with É), amounts summed exactly, a count column and an average.
ListData registrations() {
    ListData d({ListColumn::text("Activité"), ListColumn::text("Nom"), ListColumn::money("Montant"),
                ListColumn::integer("Nombre"), ListColumn::real("Taux", ListTotal::Average, 2),
                ListColumn::date("Inscription")});
    struct Row {
        qint64 key;
        const char16_t* activity;
        const char16_t* name;
        qint64 cents;
        double rate;  // < 0: empty
        QDate date;
    };
    const Row rows[] = {
        {11, u"Cinéma", u"Zoé", 1250, 0.5, {2024, 3, 1}},
        {12, u"Billetterie", u"Émile", 1000, 1.0, {2024, 3, 2}},
        {13, u"Cinéma", u"Adèle", 725, -1, {2024, 3, 3}},
        {14, u"Billetterie", u"Élodie", 1, 0.2, {2024, 3, 4}},
        {15, u"Voyages", u"Bruno", 300000, 0.75, {2024, 3, 5}},
    };
    for (const Row& r : rows) {
        const int i = d.appendRow(r.key);
        d.setText(i, 0, QString::fromUtf16(r.activity));
        d.setText(i, 1, QString::fromUtf16(r.name));
        d.setMoney(i, 2, Money::fromCents(r.cents));
        d.setInteger(i, 3, 1);
        if (r.rate >= 0)
            d.setReal(i, 4, r.rate);
        d.setDate(i, 5, r.date);
    }
    return d;
}

// One line per visible row: G<level> for a heading, T for the totals line, then the texts of
// the shown columns.
QStringList dump(const GroupedList& list) {
    QStringList out;
    for (int row : list.visibleRows()) {
        const DisplayRow& d = list.displayRow(row);
        QString line = d.kind == DisplayRow::Kind::Group   ? QStringLiteral("G%1").arg(d.level)
                       : d.kind == DisplayRow::Kind::Total ? QStringLiteral("T")
                                                           : QStringLiteral("D");
        QStringList cells;
        for (int p = 0; p < list.columnCount(); ++p)
            if (list.isColumnShown(list.columnAt(p)))
                cells << list.cellText(row, list.columnAt(p));
        out << line + QStringLiteral(" ") + cells.join(QStringLiteral("|"));
    }
    return out;
}

QString eur(qint64 cents) {
    return Money::fromCents(cents).toString(Money::Format::Currency);
}

}  // namespace

TEST(GroupedList, UngroupedListHidesTheCountAndEndsWithTheRecordCount) {
    GroupedList list;
    list.setCurrentColumn(-1);  // keep the load order
    list.setData(registrations());

    ASSERT_EQ(list.displayRowCount(), 6);
    EXPECT_FALSE(list.isColumnShown(list.columnIndex("Nombre")));
    EXPECT_EQ(list.countColumn(), list.columnIndex("Activité"));
    const int total = 5;
    EXPECT_EQ(list.displayRow(total).kind, DisplayRow::Kind::Total);
    EXPECT_EQ(list.cellText(total, list.columnIndex("Activité")), "Enr : 5");
    // Exact money: 12,50 + 10,00 + 7,25 + 0,01 + 3 000,00.
    EXPECT_EQ(list.cellValue(total, list.columnIndex("Montant")).value<Money>(),
              Money::fromCents(302976));
    EXPECT_EQ(list.cellText(total, list.columnIndex("Montant")), eur(302976));
    // The average counts the filled values only.
    EXPECT_EQ(list.cellText(total, list.columnIndex("Taux")), "0,61");
    EXPECT_EQ(list.cellText(total, list.columnIndex("Inscription")), "");
    EXPECT_EQ(list.rowKey(total), 0);
}

TEST(GroupedList, LevelsGroupTheRowsWithTotalsPerGroup) {
    struct Case {
        const char* name;
        QStringList levels;
        QStringList expected;
    };
    const Case cases[] = {
        {"one level, French order of groups and of the names inside them",
         {"Activité"},
         {"G0 Billetterie|" + eur(1001) + "|2|0,60|", "D Élodie|" + eur(1) + "|1|0,20|04/03/2024",
          "D Émile|" + eur(1000) + "|1|1,00|02/03/2024", "G0 Cinéma|" + eur(1975) + "|2|0,50|",
          "D Adèle|" + eur(725) + "|1||03/03/2024", "D Zoé|" + eur(1250) + "|1|0,50|01/03/2024",
          "G0 Voyages|" + eur(300000) + "|1|0,75|", "D Bruno|" + eur(300000) + "|1|0,75|05/03/2024",
          "T |" + eur(302976) + "|5|0,61|"}},
        {"two levels: captions take the first shown column, over its total",
         {"Activité", "Nom"},
         {"G0 Billetterie|2|0,60|", "G1 Élodie|1|0,20|", "D " + eur(1) + "|1|0,20|04/03/2024",
          "G1 Émile|1|1,00|", "D " + eur(1000) + "|1|1,00|02/03/2024", "G0 Cinéma|2|0,50|",
          "G1 Adèle|1||", "D " + eur(725) + "|1||03/03/2024", "G1 Zoé|1|0,50|",
          "D " + eur(1250) + "|1|0,50|01/03/2024", "G0 Voyages|1|0,75|", "G1 Bruno|1|0,75|",
          "D " + eur(300000) + "|1|0,75|05/03/2024", "T " + eur(302976) + "|5|0,61|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupedList list;
        list.setCurrentColumn(1);  // sort on the names within the groups
        list.setData(registrations());
        for (const QString& level : c.levels) ASSERT_TRUE(list.addLevel(level));
        list.update();
        EXPECT_EQ(dump(list), c.expected);
    }
}

TEST(GroupedList, TwoLevelHeadingsCarryTheirCaptionsAndRecordCounts) {
    GroupedList list;
    list.setData(registrations());
    list.addLevel("Activité");
    list.addLevel("Nom");
    list.update();

    // Money is the first shown column after the levels: it shows the captions of headings.
    const int caption = list.captionColumn();
    EXPECT_EQ(caption, list.columnIndex("Montant"));
    QStringList headings;
    for (const ListGroup& g : list.groups())
        headings << QStringLiteral("%1:%2:%3")
                        .arg(g.level)
                        .arg(list.cellText(g.displayRow, caption))
                        .arg(g.records);
    EXPECT_EQ(headings, QStringList({"0:Billetterie:2", "1:Élodie:1", "1:Émile:1", "0:Cinéma:2",
                                     "1:Adèle:1", "1:Zoé:1", "0:Voyages:1", "1:Bruno:1"}));
    // The count column shows while grouped, so no "Enr : " line is added.
    EXPECT_EQ(list.countColumn(), -1);
    EXPECT_EQ(list.isGroup(), "Activité");
}

TEST(GroupedList, SortingIsStableFrenchAndReversesOnEachHeaderClick) {
    GroupedList list;
    std::vector<int> reported;
    list.setSortCallback([&](int position) { reported.push_back(position); });
    ListData d({ListColumn::text("Nom"), ListColumn::integer("Rang")});
    const char16_t* names[] = {u"eve", u"Émile", u"Eve", u"Zoé", u"émile", u"Adèle", u"Émile"};
    for (int i = 0; i < 7; ++i) {
        const int r = d.appendRow(100 + i);
        d.setText(r, 0, QString::fromUtf16(names[i]));
        d.setInteger(r, 1, i);
    }
    list.setData(std::move(d));

    auto keys = [&list] {
        QList<qint64> k;
        for (int row = 0; row < list.displayRowCount(); ++row)
            if (list.isDataRow(row))
                k << list.rowKey(row);
        return k;
    };
    // Column 0 is current from the start: French order, lower case first, equal names in
    // their load order (the two "Émile").
    EXPECT_EQ(keys(), QList<qint64>({105, 104, 101, 106, 100, 102, 103}));
    list.clickHeader(0);
    EXPECT_EQ(keys(), QList<qint64>({105, 104, 101, 106, 100, 102, 103}));
    list.clickHeader(0);
    EXPECT_EQ(keys(), QList<qint64>({103, 102, 100, 101, 106, 104, 105}));
    list.clickHeader(0);
    EXPECT_EQ(list.sortOrder(0), SortOrder::Ascending);
    list.clickHeader(1);
    EXPECT_EQ(keys(), QList<qint64>({100, 101, 102, 103, 104, 105, 106}));
    EXPECT_EQ(reported, std::vector<int>({0, 0, 0, 0, 1}));
}

TEST(GroupedList, GroupBarGestures) {
    GroupedList list;
    list.setData(registrations());

    EXPECT_TRUE(list.addLevel("Activité"));
    EXPECT_FALSE(list.addLevel("Activité")) << "a column is grouped once";
    EXPECT_TRUE(list.addLevel("Nom", 0)) << "dropped left of the first button";
    EXPECT_EQ(list.levels(), QStringList({"Nom", "Activité"}));
    list.update();
    EXPECT_EQ(list.columnAt(0), list.columnIndex("Nom"));
    EXPECT_EQ(list.columnAt(1), list.columnIndex("Activité"));

    // The first click on a level's button sorts it descending, the next ascending.
    list.clickGroupButton(1);
    EXPECT_EQ(list.sortOrder(list.columnIndex("Activité")), SortOrder::Descending);
    list.clickGroupButton(1);
    EXPECT_EQ(list.sortOrder(list.columnIndex("Activité")), SortOrder::Ascending);

    // A button dropped on the grid ends its level and puts the column back there.
    list.dropLevelOnColumn(0, 3);
    EXPECT_EQ(list.levels(), QStringList({"Activité"}));
    EXPECT_EQ(list.columnAt(3), list.columnIndex("Nom"));
    EXPECT_TRUE(list.isColumnShown(list.columnIndex("Nom")));

    // A level whose column a reload removed is skipped, not fatal.
    list.addLevel("Colonne disparue");
    list.update();
    EXPECT_EQ(list.groups().front().level, 0);
    EXPECT_EQ(int(std::count_if(list.groups().begin(), list.groups().end(),
                                [](const ListGroup& g) { return g.level == 0; })),
              3);

    // Levels survive a reload; removing them all empties the list.
    list.setData(registrations());
    EXPECT_EQ(list.isGroup(), "Activité");
    list.deleteGroups();
    EXPECT_EQ(list.levelCount(), 0);
    EXPECT_EQ(list.displayRowCount(), 0);
    EXPECT_EQ(list.isGroup(), "");
}

TEST(GroupedList, EmptyListBuildsNoTotalsButStillReportsItsSortColumn) {
    int reported = -1;
    GroupedList list;
    list.setData(registrations());
    list.addLevel("Activité");
    list.setSortCallback([&](int p) { reported = p; });
    list.setData(ListData(registrations().columns()));
    EXPECT_EQ(list.displayRowCount(), 0);
    EXPECT_EQ(list.countColumn(), -1);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(list.currentRow(), -1);
}

TEST(GroupedList, OutlineDepthHidesInnerRows) {
    GroupedList list;
    list.setData(registrations());
    list.addLevel("Activité");
    list.addLevel("Nom");
    list.update();
    EXPECT_EQ(list.outlineDepth(), 2);
    EXPECT_EQ(list.outlineToolTip(), "9");  // 8 headings and the totals line

    list.setOutlineDepth(0);
    EXPECT_EQ(list.visibleRows().size(), 4u);  // three activities and the totals line
    EXPECT_EQ(list.outlineToolTip(), "4");
    list.setOutlineDepth(1);
    EXPECT_EQ(list.visibleRows().size(), 9u);
    const int firstRecord = 2;
    ASSERT_TRUE(list.isDataRow(firstRecord));
    EXPECT_FALSE(list.isRowVisible(firstRecord));
    list.setGroupExpanded(1, true);
    EXPECT_TRUE(list.isRowVisible(firstRecord));
    EXPECT_FALSE(list.isRowVisible(4));
}

TEST(GroupedList, CurrentRowAndSelection) {
    GroupedList list;
    list.setData(registrations());
    list.addLevel("Activité");
    list.update();
    // After a regrouping the first row is current: a heading has no key.
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(list.firstSelectedKey(), 0);

    list.selectRowByKey(13);
    EXPECT_EQ(list.rowKey(list.currentRow()), 13);
    EXPECT_EQ(list.firstSelectedKey(), 13);
    list.selectRowByKey(999);
    EXPECT_EQ(list.rowKey(list.currentRow()), 13) << "an unknown key leaves the row alone";

    list.selectAllRecords();
    // Within a group the rows keep their load order: the current column is the level's.
    EXPECT_EQ(list.selectedKeys(), QList<qint64>({12, 14, 11, 13, 15}));
    list.setCurrentRow(2);
    EXPECT_EQ(list.selectedKeys(), QList<qint64>({14})) << "a current row is the selection";
}

TEST(GroupedList, ColumnChooserAndSideBarRules) {
    GroupedList list;
    list.setData(ListData({ListColumn::text("A"), ListColumn::text("B"), ListColumn::text("C"),
                           ListColumn::text("D"), ListColumn::text("#1"), ListColumn::text("")}));
    auto offered = [](const QString& key) -> std::optional<bool> {
        if (key == "B")
            return true;
        if (key == "C")
            return false;
        return std::nullopt;
    };
    list.applyColumnChooser(offered);
    QStringList order;
    for (int p = 0; p < list.columnCount(); ++p) order << list.data().column(list.columnAt(p)).key;
    EXPECT_EQ(order, QStringList({"A", "B", "D", "#1", "", "C"}));

    list.applySideBarVisibility(offered);
    QStringList shown;
    for (int p = 0; p < list.columnCount(); ++p)
        if (list.isColumnShown(list.columnAt(p)))
            shown << list.data().column(list.columnAt(p)).key;
    EXPECT_EQ(shown, QStringList({"A", "B", "D"}));
}

TEST(GroupedList, BarcodeColumnNeedsItsFontOrAnIdentifierColumn) {
    GroupedList list;
    list.setData(ListData({ListColumn::text("Titre"), ListColumn::barcode("Code Barres")}));
    EXPECT_FALSE(list.isColumnShown(1));
    list.setBarcodeFontReady(true);
    EXPECT_TRUE(list.isColumnShown(1));
    list.setBarcodeFontReady(false);
    list.setData(ListData({ListColumn::text("Identifiant"), ListColumn::barcode("Code Barres")}));
    EXPECT_TRUE(list.isColumnShown(1));

    QString text = "  AB 12  ";
    EXPECT_EQ(barcodeText(text), "*AB=12* ");
    EXPECT_EQ(text, "AB 12");
}

TEST(GroupedList, PhotoShowsOnAOneRecordList) {
    QTemporaryDir photos;
    QFile file(photos.filePath("dupont.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ListData d(
        {ListColumn::text("Nom"), ListColumn::image("Photo OD", photos.path(), ImageKind::Photo)});
    const int r = d.appendRow(7);
    d.setText(r, 0, "Dupont");
    d.setText(r, 1, "dupont.jpg");
    GroupedList list;
    list.setData(std::move(d));

    EXPECT_EQ(list.picturePath(0, 1), photos.filePath("dupont.jpg"));
    EXPECT_EQ(list.pictureRowHeight(0), 2000);
    EXPECT_EQ(list.pictureRowHeight(1), 0) << "the totals line has no picture";

    // A missing file draws nothing and keeps the normal height.
    ListData missing(list.data().columns());
    missing.setText(missing.appendRow(8), 1, "absent.jpg");
    list.setData(std::move(missing));
    EXPECT_EQ(list.picturePath(0, 1), "");
    EXPECT_EQ(list.pictureRowHeight(0), 0);
}

TEST(GroupedList, PrintableListHoldsShownColumnsAndVisibleLines) {
    GroupedList list;
    list.setData(registrations());
    list.addLevel("Activité");
    list.update();
    list.setOutlineDepth(0);

    const PrintableList p = printableList(list);
    QStringList captions;
    for (const PrintableListColumn& c : p.columns) captions << c.caption;
    EXPECT_EQ(captions, QStringList({"Nom", "Montant", "Nombre", "Taux", "Inscription"}));
    EXPECT_TRUE(p.columns[1].alignRight);
    ASSERT_EQ(p.rows.size(), 4);
    EXPECT_EQ(p.rows[0].kind, DisplayRow::Kind::Group);
    EXPECT_EQ(p.rows[0].cells.first().text, "Billetterie");
    EXPECT_EQ(p.rows[3].kind, DisplayRow::Kind::Total);
    EXPECT_EQ(p.rows[3].cells[1].text, eur(302976));
    EXPECT_EQ(p.rows[3].cells[1].value.value<Money>(), Money::fromCents(302976));
    EXPECT_FALSE(p.rows[0].cells.first().value.isValid()) << "texts carry no typed value";
}
