#include "output/barcode.h"

#include <zint.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <memory>

namespace qm::output {

namespace {

int symbologyOf(BarcodeType type) {
    switch (type) {
        case BarcodeType::Code39:
            return BARCODE_CODE39;
        case BarcodeType::Code39Extended:
            return BARCODE_EXCODE39;
        case BarcodeType::Code128:
            return BARCODE_CODE128;
        case BarcodeType::Ean13:
            return BARCODE_EANX;
        case BarcodeType::QrCode:
            return BARCODE_QRCODE;
    }
    return BARCODE_CODE39;
}

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

bool paintBarcode(QPainter& painter, const QRectF& rect, const QString& data,
                  const BarcodeOptions& options, QString* error) {
    const QString trimmed = data.trimmed();
    if (trimmed.isEmpty() || rect.width() <= 0 || rect.height() <= 0) {
        if (error)
            *error = QStringLiteral("Aucune donnée à coder");
        return false;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = symbologyOf(options.type);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;  // the text is ours, in the document's font
    const QByteArray utf8 = trimmed.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()),
        0);
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0) {
        if (error)
            *error = QString::fromUtf8(symbol->errtxt);
        return false;
    }

    const bool twoDimensional = options.type == BarcodeType::QrCode;
    QRectF bars = rect;
    QRectF textRect;
    if (options.showText && !twoDimensional) {
        // The data under the bars takes a quarter of the height, at most.
        const double textHeight = rect.height() / 4;
        bars.setHeight(rect.height() - textHeight);
        textRect = QRectF(rect.left(), bars.bottom(), rect.width(), textHeight);
    }
    if (twoDimensional) {
        const double side = std::min(bars.width(), bars.height());
        bars = QRectF(bars.center().x() - side / 2, bars.center().y() - side / 2, side, side);
    }
    const zint_vector* v = symbol->vector;
    const double sx = bars.width() / v->width;
    const double sy = bars.height() / v->height;

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        // 1D codes: every bar runs the whole height of the bar area.
        const double y = twoDimensional ? bars.top() + r->y * sy : bars.top();
        const double h = twoDimensional ? r->height * sy : bars.height();
        painter.drawRect(QRectF(bars.left() + r->x * sx, y, r->width * sx, h));
    }
    if (textRect.isValid()) {
        QFont font = painter.font();
        font.setPixelSize(std::max(1, int(textRect.height() * 0.8)));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter, trimmed);
    }
    painter.restore();
    return true;
}

QImage barcodeImage(const QString& data, const QSize& size, const BarcodeOptions& options,
                    QString* error) {
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!paintBarcode(painter, QRectF(QPointF(0, 0), QSizeF(size)), data, options, error)) {
        painter.end();
        return {};
    }
    painter.end();
    return image;
}

}  // namespace qm::output
