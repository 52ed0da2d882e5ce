#pragma once

#include <QImage>
#include <QString>
#include <functional>

#include "output/document_layout.h"

class QPagedPaintDevice;
class QPrinter;

namespace qm::output {

// Called after each page is drawn: (pages done, page count).
using PageProgress = std::function<void(int, int)>;

// Draws the pages [fromPage, toPage] (from 0; toPage -1 for the last) on a device whose page size
// and orientation are set to the document's first. False with a French description in `error`
// when the device cannot be painted on (a PDF file that cannot be written).
bool paintDocument(const DocumentLayout& layout, QPagedPaintDevice& device,
                   QString* error = nullptr, int fromPage = 0, int toPage = -1,
                   const PageProgress& progress = {});

// The document as a PDF file, written directly at that path.
bool writePdf(const DocumentLayout& layout, const QString& path, QString* error = nullptr,
              const PageProgress& progress = {});

// The document on a printer, within the page range the printer was given.
bool printDocument(const DocumentLayout& layout, QPrinter& printer, QString* error = nullptr);

// One page (from 0) as a picture for a preview, white background, at that resolution.
QImage renderPage(const DocumentLayout& layout, int page, double dpi = 96);

}  // namespace qm::output
