#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace qm::output {

enum class BarcodeType {
    Code39,  // the list's "Code Barres" column: upper-case letters, digits, space and - . $ / + %
    Code39Extended,
    Code128,
    Ean13,
    QrCode,
};

struct BarcodeOptions {
    BarcodeType type = BarcodeType::Code39;
    bool showText = true;  // the data written under the bars
};

// Draws the bar code stretched over `rect` (bars above, the data below when shown). False, with
// zint's reason in `error`, when the data cannot be encoded; nothing is drawn then.
bool paintBarcode(QPainter& painter, const QRectF& rect, const QString& data,
                  const BarcodeOptions& options = {}, QString* error = nullptr);

// The bar code on a white image of that size, for a list cell; a null image when the data cannot
// be encoded.
QImage barcodeImage(const QString& data, const QSize& size, const BarcodeOptions& options = {},
                    QString* error = nullptr);

}  // namespace qm::output
