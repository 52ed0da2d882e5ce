#include "ui/widgets/list_view/list_cell_delegate.h"

#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

#include "output/barcode.h"
#include "ui/model/list/grouped_list.h"
#include "ui/widgets/list_view/list_table_model.h"

namespace qm::ui {

namespace {

constexpr int kIndent = 14;
constexpr int kMark = 9;
constexpr int kPadding = 3;

QString sizeKey(const QSize& size) {
    return QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

void drawCellBackground(QPainter* painter, const QStyleOptionViewItem& opt) {
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
}

}  // namespace

ListCellDelegate::ListCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

int ListCellDelegate::indentation() {
    return kIndent;
}

QRect ListCellDelegate::foldMarkRect(const QRect& cell, int level) {
    const int x = cell.left() + kPadding + level * kIndent;
    return QRect(x, cell.top() + (cell.height() - kMark) / 2, kMark, kMark);
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const auto kind = DisplayRow::Kind(index.data(ListTableModel::KindRole).toInt());
    if (index.data(ListTableModel::CaptionColumnRole).toBool() && kind != DisplayRow::Kind::Total) {
        paintOutline(painter, opt, index);
        return;
    }
    if (kind == DisplayRow::Kind::Data) {
        const QString picture = index.data(ListTableModel::PicturePathRole).toString();
        if (!picture.isEmpty()) {
            paintPicture(painter, opt, picture, index);
            return;
        }
        const QString barcode = index.data(ListTableModel::BarcodeRole).toString();
        if (!barcode.isEmpty()) {
            paintBarcode(painter, opt, barcode);
            return;
        }
    }
    QStyledItemDelegate::paint(painter, option, index);
}

void ListCellDelegate::paintOutline(QPainter* painter, QStyleOptionViewItem& opt,
                                    const QModelIndex& index) const {
    const auto kind = DisplayRow::Kind(index.data(ListTableModel::KindRole).toInt());
    const int level = index.data(ListTableModel::LevelRole).toInt();
    const QString text = opt.text;
    opt.text.clear();
    drawCellBackground(painter, opt);

    painter->save();
    int textLeft = opt.rect.left() + kPadding + (level + 1) * kIndent;
    if (kind == DisplayRow::Kind::Group) {
        const QRect mark = foldMarkRect(opt.rect, level);
        painter->setPen(QColor(0x40, 0x40, 0x40));
        painter->setBrush(Qt::white);
        painter->drawRect(mark.adjusted(0, 0, -1, -1));
        const int cy = mark.center().y();
        painter->drawLine(mark.left() + 2, cy, mark.right() - 2, cy);
        if (!index.data(ListTableModel::ExpandedRole).toBool()) {
            const int cx = mark.center().x();
            painter->drawLine(cx, mark.top() + 2, cx, mark.bottom() - 2);
        }
    } else {
        // Records stand one step further in than the innermost heading.
        textLeft = opt.rect.left() + kPadding + level * kIndent + kIndent;
    }
    const QRect textRect(textLeft, opt.rect.top(), opt.rect.right() - textLeft - kPadding,
                         opt.rect.height());
    const bool selected = opt.state & QStyle::State_Selected;
    painter->setPen(
        opt.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
    if (!selected && kind == DisplayRow::Kind::Group)
        painter->setPen(Qt::black);
    painter->setFont(opt.font);
    const QString shown = opt.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, int(opt.displayAlignment) | Qt::TextSingleLine, shown);
    painter->restore();
}

void ListCellDelegate::paintPicture(QPainter* painter, const QStyleOptionViewItem& opt,
                                    const QString& path, const QModelIndex&) const {
    QStyleOptionViewItem background(opt);
    background.text.clear();
    drawCellBackground(painter, background);
    const QRect area = opt.rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const QString key =
        QStringLiteral("qm-list-picture:") + path + QLatin1Char('@') + sizeKey(area.size());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        QSize size = reader.size();
        if (size.isValid()) {
            // Large photos are decoded at the size drawn.
            size.scale(area.size(), Qt::KeepAspectRatio);
            reader.setScaledSize(size);
        }
        const QImage image = reader.read();
        if (image.isNull())
            return;
        pixmap = QPixmap::fromImage(
            image.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QPixmapCache::insert(key, pixmap);
    }
    const QRect target(area.left() + (area.width() - pixmap.width()) / 2,
                       area.top() + (area.height() - pixmap.height()) / 2, pixmap.width(),
                       pixmap.height());
    painter->drawPixmap(target, pixmap);
}

void ListCellDelegate::paintBarcode(QPainter* painter, const QStyleOptionViewItem& opt,
                                    const QString& text) const {
    QStyleOptionViewItem background(opt);
    background.text.clear();
    drawCellBackground(painter, background);
    const QRect area = opt.rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const QString key =
        QStringLiteral("qm-list-barcode:") + text + QLatin1Char('@') + sizeKey(area.size());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // Code 39 as the scanners read it; letters in lower case need its extended form.
        QImage image = output::barcodeImage(text, area.size());
        if (image.isNull()) {
            output::BarcodeOptions extended;
            extended.type = output::BarcodeType::Code39Extended;
            image = output::barcodeImage(text, area.size(), extended);
        }
        if (image.isNull()) {
            // Not encodable: the identifier stays readable.
            painter->drawText(area, Qt::AlignCenter, text);
            return;
        }
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(area.topLeft(), pixmap);
}

}  // namespace qm::ui
