#pragma once

#include <QImage>
#include <QSizeF>
#include <memory>
#include <vector>

#include "output/document.h"

class QPainter;

namespace qm::output {

// A document paginated once. Only light records are kept (where each page starts, the height of
// every table row); a page is drawn on demand, so that painting a long list to a PDF file, a
// printer or a preview needs the memory of one page at a time.
class DocumentLayout {
public:
    explicit DocumentLayout(std::shared_ptr<const Document> document);
    explicit DocumentLayout(Document document);
    ~DocumentLayout();
    DocumentLayout(const DocumentLayout&) = delete;
    DocumentLayout& operator=(const DocumentLayout&) = delete;

    const Document& document() const { return *doc_; }
    int pageCount() const { return int(pageStart_.size()); }
    // The sheet as turned, in twips.
    QSizeF pageSize() const { return pageSize_; }
    // Top and bottom of the content area, in twips from the top of the sheet.
    double contentTop() const { return contentTop_; }
    double contentBottom() const { return contentBottom_; }

    // What page `index` holds: for each block drawn on it, the rows (tables) or lines
    // (paragraphs) [first, last); other blocks give [0, 1).
    struct PagePart {
        int block = 0;
        int first = 0;
        int last = 0;
    };
    std::vector<PagePart> pageParts(int index) const;

    // Draws page `index` (from 0), content and frame, with the painter's unit set to twips from
    // the top-left corner of the sheet.
    void paintPage(QPainter& painter, int index) const;

private:
    struct Slice {
        int block = 0;
        int first = 0;  // first row or line
        int last = 0;   // past the last one
        double y = 0;
    };
    struct TableMetrics {
        std::vector<float> rowHeights;
        std::vector<bool> keepWithNext;
        std::vector<float> headerHeights;
        double headerHeight = 0;
    };

    void layout();
    void paintSlice(QPainter& painter, const Slice& slice) const;
    void paintFrame(QPainter& painter, int index) const;

    std::shared_ptr<const Document> doc_;
    QSizeF pageSize_;
    double contentTop_ = 0;
    double contentBottom_ = 0;
    double headerWidth_ = 0;
    std::vector<Slice> slices_;
    std::vector<int> pageStart_;
    std::vector<TableMetrics> tables_;  // by block index; empty for other blocks
    std::vector<double> blockHeights_;  // boxes, images, bar codes
    QImage logo_;
};

}  // namespace qm::output
