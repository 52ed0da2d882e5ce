#include "output/document_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "core/french_format.h"
#include "output/barcode.h"

namespace qm::output {

namespace {

constexpr double kBarcodeRowHeight = 1155;  // rows holding a bar code are at least this high
constexpr double kFrameTop = cm(0.75);

// Lines of a text laid out in a width, positioned from y = 0.
std::unique_ptr<QTextLayout> layoutText(const QString& text, const QFont& font, double width,
                                        Qt::Alignment alignment, bool wrap) {
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(t, font);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    double y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

double textHeight(const QTextLayout& layout) {
    const int n = layout.lineCount();
    if (n == 0)
        return 0;
    const QTextLine last = layout.lineAt(n - 1);
    return last.y() + last.height();
}

// Natural size of a picture in twips, from its own resolution (96 dpi when it has none).
QSizeF naturalSize(const QImage& image) {
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3779.53;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3779.53;
    return {image.width() / dpmX * 39.3701 * kTwipsPerInch,
            image.height() / dpmY * 39.3701 * kTwipsPerInch};
}

QSizeF imageBlockSize(const ImageBlock& block, const QImage& image, double maxWidth) {
    if (image.isNull())
        return {0, 0};
    QSizeF size = naturalSize(image);
    if (block.width > 0 && block.height > 0)
        size = QSizeF(block.width, block.height);
    else if (block.width > 0)
        size = QSizeF(block.width, size.height() * block.width / size.width());
    else if (block.height > 0)
        size = QSizeF(size.width() * block.height / size.height(), block.height);
    if (size.width() > maxWidth && maxWidth > 0)
        size = QSizeF(maxWidth, size.height() * maxWidth / size.width());
    return size;
}

QImage loadImage(const ImageBlock& block) {
    if (!block.image.isNull())
        return block.image;
    if (block.path.isEmpty())
        return {};
    return QImage(block.path);
}

double placedLeft(Qt::Alignment placement, double left, double available, double width) {
    if (placement & Qt::AlignHCenter)
        return left + std::max(0.0, (available - width) / 2);
    if (placement & Qt::AlignRight)
        return left + std::max(0.0, available - width);
    return left;
}

// The fonts of a table, measured once.
struct TableFonts {
    explicit TableFonts(const FontStyle& style)
        : normal(style.withBold(false).toQFont()),
          bold(style.withBold(true).toQFont()),
          normalMetrics(normal),
          boldMetrics(bold) {}
    const QFont& font(bool b) const { return b ? bold : normal; }
    const QFontMetricsF& metrics(bool b) const { return b ? boldMetrics : normalMetrics; }
    QFont normal;
    QFont bold;
    QFontMetricsF normalMetrics;
    QFontMetricsF boldMetrics;
};

double cellWidth(const Table& table, size_t column, int span) {
    double w = 0;
    for (size_t c = column; c < table.columns.size() && c < column + size_t(std::max(1, span)); ++c)
        w += table.columns[c].width;
    return w;
}

bool fitsOnOneLine(const QString& text, const QFontMetricsF& metrics, double width) {
    return !text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width;
}

double cellHeight(const Table& table, const TableRow& row, const TableCell& cell, double width,
                  const TableFonts& fonts) {
    const double inner = width - 2 * table.cellPadding;
    switch (cell.kind) {
        case TableCell::Kind::Barcode:
            return cell.text.trimmed().isEmpty() ? 0 : kBarcodeRowHeight;
        case TableCell::Kind::Image: {
            if (cell.image.isNull())
                return 0;
            QSizeF size = naturalSize(cell.image);
            if (size.width() > inner && inner > 0)
                size = QSizeF(inner, size.height() * inner / size.width());
            return size.height() + 2 * table.cellPadding;
        }
        case TableCell::Kind::Text:
            break;
    }
    const bool bold = cell.bold.value_or(row.bold);
    const QFontMetricsF& fm = fonts.metrics(bold);
    int lines = 1;
    if (!table.wrap)
        lines = int(cell.text.count(QLatin1Char('\n'))) + 1;
    else if (!cell.text.isEmpty() && !fitsOnOneLine(cell.text, fm, inner))
        return textHeight(*layoutText(cell.text, fonts.font(bold), inner, Qt::AlignLeft, true)) +
               2 * table.cellPadding;
    return lines * fm.height() + 2 * table.cellPadding;
}

double rowHeight(const Table& table, const TableRow& row, const TableFonts& fonts) {
    double h = row.minHeight;
    size_t column = 0;
    for (const TableCell& cell : row.cells) {
        if (column >= table.columns.size())
            break;
        const double w = cellWidth(table, column, cell.colSpan);
        h = std::max(h, cellHeight(table, row, cell, w, fonts));
        column += size_t(std::max(1, cell.colSpan));
    }
    if (row.cells.empty())
        h = std::max(h, fonts.metrics(row.bold).height() + 2 * table.cellPadding);
    return h;
}

// One line of text, cut with an ellipsis when too wide, centred vertically. Drawn at a point:
// the list pages draw hundreds of cells and a rectangle would lay each one out again.
void drawLine(QPainter& painter, const QRectF& rect, Qt::Alignment horizontal, const QString& text,
              const QFontMetricsF& fm) {
    QString line = text;
    double advance = -1;
    // The widest glyph bounds the text: most cells need no measuring at all.
    if (fm.maxWidth() * line.size() > rect.width()) {
        advance = fm.horizontalAdvance(line);
        if (advance > rect.width()) {
            line = fm.elidedText(line, Qt::ElideRight, rect.width());
            advance = fm.horizontalAdvance(line);
        }
    }
    double x = rect.left();
    if (horizontal & (Qt::AlignRight | Qt::AlignHCenter)) {
        if (advance < 0)
            advance = fm.horizontalAdvance(line);
        x = horizontal & Qt::AlignRight ? rect.right() - advance
                                        : rect.left() + (rect.width() - advance) / 2;
    }
    const double baseline = rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent();
    painter.drawText(QPointF(x, baseline), line);
}

void paintRow(QPainter& painter, const Table& table, const TableRow& row, double x, double y,
              double height, const QColor& alternate, const TableFonts& fonts) {
    struct Placed {
        const TableCell* cell;
        size_t column;
        QRectF rect;
    };
    std::vector<Placed> cells;
    cells.reserve(row.cells.size());
    size_t column = 0;
    double left = x;
    for (const TableCell& cell : row.cells) {
        if (column >= table.columns.size())
            break;
        const double w = cellWidth(table, column, cell.colSpan);
        cells.push_back({&cell, column, QRectF(left, y, w, height)});
        left += w;
        column += size_t(std::max(1, cell.colSpan));
    }
    // Backgrounds, then lines, then contents: a PDF page pays for every change of pen.
    for (const Placed& p : cells) {
        QColor background = p.cell->background.isValid() ? p.cell->background : row.background;
        if (!background.isValid())
            background = alternate;
        if (background.isValid())
            painter.fillRect(p.rect, background);
    }
    if (table.gridColor.isValid() && table.gridWidth > 0) {
        painter.setPen(QPen(table.gridColor, table.gridWidth));
        painter.setBrush(Qt::NoBrush);
        for (const Placed& p : cells) painter.drawRect(p.rect);
    }
    const QColor rowColor = row.color.isValid() ? row.color : QColor(Qt::black);
    for (const Placed& p : cells) {
        const TableCell& cell = *p.cell;
        const QRectF inner = p.rect.adjusted(table.cellPadding, table.cellPadding,
                                             -table.cellPadding, -table.cellPadding);
        const Qt::Alignment horizontal =
            cell.alignment.value_or(table.columns[p.column].alignment) & Qt::AlignHorizontal_Mask;
        if (cell.kind == TableCell::Kind::Barcode) {
            if (!cell.text.trimmed().isEmpty()) {
                painter.setFont(fonts.normal);
                paintBarcode(painter, inner, cell.text);
            }
        } else if (cell.kind == TableCell::Kind::Image) {
            if (!cell.image.isNull()) {
                QSizeF size = naturalSize(cell.image);
                if (size.width() > inner.width())
                    size = QSizeF(inner.width(), size.height() * inner.width() / size.width());
                const double ix = placedLeft(horizontal, inner.left(), inner.width(), size.width());
                painter.drawImage(QRectF(QPointF(ix, inner.top()), size), cell.image);
            }
        } else if (!cell.text.isEmpty()) {
            const bool bold = cell.bold.value_or(row.bold);
            painter.setFont(fonts.font(bold));
            painter.setPen(cell.color.isValid() ? cell.color : rowColor);
            const QFontMetricsF& fm = fonts.metrics(bold);
            if (!cell.text.contains(QLatin1Char('\n')) &&
                (!table.wrap || fitsOnOneLine(cell.text, fm, inner.width()))) {
                drawLine(painter, inner, horizontal, cell.text, fm);
            } else if (!table.wrap) {
                QStringList lines = cell.text.split(QLatin1Char('\n'));
                for (QString& line : lines)
                    line = fm.elidedText(line, Qt::ElideRight, inner.width());
                painter.drawText(inner, int(horizontal | Qt::AlignVCenter),
                                 lines.join(QLatin1Char('\n')));
            } else {
                auto layout =
                    layoutText(cell.text, fonts.font(bold), inner.width(), horizontal, true);
                const double top =
                    inner.top() + std::max(0.0, (inner.height() - textHeight(*layout)) / 2);
                for (int i = 0; i < layout->lineCount(); ++i)
                    layout->lineAt(i).draw(&painter, QPointF(inner.left(), top));
            }
        }
    }
}

}  // namespace

DocumentLayout::DocumentLayout(std::shared_ptr<const Document> document)
    : doc_(std::move(document)) {
    layout();
}

DocumentLayout::DocumentLayout(Document document)
    : DocumentLayout(std::make_shared<const Document>(std::move(document))) {}

DocumentLayout::~DocumentLayout() = default;

void DocumentLayout::layout() {
    const Document& doc = *doc_;
    pageSize_ = doc.page.sizeTwips();
    const QMarginsF& m = doc.page.margins;
    const double printable = doc.printableWidth();

    contentTop_ = m.top();
    // The header stays clear of the corners, where the logo and the date are.
    headerWidth_ = std::max(printable - 2 * cm(4.5), printable / 2);
    if (!doc.header.trimmed().isEmpty()) {
        QString header = doc.header;
        while (header.endsWith(QLatin1Char('\n'))) header.chop(1);
        auto lines =
            layoutText(header, doc.headerFont.toQFont(), headerWidth_, Qt::AlignHCenter, true);
        contentTop_ = std::max(contentTop_, kFrameTop + textHeight(*lines) + points(8));
    }
    contentBottom_ = std::max(contentTop_ + points(20), pageSize_.height() - m.bottom());

    if (doc.frame.enabled) {
        logo_ = doc.frame.logo;
        if (logo_.isNull() && !doc.frame.logoPath.isEmpty())
            logo_ = QImage(doc.frame.logoPath);
    }

    const size_t blockCount = doc.blocks.size();
    tables_.assign(blockCount, {});
    blockHeights_.assign(blockCount, 0);
    slices_.clear();
    pageStart_.assign(1, 0);

    double y = contentTop_;
    bool pendingBreak = false;
    auto newPage = [&] {
        pageStart_.push_back(int(slices_.size()));
        y = contentTop_;
    };
    auto atTop = [&] { return y <= contentTop_ + 0.5; };
    auto ensureRoom = [&](double height) {
        if (pendingBreak) {
            newPage();
            pendingBreak = false;
        } else if (y + height > contentBottom_ && !atTop()) {
            newPage();
        }
    };

    for (size_t b = 0; b < blockCount; ++b) {
        const Block& block = doc.blocks[b];
        const int bi = int(b);
        if (std::holds_alternative<PageBreak>(block)) {
            pendingBreak = true;
            continue;
        }
        if (const auto* spacer = std::get_if<Spacer>(&block)) {
            if (pendingBreak)
                continue;  // the new page starts at its top anyway
            y += spacer->height;
            continue;
        }
        if (const auto* p = std::get_if<Paragraph>(&block)) {
            auto lines = layoutText(p->text, p->font.toQFont(),
                                    printable - p->indentLeft - p->indentRight, p->alignment, true);
            const int n = lines->lineCount();
            if (pendingBreak) {
                newPage();
                pendingBreak = false;
            }
            if (!atTop())
                y += p->spaceBefore;
            Slice slice{bi, 0, 0, y};
            for (int i = 0; i < n; ++i) {
                const double h = lines->lineAt(i).height();
                if (y + h > contentBottom_ && !atTop()) {
                    if (i > slice.first) {
                        slice.last = i;
                        slices_.push_back(slice);
                    }
                    newPage();
                    slice = Slice{bi, i, i, y};
                }
                y += h;
            }
            slice.last = n;
            slices_.push_back(slice);
            y += p->spaceAfter;
            continue;
        }
        if (const auto* table = std::get_if<Table>(&block)) {
            TableFonts fonts(table->font);
            TableMetrics& metrics = tables_[b];
            for (const TableRow& row : table->headerRows) {
                metrics.headerHeights.push_back(float(rowHeight(*table, row, fonts)));
                metrics.headerHeight += metrics.headerHeights.back();
            }
            const int n = table->rowCount();
            metrics.rowHeights.resize(size_t(n));
            metrics.keepWithNext.resize(size_t(n));
            for (int i = 0; i < n; ++i) {
                const TableRow row = table->rowAt(i);
                metrics.rowHeights[size_t(i)] = float(rowHeight(*table, row, fonts));
                metrics.keepWithNext[size_t(i)] = row.keepWithNext;
            }
            const double firstRow = n > 0 ? metrics.rowHeights[0] : 0;
            ensureRoom(metrics.headerHeight + firstRow);
            Slice slice{bi, 0, 0, y};
            y += metrics.headerHeight;
            for (int i = 0; i < n; ++i) {
                const double h = metrics.rowHeights[size_t(i)];
                double need = h;
                if (metrics.keepWithNext[size_t(i)] && i + 1 < n)
                    need += metrics.rowHeights[size_t(i + 1)];
                if (y + need > contentBottom_ && i > slice.first) {
                    slice.last = i;
                    slices_.push_back(slice);
                    newPage();
                    slice = Slice{bi, i, i, y};
                    y += metrics.headerHeight;
                }
                y += h;
            }
            slice.last = n;
            slices_.push_back(slice);
            y += table->spaceAfter;
            continue;
        }
        double height = 0;
        double spaceAfter = 0;
        if (const auto* box = std::get_if<Box>(&block)) {
            height = box->height;
            if (height <= 0) {
                const double w = box->width > 0 ? box->width : printable;
                auto lines = layoutText(box->text, box->font.toQFont(), w - 2 * box->padding,
                                        box->alignment, true);
                height = textHeight(*lines) + 2 * box->padding;
            }
            spaceAfter = box->spaceAfter;
        } else if (const auto* image = std::get_if<ImageBlock>(&block)) {
            height = imageBlockSize(*image, loadImage(*image), printable).height();
            spaceAfter = image->spaceAfter;
        } else if (const auto* barcode = std::get_if<BarcodeBlock>(&block)) {
            height = barcode->height;
            spaceAfter = barcode->spaceAfter;
        } else if (const auto* canvas = std::get_if<Canvas>(&block)) {
            height = canvas->height;
        }
        blockHeights_[b] = height;
        ensureRoom(height);
        slices_.push_back(Slice{bi, 0, 1, y});
        y += height + spaceAfter;
    }
}

std::vector<DocumentLayout::PagePart> DocumentLayout::pageParts(int index) const {
    std::vector<PagePart> parts;
    if (index < 0 || index >= pageCount())
        return parts;
    const int begin = pageStart_[size_t(index)];
    const int end = index + 1 < pageCount() ? pageStart_[size_t(index + 1)] : int(slices_.size());
    for (int s = begin; s < end; ++s)
        parts.push_back(
            {slices_[size_t(s)].block, slices_[size_t(s)].first, slices_[size_t(s)].last});
    return parts;
}

void DocumentLayout::paintPage(QPainter& painter, int index) const {
    if (index < 0 || index >= pageCount())
        return;
    const int begin = pageStart_[size_t(index)];
    const int end = index + 1 < pageCount() ? pageStart_[size_t(index + 1)] : int(slices_.size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int s = begin; s < end; ++s) paintSlice(painter, slices_[size_t(s)]);
    painter.restore();
    painter.save();
    paintFrame(painter, index);
    painter.restore();
}

void DocumentLayout::paintSlice(QPainter& painter, const Slice& slice) const {
    const Document& doc = *doc_;
    const Block& block = doc.blocks[size_t(slice.block)];
    const double left = doc.page.margins.left();
    const double printable = doc.printableWidth();

    if (const auto* p = std::get_if<Paragraph>(&block)) {
        auto lines = layoutText(p->text, p->font.toQFont(),
                                printable - p->indentLeft - p->indentRight, p->alignment, true);
        if (slice.first >= lines->lineCount())
            return;
        painter.setPen(p->color);
        const double offset = slice.y - lines->lineAt(slice.first).y();
        for (int i = slice.first; i < slice.last && i < lines->lineCount(); ++i)
            lines->lineAt(i).draw(&painter, QPointF(left + p->indentLeft, offset));
        return;
    }
    if (const auto* table = std::get_if<Table>(&block)) {
        const TableMetrics& metrics = tables_[size_t(slice.block)];
        TableFonts fonts(table->font);
        const double x = left + std::max(0.0, table->indentLeft);
        double y = slice.y;
        for (size_t h = 0; h < table->headerRows.size(); ++h) {
            paintRow(painter, *table, table->headerRows[h], x, y, metrics.headerHeights[h], {},
                     fonts);
            y += metrics.headerHeights[h];
        }
        for (int i = slice.first; i < slice.last; ++i) {
            const double h = metrics.rowHeights[size_t(i)];
            const QColor alternate = i % 2 == 1 ? table->alternateBackground : QColor();
            paintRow(painter, *table, table->rowAt(i), x, y, h, alternate, fonts);
            y += h;
        }
        return;
    }
    const double height = blockHeights_[size_t(slice.block)];
    if (const auto* box = std::get_if<Box>(&block)) {
        const double w = box->width > 0 ? box->width : printable;
        const QRectF rect(placedLeft(box->placement, left, printable, w), slice.y, w, height);
        if (box->fill.isValid())
            painter.fillRect(rect, box->fill);
        if (box->borderWidth > 0 && box->border.isValid()) {
            painter.setPen(QPen(box->border, box->borderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        if (!box->text.isEmpty()) {
            const QRectF inner =
                rect.adjusted(box->padding, box->padding, -box->padding, -box->padding);
            auto lines =
                layoutText(box->text, box->font.toQFont(), inner.width(), box->alignment, true);
            double top = inner.top();
            if (box->alignment & Qt::AlignVCenter)
                top += std::max(0.0, (inner.height() - textHeight(*lines)) / 2);
            else if (box->alignment & Qt::AlignBottom)
                top += std::max(0.0, inner.height() - textHeight(*lines));
            painter.setPen(box->textColor);
            for (int i = 0; i < lines->lineCount(); ++i)
                lines->lineAt(i).draw(&painter, QPointF(inner.left(), top));
        }
    } else if (const auto* image = std::get_if<ImageBlock>(&block)) {
        const QImage picture = loadImage(*image);
        if (picture.isNull())
            return;
        const QSizeF size = imageBlockSize(*image, picture, printable);
        const double x = placedLeft(image->placement, left, printable, size.width());
        painter.drawImage(QRectF(QPointF(x, slice.y), size), picture);
    } else if (const auto* barcode = std::get_if<BarcodeBlock>(&block)) {
        const double x = placedLeft(barcode->placement, left, printable, barcode->width);
        painter.setFont(FontStyle{}.toQFont());
        BarcodeOptions options;
        options.showText = barcode->showText;
        paintBarcode(painter, QRectF(x, slice.y, barcode->width, height), barcode->data, options);
    } else if (const auto* canvas = std::get_if<Canvas>(&block)) {
        const QPointF origin(left, slice.y);
        for (const PlacedItem& item : canvas->items) {
            const QRectF rect = item.rect.translated(origin);
            switch (item.kind) {
                case PlacedItem::Kind::Text:
                    painter.setFont(item.font.toQFont());
                    painter.setPen(item.color);
                    painter.drawText(rect, int(item.alignment) | Qt::TextWordWrap, item.text);
                    break;
                case PlacedItem::Kind::Line:
                    painter.setPen(QPen(item.color, item.penWidth));
                    painter.drawLine(rect.topLeft(), rect.bottomRight());
                    break;
                case PlacedItem::Kind::Box:
                    painter.setPen(QPen(item.color, item.penWidth));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(rect);
                    break;
                case PlacedItem::Kind::Image: {
                    const QImage picture = item.image.isNull() ? QImage(item.path) : item.image;
                    if (!picture.isNull())
                        painter.drawImage(rect, picture);
                    break;
                }
            }
        }
    }
}

void DocumentLayout::paintFrame(QPainter& painter, int index) const {
    const Document& doc = *doc_;
    const double left = doc.page.margins.left();
    const double printable = doc.printableWidth();

    const QString& pageHeader = doc.pageHeaders.empty() ? doc.header
                                : size_t(index) < doc.pageHeaders.size()
                                    ? doc.pageHeaders[size_t(index)]
                                    : doc.pageHeaders.back();
    if (!pageHeader.trimmed().isEmpty()) {
        QString header = pageHeader;
        while (header.endsWith(QLatin1Char('\n'))) header.chop(1);
        auto lines =
            layoutText(header, doc.headerFont.toQFont(), headerWidth_, Qt::AlignHCenter, true);
        painter.setPen(Qt::black);
        const double x = left + (printable - headerWidth_) / 2;
        for (int i = 0; i < lines->lineCount(); ++i)
            lines->lineAt(i).draw(&painter, QPointF(x, kFrameTop));
    }

    const PageFrame& frame = doc.frame;
    if (!frame.enabled)
        return;
    const double side = doc.page.orientation == QPageLayout::Landscape ? cm(1) : cm(0.5);
    const double width = pageSize_.width() - 2 * side;

    if (!logo_.isNull()) {
        const QSizeF natural = naturalSize(logo_);
        painter.drawImage(
            QRectF(720, kFrameTop, qRound(natural.width() / 2), qRound(natural.height() / 2)),
            logo_);
    }

    const QDateTime now =
        frame.printedAt.isValid() ? frame.printedAt : QDateTime::currentDateTime();
    const QLocale& locale = core::frenchLocale();
    QString corner = locale.toString(now.date(), QStringLiteral("ddd dd MM yyyy"));
    if (frame.numbered) {
        corner += QLatin1Char('\n') + now.time().toString(QStringLiteral("HH:mm:ss"));
        const int unnumbered = std::max(0, frame.unnumberedPages);
        if (index >= unnumbered)
            corner += QStringLiteral("\nPage %1 / %2")
                          .arg(index + 1 - unnumbered)
                          .arg(pageCount() - unnumbered);
        else
            corner += QLatin1Char('\n');
    }
    if (!frame.cornerText.isEmpty())
        corner += QStringLiteral("\n\n") + frame.cornerText;
    const QFont font = frame.font.toQFont();
    painter.setFont(font);
    painter.setPen(Qt::black);
    auto cornerLines = layoutText(corner, font, width, Qt::AlignRight, false);
    for (int i = 0; i < cornerLines->lineCount(); ++i)
        cornerLines->lineAt(i).draw(&painter, QPointF(side, kFrameTop));

    if (!frame.omitFooter && !frame.footer.isEmpty()) {
        auto footer = layoutText(frame.footer, font, width, Qt::AlignHCenter, true);
        const double top = pageSize_.height() - cm(1.2);
        for (int i = 0; i < footer->lineCount(); ++i)
            footer->lineAt(i).draw(&painter, QPointF(side, top));
    }
}

}  // namespace qm::output
