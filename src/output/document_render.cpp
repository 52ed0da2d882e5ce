#include "output/document_render.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace qm::output {

namespace {

QPageLayout pageLayoutOf(const Document& doc) {
    return QPageLayout(QPageSize(doc.page.pageSize), doc.page.orientation, QMarginsF(0, 0, 0, 0));
}

}  // namespace

bool paintDocument(const DocumentLayout& layout, QPagedPaintDevice& device, QString* error,
                   int fromPage, int toPage, const PageProgress& progress) {
    const int last = toPage < 0 ? layout.pageCount() - 1 : std::min(toPage, layout.pageCount() - 1);
    const int first = std::max(0, fromPage);
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Le document ne peut pas être dessiné sur ce périphérique.");
        return false;
    }
    const double scaleX = device.logicalDpiX() / kTwipsPerInch;
    const double scaleY = device.logicalDpiY() / kTwipsPerInch;
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) {
            if (error)
                *error = QStringLiteral("Impossible de commencer la page %1.").arg(page + 1);
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(scaleX, scaleY);
        layout.paintPage(painter, page);
        painter.restore();
        if (progress)
            progress(page - first + 1, last - first + 1);
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("Le document n'a pas pu être terminé.");
        return false;
    }
    return true;
}

bool writePdf(const DocumentLayout& layout, const QString& path, QString* error,
              const PageProgress& progress) {
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir() || !info.absoluteDir().exists()) {
        if (error)
            *error = QStringLiteral("Le dossier du fichier n'existe pas : %1").arg(path);
        return false;
    }
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Quilmera"));
    writer.setTitle(layout.document().name);
    writer.setPageLayout(pageLayoutOf(layout.document()));
    if (!paintDocument(layout, writer, error, 0, -1, progress)) {
        if (error)
            *error = QStringLiteral("Le fichier ne peut pas être écrit : %1").arg(path);
        return false;
    }
    return true;
}

bool printDocument(const DocumentLayout& layout, QPrinter& printer, QString* error) {
    const Document& doc = layout.document();
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(doc.page.pageSize));
    printer.setPageOrientation(doc.page.orientation);
    if (!doc.name.isEmpty())
        printer.setDocName(doc.name);
    int from = 0;
    int to = -1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = printer.toPage() > 0 ? printer.toPage() - 1 : -1;
    }
    return paintDocument(layout, printer, error, from, to);
}

QImage renderPage(const DocumentLayout& layout, int page, double dpi) {
    if (page < 0 || page >= layout.pageCount() || dpi <= 0)
        return {};
    const double scale = dpi / kTwipsPerInch;
    const QSizeF size = layout.pageSize() * scale;
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    layout.paintPage(painter, page);
    painter.end();
    return image;
}

}  // namespace qm::output
