#include "ui/widgets/output_view/preview_view.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "output/document_layout.h"
#include "output/document_render.h"

namespace qm::ui {

namespace {

// Grey around the sheet, in pixels.
constexpr int kSheetMargin = 12;
constexpr std::array<double, 10> kZoomLadder = {0.25, 0.5, 0.75, 1.0, 1.25,
                                                1.5,  2.0, 3.0,  4.0, 6.0};

bool sameZoom(double a, double b) {
    return std::abs(a - b) < 0.005;
}

QString percent(double zoom) {
    return QStringLiteral("%1 %").arg(qRound(zoom * 100));
}

}  // namespace

QString previewPageCaption(int page, int pageCount) {
    if (pageCount <= 0)
        return {};
    return QStringLiteral("Page %1 / %2").arg(page).arg(pageCount);
}

double fittedZoom(PreviewZoomMode mode, QSizeF pageTwips, QSize viewport, double dpi,
                  double current) {
    if (mode == PreviewZoomMode::Fixed || pageTwips.isEmpty() || dpi <= 0)
        return current;
    const double width = pageTwips.width() / output::kTwipsPerInch * dpi;
    const double height = pageTwips.height() / output::kTwipsPerInch * dpi;
    const double byWidth = std::max(1, viewport.width() - 2 * kSheetMargin) / width;
    if (mode == PreviewZoomMode::FitWidth)
        return byWidth;
    const double byHeight = std::max(1, viewport.height() - 2 * kSheetMargin) / height;
    return std::min(byWidth, byHeight);
}

double steppedZoom(double current, int direction) {
    if (direction > 0) {
        for (double z : kZoomLadder)
            if (z > current + 0.005)
                return z;
        return std::max(current, kZoomLadder.back());
    }
    for (auto it = kZoomLadder.rbegin(); it != kZoomLadder.rend(); ++it)
        if (*it < current - 0.005)
            return *it;
    return std::min(current, kZoomLadder.front());
}

// The sheet on its grey ground, centred, with a thin shadow.
class PreviewView::PageCanvas : public QWidget {
public:
    explicit PageCanvas(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void imageChanged() {
        const QSize sheet = image_.isNull() ? QSize() : image_.deviceIndependentSize().toSize();
        resize(sheet.isEmpty() ? QSize(0, 0) : sheet + QSize(2 * kSheetMargin, 2 * kSheetMargin));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        if (image_.isNull())
            return;
        const QRect sheet(QPoint(kSheetMargin, kSheetMargin),
                          image_.deviceIndependentSize().toSize());
        painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 90));
        painter.drawImage(sheet.topLeft(), image_);
        painter.setPen(QColor(90, 90, 90));
        painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    }

private:
    const QImage& image_;
};

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {
    auto makeButton = [this](const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        return b;
    };
    first_ = makeButton(QStringLiteral("|<"), QStringLiteral("Première page"));
    previous_ = makeButton(QStringLiteral("<"), QStringLiteral("Page précédente"));
    next_ = makeButton(QStringLiteral(">"), QStringLiteral("Page suivante"));
    last_ = makeButton(QStringLiteral(">|"), QStringLiteral("Dernière page"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pageCaption"));
    pageLabel_->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("Page 9999 / 9999")));
    pageLabel_->setAlignment(Qt::AlignCenter);
    zoomOut_ = makeButton(QStringLiteral("-"), QStringLiteral("Réduire"));
    zoomIn_ = makeButton(QStringLiteral("+"), QStringLiteral("Agrandir"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    zoomBox_->addItem(QStringLiteral("Pleine largeur"), -1.0);
    zoomBox_->addItem(QStringLiteral("Page entière"), -2.0);
    for (double z : {0.5, 0.75, 1.0, 1.5, 2.0}) zoomBox_->addItem(percent(z), z);
    print_ = makeButton(QStringLiteral("Imprimer"), QStringLiteral("Imprimer le document"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{first_, previous_, pageLabel_, next_, last_})
        bar->addWidget(w);
    bar->addSpacing(16);
    for (QWidget* w : std::initializer_list<QWidget*>{zoomOut_, zoomBox_, zoomIn_})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(print_);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    canvas_ = new PageCanvas(image_, scroll_);
    scroll_->setWidget(canvas_);
    scroll_->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    setFocusPolicy(Qt::StrongFocus);

    connect(first_, &QToolButton::clicked, this, &PreviewView::firstPage);
    connect(previous_, &QToolButton::clicked, this, &PreviewView::previousPage);
    connect(next_, &QToolButton::clicked, this, &PreviewView::nextPage);
    connect(last_, &QToolButton::clicked, this, &PreviewView::lastPage);
    connect(zoomIn_, &QToolButton::clicked, this, &PreviewView::zoomIn);
    connect(zoomOut_, &QToolButton::clicked, this, &PreviewView::zoomOut);
    connect(zoomBox_, &QComboBox::activated, this, &PreviewView::zoomChosen);
    connect(print_, &QToolButton::clicked, this, [this] { print(); });
    updateControls();
}

PreviewView::~PreviewView() = default;

void PreviewView::setDocument(std::shared_ptr<const output::DocumentLayout> layout) {
    layout_ = std::move(layout);
    page_ = pageCount() > 0 ? 1 : 0;
    refresh();
    emit currentPageChanged(page_);
}

void PreviewView::setDocument(output::Document document) {
    setDocument(std::make_shared<const output::DocumentLayout>(std::move(document)));
}

void PreviewView::clearDocument() {
    setDocument(std::shared_ptr<const output::DocumentLayout>());
}

int PreviewView::pageCount() const {
    return layout_ ? layout_->pageCount() : 0;
}

void PreviewView::setCurrentPage(int page) {
    const int count = pageCount();
    if (count == 0)
        return;
    page = std::clamp(page, 1, count);
    if (page == page_)
        return;
    page_ = page;
    refresh();
    scroll_->verticalScrollBar()->setValue(0);
    emit currentPageChanged(page_);
}

void PreviewView::setZoomMode(PreviewZoomMode mode) {
    zoomMode_ = mode;
    refresh();
}

void PreviewView::setZoom(double zoom) {
    fixedZoom_ = std::clamp(zoom, kZoomLadder.front(), kZoomLadder.back());
    zoomMode_ = PreviewZoomMode::Fixed;
    refresh();
}

void PreviewView::zoomIn() {
    setZoom(steppedZoom(zoom_, +1));
}

void PreviewView::zoomOut() {
    setZoom(steppedZoom(zoom_, -1));
}

void PreviewView::zoomChosen(int index) {
    const double value = zoomBox_->itemData(index).toDouble();
    if (value == -1.0)
        setZoomMode(PreviewZoomMode::FitWidth);
    else if (value == -2.0)
        setZoomMode(PreviewZoomMode::FitPage);
    else if (value > 0)
        setZoom(value);
}

void PreviewView::refresh() {
    const double previous = zoom_;
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    if (zoomMode_ == PreviewZoomMode::Fixed) {
        zoom_ = fixedZoom_;
    } else if (layout_) {
        // Room for the vertical scroll bar a fitted width leaves, so that its coming and going
        // never changes the fit.
        const int frame = 2 * scroll_->frameWidth();
        QSize room = scroll_->size() - QSize(frame, frame);
        if (zoomMode_ == PreviewZoomMode::FitWidth)
            room.rwidth() -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        zoom_ = fittedZoom(zoomMode_, layout_->pageSize(), room, dpi, zoom_);
    }
    if (layout_ && page_ > 0) {
        const double ratio = devicePixelRatioF();
        image_ = output::renderPage(*layout_, page_ - 1, dpi * zoom_ * ratio);
        image_.setDevicePixelRatio(ratio);
    } else {
        image_ = QImage();
    }
    canvas_->imageChanged();
    updateControls();
    if (!sameZoom(previous, zoom_))
        emit zoomChanged(zoom_);
}

void PreviewView::updateControls() {
    const int count = pageCount();
    first_->setEnabled(page_ > 1);
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < count);
    last_->setEnabled(page_ < count);
    print_->setEnabled(count > 0);
    pageLabel_->setText(pageCaption());

    // The box names the mode, or the fixed zoom (an extra entry for a step it does not list).
    static constexpr int kListedEntries = 7;
    while (zoomBox_->count() > kListedEntries) zoomBox_->removeItem(kListedEntries);
    int index = -1;
    if (zoomMode_ == PreviewZoomMode::FitWidth) {
        index = 0;
    } else if (zoomMode_ == PreviewZoomMode::FitPage) {
        index = 1;
    } else {
        for (int i = 2; i < kListedEntries; ++i)
            if (sameZoom(zoomBox_->itemData(i).toDouble(), zoom_))
                index = i;
        if (index < 0) {
            zoomBox_->addItem(percent(zoom_), zoom_);
            index = kListedEntries;
        }
    }
    zoomBox_->setCurrentIndex(index);
    zoomIn_->setEnabled(zoom_ < kZoomLadder.back() - 0.005);
    zoomOut_->setEnabled(zoom_ > kZoomLadder.front() + 0.005);
}

bool PreviewView::printTo(QPrinter& printer, QString* error) const {
    if (!layout_ || layout_->pageCount() == 0)
        return false;
    return output::printDocument(*layout_, printer, error);
}

bool PreviewView::print(QString* error) {
    if (!layout_ || layout_->pageCount() == 0)
        return false;
    const output::Document& doc = layout_->document();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.name);
    printer.setPageSize(QPageSize(doc.page.pageSize));
    printer.setPageOrientation(doc.page.orientation);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    dialog.setMinMax(1, layout_->pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer.printRange() == QPrinter::CurrentPage) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(page_, page_);
    }
    return printTo(printer, error);
}

void PreviewView::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_PageDown:
            nextPage();
            return;
        case Qt::Key_PageUp:
            previousPage();
            return;
        case Qt::Key_Home:
            if (ctrl) {
                firstPage();
                return;
            }
            break;
        case Qt::Key_End:
            if (ctrl) {
                lastPage();
                return;
            }
            break;
        case Qt::Key_Plus:
            if (ctrl) {
                zoomIn();
                return;
            }
            break;
        case Qt::Key_Minus:
            if (ctrl) {
                zoomOut();
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

bool PreviewView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_ && event->type() == QEvent::Resize &&
        zoomMode_ != PreviewZoomMode::Fixed) {
        refresh();
    } else if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0)
                zoomIn();
            else if (wheel->angleDelta().y() < 0)
                zoomOut();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qm::ui
