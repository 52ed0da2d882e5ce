#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace qm::output {

// Lengths are twips (1/1440 inch), the unit the printed layouts were designed in; the layout
// works in them and the painter scales to each device.
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerCm = kTwipsPerInch / 2.54;
constexpr double cm(double value) {
    return value * kTwipsPerCm;
}
constexpr double points(double value) {
    return value * 20.0;
}

struct FontStyle {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    FontStyle withBold(bool b = true) const {
        FontStyle f = *this;
        f.bold = b;
        return f;
    }
    FontStyle withSize(double size) const {
        FontStyle f = *this;
        f.pointSize = size;
        return f;
    }
    // The font sized in twips, the layout's unit.
    QFont toQFont() const;
};

struct PageSetup {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QMarginsF margins{cm(0.5), 1800, cm(0.5), 720};  // left, top, right, bottom

    // Width and height of the sheet as it is turned.
    QSizeF sizeTwips() const;
};

// What every page carries around the content: the logo at the top left, the date, time and
// "Page i / n" at the top right, the organisation's identity centred at the bottom.
struct PageFrame {
    bool enabled = true;
    QString logoPath{};  // a missing or unreadable file draws no logo
    QImage logo{};       // takes precedence over logoPath
    // False for a document that holds several documents: the date alone, no page number.
    bool numbered = true;
    bool omitFooter = false;
    QString footer{};  // lines separated by '\n'
    // When valid, printed on every page; otherwise the time each page is painted.
    QDateTime printedAt{};
    FontStyle font{QStringLiteral("DejaVu Sans"), 9};
    // Leading pages left out of "Page i / n" (a table of contents put in front of a report).
    int unnumberedPages = 0;
    // Lines written under the page number (a report's period, range and entry types).
    QString cornerText{};
};

struct Paragraph {
    QString text{};  // '\n' starts a new line
    FontStyle font{};
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color = Qt::black;
    double spaceBefore = 0;
    double spaceAfter = 0;
    double indentLeft = 0;
    double indentRight = 0;
};

struct Box {
    double width = 0;  // 0: the whole printable width
    double height = 0;
    QColor fill{};  // invalid: none
    QColor border = Qt::black;
    double borderWidth = points(0.75);  // 0: no border
    QString text{};
    FontStyle font{};
    QColor textColor = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    double padding = points(3);
    Qt::Alignment placement = Qt::AlignLeft;  // of the box between the margins
    double spaceAfter = 0;
};

struct ImageBlock {
    QImage image{};
    QString path{};  // read when image is null; a missing file draws nothing
    // 0 for both: the image's natural size; one of them: the other keeps the ratio.
    double width = 0;
    double height = 0;
    Qt::Alignment placement = Qt::AlignLeft;
    double spaceAfter = 0;
};

struct BarcodeBlock {
    QString data{};
    double width = cm(5);
    double height = cm(1.5);
    bool showText = true;
    Qt::Alignment placement = Qt::AlignLeft;
    double spaceAfter = 0;
};

struct Spacer {
    double height = 0;
};

// What a form (a cheque letter) places at fixed positions: texts in their area, lines, boxes
// and images. Positions are twips from the top-left corner of the canvas.
struct PlacedItem {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QRectF rect{};  // a line runs from the top-left corner to the bottom-right one
    QString text{};
    FontStyle font{};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor color = Qt::black;
    double penWidth = points(0.75);
    QImage image{};
    QString path{};  // read when image is null; a missing file draws nothing
};

// A band of fixed height, at the left margin, whose items are placed rather than flowed.
struct Canvas {
    double height = 0;
    std::vector<PlacedItem> items{};
};

struct PageBreak {};

struct TableCell {
    enum class Kind { Text, Barcode, Image };
    QString text{};
    Kind kind = Kind::Text;
    QImage image{};
    int colSpan = 1;
    std::optional<Qt::Alignment> alignment{};  // default: the column's
    QColor background{};                       // invalid: the row's
    QColor color{};                            // invalid: the row's
    std::optional<bool> bold{};                // default: the row's
};

inline TableCell textCell(const QString& text, int colSpan = 1,
                          std::optional<Qt::Alignment> alignment = std::nullopt) {
    TableCell cell;
    cell.text = text;
    cell.colSpan = colSpan;
    cell.alignment = alignment;
    return cell;
}

struct TableRow {
    std::vector<TableCell> cells{};
    QColor background{};  // invalid: none (or the table's alternate colour)
    QColor color{};       // invalid: black
    bool bold = false;
    // Not left alone at the bottom of a page (a group heading).
    bool keepWithNext = false;
    double minHeight = 0;
};

struct TableColumn {
    double width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Rows may be kept elsewhere (a long list) and handed out one at a time, so that a document of a
// hundred thousand rows is not copied into its table.
class TableRowSource {
public:
    virtual ~TableRowSource() = default;
    virtual int rowCount() const = 0;
    virtual TableRow row(int index) const = 0;
};

struct Table {
    std::vector<TableColumn> columns{};
    std::vector<TableRow> headerRows{};  // repeated at the top of every page the table runs on
    std::vector<TableRow> rows{};        // used when there is no source
    std::shared_ptr<const TableRowSource> source{};
    FontStyle font{};
    QColor gridColor = QColor(160, 160, 160);  // invalid: no lines
    double gridWidth = points(0.5);
    double cellPadding = points(2);
    bool wrap = true;              // false: one line per cell, cut at the cell's edge
    QColor alternateBackground{};  // every other data row, under the rows' own colours
    // Horizontal offset from the left margin; negative values are taken as 0.
    double indentLeft = 0;
    double spaceAfter = 0;

    int rowCount() const { return source ? source->rowCount() : int(rows.size()); }
    TableRow rowAt(int i) const { return source ? source->row(i) : rows[size_t(i)]; }
    double width() const;
};

using Block =
    std::variant<Paragraph, Table, Box, ImageBlock, BarcodeBlock, Spacer, PageBreak, Canvas>;

struct Document {
    QString name{};  // document name (PDF title, print job)
    PageSetup page;
    // Centred at the top of every page, above the content: the title of a printed list.
    QString header{};
    // When not empty, the header of each page in turn (a report whose title follows its blocks);
    // drawn in the top margin, which the document leaves high enough for it.
    std::vector<QString> pageHeaders{};
    FontStyle headerFont{QStringLiteral("DejaVu Sans"), 10, true};
    PageFrame frame;
    std::vector<Block> blocks{};

    template <typename T>
    T& add(T block) {
        blocks.emplace_back(std::move(block));
        return std::get<T>(blocks.back());
    }
    // Width between the left and right margins.
    double printableWidth() const;
};

}  // namespace qm::output
