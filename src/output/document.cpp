#include "output/document.h"

#include <numeric>

namespace qm::output {

QFont FontStyle::toQFont() const {
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    // Sized in twips: the layout measures in them whatever the device.
    font.setPixelSize(std::max(1, qRound(pointSize * 20.0)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QSizeF PageSetup::sizeTwips() const {
    const QSizeF points = QPageSize(pageSize).size(QPageSize::Point);
    const QSizeF portrait(points.width() * 20.0, points.height() * 20.0);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

double Table::width() const {
    return std::accumulate(columns.begin(), columns.end(), 0.0,
                           [](double sum, const TableColumn& c) { return sum + c.width; });
}

double Document::printableWidth() const {
    return std::max(0.0, page.sizeTwips().width() - page.margins.left() - page.margins.right());
}

}  // namespace qm::output
