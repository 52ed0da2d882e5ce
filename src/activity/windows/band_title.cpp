#include "activity/windows/band_title.h"

#include <QLinearGradient>
#include <QPainter>

namespace qm::activity {

BandTitle::BandTitle(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BandTitle::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void BandTitle::setPointSize(int points) {
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    updateGeometry();
}

QSize BandTitle::sizeHint() const {
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(caption_) + 24, fm.height() + 14);
}

void BandTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The house's band picture: deep blue under white captions.
    QLinearGradient band(rect().topLeft(), rect().bottomLeft());
    band.setColorAt(0, QColor(0x4A, 0x72, 0xB8));
    band.setColorAt(1, QColor(0x1E, 0x3C, 0x78));
    painter.fillRect(rect(), band);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(caption_, Qt::ElideRight, width() - 24));
}

}  // namespace qm::activity
