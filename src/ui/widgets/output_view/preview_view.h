#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <memory>

#include "output/document.h"

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace qm::output {
class DocumentLayout;
}

namespace qm::ui {

enum class PreviewZoomMode { FitWidth, FitPage, Fixed };

// "Page i / n"; empty without pages.
QString previewPageCaption(int page, int pageCount);

// The zoom (1 = the sheet at its real size on a screen of `dpi`) that fits a sheet of that size
// in twips into the viewport, less a margin around the sheet; `current` for Fixed.
double fittedZoom(PreviewZoomMode mode, QSizeF pageTwips, QSize viewport, double dpi,
                  double current);

// The next step of the zoom ladder above (direction > 0) or below the current zoom; the ends of
// the ladder stay where they are.
double steppedZoom(double current, int direction);

// The preview tab of a window: one page of the laid-out document at a time, drawn on demand
// (a long list never has all its pages in memory), with page navigation, zoom and printing.
class PreviewView : public QWidget {
    Q_OBJECT

public:
    explicit PreviewView(QWidget* parent = nullptr);
    ~PreviewView() override;

    void setDocument(std::shared_ptr<const output::DocumentLayout> layout);
    void setDocument(output::Document document);
    void clearDocument();
    const std::shared_ptr<const output::DocumentLayout>& documentLayout() const { return layout_; }

    int pageCount() const;
    // From 1, as the caption shows it; 0 without a document.
    int currentPage() const { return page_; }
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(1); }
    void previousPage() { setCurrentPage(page_ - 1); }
    void nextPage() { setCurrentPage(page_ + 1); }
    void lastPage() { setCurrentPage(pageCount()); }

    PreviewZoomMode zoomMode() const { return zoomMode_; }
    void setZoomMode(PreviewZoomMode mode);
    // The zoom in use, whatever the mode; setting it switches to Fixed.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();

    QString pageCaption() const { return previewPageCaption(page_, pageCount()); }
    // The page as it is drawn on screen (for tests and thumbnails).
    const QImage& pageImage() const { return image_; }

    // Asks for a printer and the pages, then prints. False when cancelled or failed; the
    // failure's description in `error`.
    bool print(QString* error = nullptr);
    // Prints on a printer already set up (its page range included).
    bool printTo(QPrinter& printer, QString* error = nullptr) const;

signals:
    void currentPageChanged(int page);
    void zoomChanged(double zoom);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PageCanvas;

    void refresh();
    void updateControls();
    void zoomChosen(int index);

    std::shared_ptr<const output::DocumentLayout> layout_;
    int page_ = 0;
    PreviewZoomMode zoomMode_ = PreviewZoomMode::FitWidth;
    double zoom_ = 1;
    double fixedZoom_ = 1;
    QImage image_;

    QToolButton* first_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* last_;
    QLabel* pageLabel_;
    QToolButton* zoomOut_;
    QToolButton* zoomIn_;
    QComboBox* zoomBox_;
    QToolButton* print_;
    QScrollArea* scroll_;
    PageCanvas* canvas_;
};

}  // namespace qm::ui
