#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

#include "core/money.h"
#include "core/services/user_settings.h"
#include "support/screenshots.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/list_view/group_bar.h"
#include "ui/widgets/list_view/vs_flex_group.h"

using namespace qm::ui;
using qm::core::Money;

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using qm::test::screenshotPath;

QString money(int units, int cents = 0) {
    return Money::fromCents(units * 100 + cents).toString(Money::Format::Currency);
}

// Five bookings of two shows; "Nombre" counts them when grouped.
ListData bookings() {
    ListData data(
        {ListColumn::text(QStringLiteral("Spectacle")), ListColumn::text(QStringLiteral("Nom")),
         ListColumn::money(QStringLiteral("Montant")),
         ListColumn::integer(QStringLiteral("Nombre")), ListColumn::date(QStringLiteral("Date"))});
    struct Row {
        const char* show;
        const char* name;
        int cents;
    } rows[] = {{"Cinéma", "Martin", 1250},
                {"Théâtre", "Durand", 3000},
                {"Cinéma", "Bernard", 750},
                {"Théâtre", "Achard", 2000},
                {"Cinéma", "Zola", 1000}};
    qint64 key = 100;
    for (const Row& r : rows) {
        const int row = data.appendRow(++key);
        data.setText(row, 0, QString::fromUtf8(r.show));
        data.setText(row, 1, QString::fromUtf8(r.name));
        data.setMoney(row, 2, Money::fromCents(r.cents));
        data.setInteger(row, 3, 1);
        data.setDate(row, 4, QDate(2024, 3, 1 + row));
    }
    return data;
}

// A drag that enters a widget and is dropped there; true when the drop was taken.
bool dropOn(QWidget* target, const QPoint& at, const QMimeData* mime) {
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// What the host was asked, in order.
struct RecordingHost : ListHost {
    QStringList commands;
    QList<PickedRow> picks;
    void onMenuAction(const QString& command) override { commands << command; }
    void completePick(const AskingSheet&, const PickedRow& row) override { picks << row; }
};

class ListViewTest : public ::testing::Test {
protected:
    ListViewTest() {
        view.resize(760, 360);
        view.setHostName(QStringLiteral("frmBilletterie"));
        view.setHost(&host);
        view.setData(bookings());
        view.show();
    }

    int section(const QString& key) const {
        return view.list().positionOf(view.list().columnIndex(key));
    }
    QTableView* grid() const { return view.FlexGrid(); }
    QString cell(int row, const QString& key) const {
        return view.tableModel()->index(row, section(key)).data().toString();
    }
    int kind(int row) const {
        return view.tableModel()->index(row, 0).data(ListTableModel::KindRole).toInt();
    }
    QStringList column(const QString& key) const {
        QStringList texts;
        for (int r = 0; r < view.tableModel()->rowCount(); ++r) texts << cell(r, key);
        return texts;
    }
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(grid(), &press);
    }
    void doubleClick(int row) {
        const QPoint at =
            grid()->visualRect(view.tableModel()->index(row, section("Nom"))).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, grid()->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(grid()->viewport(), &event);
        }
    }

    RecordingHost host;
    VsFlexGroup view;
};

TEST_F(ListViewTest, UngroupedListCountsItsRecordsAndHidesTheCountColumn) {
    EXPECT_TRUE(view.isGroup().isEmpty());
    EXPECT_TRUE(view.Label()->isVisibleTo(&view));
    EXPECT_FALSE(view.groupBar()->slider()->isVisibleTo(&view));
    EXPECT_TRUE(grid()->isColumnHidden(section("Nombre")));
    ASSERT_EQ(view.tableModel()->rowCount(), 6);
    EXPECT_EQ(kind(5), int(DisplayRow::Kind::Total));
    EXPECT_EQ(cell(5, "Spectacle"), "Enr : 5");
    EXPECT_EQ(cell(5, "Montant"), money(80));
    EXPECT_EQ(view.groupBar()->barHeight(), 2 * view.groupBar()->headerHeight());
}

TEST_F(ListViewTest, HeadersDroppedOnTheBarGroupAndTotalTheList) {
    std::unique_ptr<QMimeData> header(GroupBar::headerDrag(section("Spectacle"), 10));
    dropOn(view.groupBar(), QPoint(400, 20), header.get());
    EXPECT_EQ(view.isGroup(), "Spectacle");
    EXPECT_FALSE(view.Label()->isVisibleTo(&view));
    EXPECT_TRUE(grid()->isColumnHidden(section("Spectacle")));
    EXPECT_FALSE(grid()->isColumnHidden(section("Nombre")));

    // Heading, its records, heading, its records, totals line.
    ASSERT_EQ(view.tableModel()->rowCount(), 8);
    EXPECT_EQ(kind(0), int(DisplayRow::Kind::Group));
    EXPECT_EQ(cell(0, "Nom"), QString::fromUtf8("Cinéma"));
    EXPECT_EQ(cell(0, "Montant"), money(30));
    EXPECT_EQ(cell(0, "Nombre"), "3");
    EXPECT_EQ(cell(4, "Nom"), QString::fromUtf8("Théâtre"));
    EXPECT_EQ(cell(4, "Montant"), money(50));
    EXPECT_EQ(cell(7, "Montant"), money(80));
    // The count column is shown: no "Enr : " line.
    EXPECT_FALSE(column("Nom").contains("Enr : 5"));
    const QModelIndex heading = view.tableModel()->index(0, section("Nom"));
    EXPECT_EQ(heading.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
    EXPECT_TRUE(heading.data(Qt::FontRole).value<QFont>().bold());

    // The same column again is refused; another one dropped left of the first is the outer level.
    EXPECT_FALSE(view.dropHeaderOnBar(section("Spectacle"), 0));
    ASSERT_TRUE(view.dropHeaderOnBar(section("Date"), 0));
    EXPECT_EQ(view.list().levels(), QStringList({"Date", "Spectacle"}));
    const int rh = view.groupBar()->headerHeight();
    EXPECT_EQ(view.groupBar()->barHeight(), 2 * rh + rh / 2);
    EXPECT_EQ(view.groupBar()->buttonRect(1).top() - view.groupBar()->buttonRect(0).top(), rh / 2);
    EXPECT_EQ(view.groupBar()->slider()->maximum(), 2);
    grid()->grab().save(screenshotPath("list_view_grouped.png"));

    // The slider folds the list to its outer headings and the totals line.
    view.groupBar()->slider()->setValue(0);
    EXPECT_EQ(view.tableModel()->rowCount(), 6);
    view.groupBar()->slider()->setValue(2);
    EXPECT_EQ(view.tableModel()->rowCount(), 16);

    // The outer button dropped on the grid ends its level.
    std::unique_ptr<QMimeData> level(GroupBar::levelDrag(0, 5));
    const QPoint onGrid =
        grid()->visualRect(view.tableModel()->index(1, section("Montant"))).center();
    EXPECT_TRUE(dropOn(grid()->viewport(), onGrid, level.get()));
    EXPECT_EQ(view.list().levels(), QStringList({"Spectacle"}));
    EXPECT_FALSE(grid()->isColumnHidden(section("Date")));
    view.grab().save(screenshotPath("list_view_one_level.png"));
}

TEST_F(ListViewTest, HeaderClicksSortInTurnAndTellTheHost) {
    QList<int> reported;
    view.setSortHandler([&](int position) { reported << position; });
    const int name = section("Nom");
    // A press and release on the header, without moving, is a click.
    QHeaderView* header = grid()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(name) + header->sectionSize(name) / 2,
                    header->height() / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &event);
    }
    EXPECT_EQ(column("Nom").mid(0, 5),
              QStringList({"Achard", "Bernard", "Durand", "Martin", "Zola"}));
    EXPECT_EQ(grid()->horizontalHeader()->sortIndicatorSection(), name);
    EXPECT_EQ(grid()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    view.clickHeader(name);
    EXPECT_EQ(column("Nom").first(), "Zola");
    EXPECT_EQ(grid()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), name);

    // Sorting holds within groups; a click on the level's button reverses the groups.
    ASSERT_TRUE(view.dropHeaderOnBar(section("Spectacle"), 0));
    EXPECT_EQ(column("Nom").mid(0, 4),
              QStringList({QString::fromUtf8("Cinéma"), "Zola", "Martin", "Bernard"}));
    view.clickGroupButton(0);
    EXPECT_EQ(cell(0, "Nom"), QString::fromUtf8("Théâtre"));

    // A host outside the callback list is not told.
    view.setHostName(QStringLiteral("frmPhoto"));
    reported.clear();
    view.clickHeader(name);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(ListViewTest, KeysAndDoubleClickReachTheHostUnlessTheUserOnlyReads) {
    QApplication::setActiveWindow(&view);
    grid()->setFocus();
    view.selectRowByKey(103);
    EXPECT_EQ(view.list().rowKey(view.list().currentRow()), 103);
    EXPECT_EQ(view.list().firstSelectedKey(), 103);
    key(Qt::Key_Delete);
    doubleClick(1);
    EXPECT_EQ(host.commands, QStringList({"ID_Supprimer", "ID_Modifier"}));
    EXPECT_EQ(view.list().firstSelectedKey(), view.list().rowKey(1));

    // Delete with shift is no delete.
    key(Qt::Key_Delete, Qt::ShiftModifier);
    view.setReadOnlyUser(true);
    key(Qt::Key_Delete);
    doubleClick(2);
    EXPECT_EQ(host.commands.size(), 2);

    // A pick left by another sheet ends on Enter, with the record's cells.
    view.list().setData(bookings());  // the host's own reload: no pick is lost
    view.refresh();
    view.commands().setMemberNumberCaption(QStringLiteral("Nom"));
    view.commands().setPendingPick(QStringLiteral("Billetterie"));
    view.selectRowByKey(102);
    key(Qt::Key_Return);
    ASSERT_EQ(host.picks.size(), 1);
    EXPECT_EQ(host.picks.first().memberNumber, "Durand");
    EXPECT_TRUE(view.commands().pendingPick().isEmpty());
}

TEST_F(ListViewTest, CurrentLineFeedsTheStatusBarCounters) {
    // Five records over a totals line: the totals line is no line of the count.
    StatusBarModel status;
    view.setStatusBar(&status);
    QStringList lines;
    for (qint64 key = 101; key <= 105; ++key) {
        view.selectRowByKey(key);
        lines << status.line().caption;
    }
    lines.sort();
    EXPECT_EQ(lines, (QStringList{" Ligne  1 sur 5 ", " Ligne  2 sur 5 ", " Ligne  3 sur 5 ",
                                  " Ligne  4 sur 5 ", " Ligne  5 sur 5 "}));
    EXPECT_EQ(status.records().caption, " 5 enregistrements ");

    // Another page cleared the counters; the list shown again shows its own.
    view.hide();
    status.showRecordCount(nullptr);
    view.show();
    EXPECT_TRUE(status.line().caption.endsWith(QStringLiteral("sur 5 ")));
    EXPECT_TRUE(status.line().visible);
}

TEST(ListViewColours, SelectionColoursComeFromTheUsersSettings) {
    struct Case {
        const char* back;
        const char* fore;
        bool set;
        QColor background;
        QColor text;
    } cases[] = {
        {"", "255", false, {}, {}},
        {"255", "16777215", true, QColor(255, 0, 0), QColor(255, 255, 255)},
        {"16711680", "", true, QColor(0, 0, 255), QColor(0, 0, 0)},
        {"65280.4 vert", "x", true, QColor(0, 255, 0), QColor(0, 0, 0)},
        {"-2147483635", "0", false, {}, {}},
    };
    for (const Case& c : cases) {
        qm::core::MemoryUserSettings settings(QStringLiteral("ADMIN"));
        const QString section = QStringLiteral("Personnalisation/Ergonomie");
        settings.setValue(section, QStringLiteral("BackColorSel"), QString::fromUtf8(c.back));
        settings.setValue(section, QStringLiteral("ForeColorSel"), QString::fromUtf8(c.fore));
        const std::optional<SelectionColours> colours = readSelectionColours(settings);
        ASSERT_EQ(colours.has_value(), c.set) << c.back;
        if (c.set) {
            EXPECT_EQ(colours->background, c.background) << c.back;
            EXPECT_EQ(colours->text, c.text) << c.back;
        }
    }

    qm::core::MemoryUserSettings settings(QStringLiteral("ADMIN"));
    settings.setValue(QStringLiteral("Personnalisation/Ergonomie"), QStringLiteral("BackColorSel"),
                      QStringLiteral("255"));
    VsFlexGroup view;
    const QColor before = view.FlexGrid()->palette().color(QPalette::Highlight);
    view.resize(500, 200);
    view.setData(bookings());
    view.applySelectionColours(settings);
    EXPECT_NE(before, QColor(255, 0, 0));
    EXPECT_EQ(view.FlexGrid()->palette().color(QPalette::Active, QPalette::Highlight),
              QColor(255, 0, 0));
    view.show();
    view.selectRowByKey(101);
    const QRect row = view.FlexGrid()->visualRect(view.tableModel()->index(0, 1));
    const QImage shot = view.FlexGrid()->viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(row.left() + 2, row.center().y())), QColor(255, 0, 0));
}

TEST(ListViewPictures, PhotoShowsOnAListOfOneRecord) {
    QTemporaryDir folder;
    QImage photo(60, 80, QImage::Format_RGB32);
    photo.fill(QColor(200, 30, 30));
    ASSERT_TRUE(photo.save(folder.filePath("m001.png")));

    ListData data({ListColumn::text(QStringLiteral("Nom")),
                   ListColumn::image(QStringLiteral("Photo OD"), folder.path(), ImageKind::Photo)});
    const int row = data.appendRow(1);
    data.setText(row, 0, QStringLiteral("DURAND"));
    data.setText(row, 1, QStringLiteral("m001.png"));
    VsFlexGroup view;
    view.resize(500, 300);
    view.setData(std::move(data));
    view.show();

    QTableView* grid = view.FlexGrid();
    EXPECT_EQ(grid->rowHeight(0), view.twips(2000));
    EXPECT_EQ(grid->columnWidth(1), view.twips(2000));
    EXPECT_TRUE(view.tableModel()->index(0, 1).data().toString().isEmpty());
    const QRect cell = grid->visualRect(view.tableModel()->index(0, 1));
    const QImage shot = grid->viewport()->grab().toImage();
    shot.save(screenshotPath("list_view_photo.png"));
    EXPECT_EQ(QColor(shot.pixel(cell.center())), QColor(200, 30, 30));
}

TEST(ListViewPictures, BarcodeColumnDrawsBarsWithTheScannerSetting) {
    ListData data({ListColumn::text(QStringLiteral("Titre")),
                   ListColumn::barcode(QStringLiteral("Code Barres"))});
    const int row = data.appendRow(1);
    data.setText(row, 0, QStringLiteral("Le grand bleu"));
    data.setText(row, 1, QStringLiteral(" MED 0042 "));

    VsFlexGroup view;
    view.resize(600, 260);
    view.setData(data);
    const int code = view.list().positionOf(1);
    // Without the scanner's font and without "Identifiant" the column does not show.
    EXPECT_TRUE(view.FlexGrid()->isColumnHidden(code));

    view.list().setBarcodeFontReady(true);
    view.setData(data);
    view.show();
    QTableView* grid = view.FlexGrid();
    ASSERT_FALSE(grid->isColumnHidden(code));
    EXPECT_GE(grid->rowHeight(0), view.twips(1155));
    EXPECT_EQ(view.tableModel()->index(0, code).data(Qt::ToolTipRole).toString(), " MED 0042 ");
    const QRect cell = grid->visualRect(view.tableModel()->index(0, code));
    const QImage shot = grid->viewport()->grab().toImage();
    shot.save(screenshotPath("list_view_barcode.png"));
    int dark = 0, light = 0;
    for (int x = cell.left() + 4; x < cell.right() - 4; ++x) {
        const int grey = qGray(shot.pixel(x, cell.top() + cell.height() / 3));
        (grey < 80 ? dark : light) += 1;
    }
    EXPECT_GT(dark, 20);
    EXPECT_GT(light, 20);
}

TEST(ListViewVolume, TwoHundredThousandRecordsScrollAndGroup) {
    ListData data({ListColumn::text(QStringLiteral("Activité")),
                   ListColumn::text(QStringLiteral("Nom")),
                   ListColumn::money(QStringLiteral("Montant"))});
    constexpr int kRows = 200000;
    data.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const int row = data.appendRow(i + 1);
        data.setText(row, 0, QStringLiteral("Activité %1").arg(i % 40));
        data.setText(row, 1, QStringLiteral("Nom %1").arg(i, 6, 10, QLatin1Char('0')));
        data.setMoney(row, 2, Money::fromCents(100 + i % 997));
    }
    VsFlexGroup view;
    view.resize(800, 500);
    QElapsedTimer timer;
    timer.start();
    view.setData(std::move(data));
    view.show();
    QTableView* grid = view.FlexGrid();
    EXPECT_EQ(view.tableModel()->rowCount(), kRows + 1);
    grid->scrollToBottom();
    QApplication::processEvents();
    const QImage bottom = grid->viewport()->grab().toImage();
    EXPECT_FALSE(bottom.isNull());
    EXPECT_TRUE(view.dropHeaderOnBar(view.list().positionOf(0), 0));
    EXPECT_EQ(view.tableModel()->rowCount(), kRows + 40 + 1);
    view.setOutlineDepth(0);
    EXPECT_EQ(view.tableModel()->rowCount(), 41);
    view.grab().save(screenshotPath("list_view_volume.png"));
    RecordProperty("milliseconds", int(timer.elapsed()));
}

}  // namespace
