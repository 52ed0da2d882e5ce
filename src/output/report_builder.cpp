#include "output/report_builder.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFontMetricsF>
#include <QTemporaryFile>
#include <cmath>

namespace qm::output {

namespace {

// The table of contents: short title right-aligned, long title with leader dots (cut at its
// cell), page number centred.
const std::vector<TableColumn>& tocColumns() {
    static const std::vector<TableColumn> columns = {
        {1600, Qt::AlignRight}, {7400, Qt::AlignLeft}, {800, Qt::AlignHCenter}};
    return columns;
}

void writeRow(QDataStream& out, const TableRow& row) {
    out << quint32(row.cells.size());
    for (const TableCell& c : row.cells) {
        out << c.text << qint32(c.colSpan) << qint32(c.alignment ? int(*c.alignment) : -1)
            << c.background << c.color << qint8(c.bold ? (*c.bold ? 1 : 0) : -1);
    }
    out << row.background << row.color << row.bold << row.minHeight;
}

TableRow readRow(QDataStream& in) {
    TableRow row;
    quint32 n = 0;
    in >> n;
    row.cells.resize(n);
    for (TableCell& c : row.cells) {
        qint32 span = 1, align = -1;
        qint8 bold = -1;
        in >> c.text >> span >> align >> c.background >> c.color >> bold;
        c.colSpan = span;
        if (align >= 0)
            c.alignment = Qt::Alignment(align);
        if (bold >= 0)
            c.bold = bold == 1;
    }
    in >> row.background >> row.color >> row.bold >> row.minHeight;
    return row;
}

}  // namespace

// The rows of a report on disk, written once in order and read back a page at a time.
class RowSpool {
public:
    RowSpool() {
        file_.setFileTemplate(QDir::tempPath() + QStringLiteral("/qm-report-XXXXXX"));
        if (!file_.open())
            throw std::runtime_error("report spool cannot be created");
        out_.setDevice(&buffer_);
        buffer_.open(QIODevice::WriteOnly);
    }
    qint64 position() const { return written_ + buffer_.size(); }
    void append(const TableRow& row) {
        writeRow(out_, row);
        if (buffer_.size() > (1 << 20))
            flush();
    }
    void flush() {
        if (buffer_.size() == 0)
            return;
        file_.write(buffer_.data());
        written_ += buffer_.size();
        buffer_.close();
        buffer_.setData(QByteArray());
        buffer_.open(QIODevice::WriteOnly);
        out_.setDevice(&buffer_);
        file_.flush();
    }
    // The `count` rows from `offset`; the last chunk read stays at hand (a page is painted and
    // measured row by row).
    const std::vector<TableRow>& rows(qint64 offset, int count) {
        if (cachedOffset_ == offset && int(cache_.size()) == count)
            return cache_;
        flush();
        cache_.clear();
        cache_.reserve(size_t(count));
        file_.seek(offset);
        QDataStream in(&file_);
        for (int i = 0; i < count; ++i) cache_.push_back(readRow(in));
        cachedOffset_ = offset;
        return cache_;
    }

private:
    QTemporaryFile file_;
    QBuffer buffer_;
    QDataStream out_;
    qint64 written_ = 0;
    qint64 cachedOffset_ = -1;
    std::vector<TableRow> cache_;
};

namespace {

class SpoolSlice : public TableRowSource {
public:
    SpoolSlice(std::shared_ptr<RowSpool> spool, qint64 offset, int count)
        : spool_(std::move(spool)), offset_(offset), count_(count) {}
    int rowCount() const override { return count_; }
    TableRow row(int index) const override { return spool_->rows(offset_, count_)[size_t(index)]; }

private:
    std::shared_ptr<RowSpool> spool_;
    qint64 offset_;
    int count_;
};

}  // namespace

struct ReportBuilder::State {
    ReportLayoutSpec spec;
    std::shared_ptr<RowSpool> spool = std::make_shared<RowSpool>();
    double lineHeight = 0;
    double top = 0, available = 0;
    QFontMetricsF normal{QFont()};
    QFontMetricsF bold{QFont()};

    struct Page {
        QString title;
        qint64 offset = 0;
        int count = 0;
    };
    std::vector<Page> pages;
    bool pageOpen = false;
    double y = 0;        // height used on the open page
    int headerRows = 0;  // rows of the open page that are its column headings
    QString title;

    bool inBlock = false;
    QString heading;
    CarryProvider carry;
    std::vector<TocEntry> toc;
};

ReportBuilder::ReportBuilder(ReportLayoutSpec spec) : s_(std::make_unique<State>()) {
    s_->spec = std::move(spec);
    s_->normal = QFontMetricsF(s_->spec.font.withBold(false).toQFont());
    s_->bold = QFontMetricsF(s_->spec.font.withBold(true).toQFont());
    s_->lineHeight =
        std::ceil(std::max(s_->normal.height(), s_->bold.height()) + 2 * s_->spec.cellPadding);
    const QSizeF size = s_->spec.page.sizeTwips();
    s_->top = s_->spec.page.margins.top();
    const double bottom =
        std::max(s_->top + points(20), size.height() - s_->spec.page.margins.bottom());
    // A little short of the page: the layout keeps row heights in single precision.
    s_->available = bottom - s_->top - 4;
}

ReportBuilder::~ReportBuilder() = default;

double ReportBuilder::measure(const TableRow& row) const {
    int lines = 1;
    for (const TableCell& c : row.cells)
        lines = std::max(lines, int(c.text.count(QLatin1Char('\n'))) + 1);
    const double h =
        (lines - 1) * std::max(s_->normal.height(), s_->bold.height()) + s_->lineHeight;
    return std::ceil(std::max(row.minHeight, h));
}

void ReportBuilder::setTitle(const QString& title) {
    s_->title = title;
    if (s_->pageOpen && s_->pages.back().count == s_->headerRows)
        s_->pages.back().title = title;
}

void ReportBuilder::write(TableRow row, double height) {
    row.minHeight = height;
    s_->spool->append(row);
    s_->pages.back().count++;
    s_->y += height;
}

void ReportBuilder::ensurePage() {
    if (!s_->pageOpen)
        startPage(false, {});
}

void ReportBuilder::closePage() {
    s_->pageOpen = false;
}

void ReportBuilder::startPage(bool continuing, const CarryRows& carry) {
    State::Page page;
    page.title = s_->title;
    page.offset = s_->spool->position();
    s_->pages.push_back(page);
    s_->pageOpen = true;
    s_->y = 0;
    for (const TableRow& r : s_->spec.pageHeaderRows) write(r, measure(r));
    s_->headerRows = s_->pages.back().count;
    if (continuing && s_->inBlock && !s_->heading.isEmpty()) {
        TableRow h;
        h.bold = true;
        h.cells.push_back(textCell(s_->heading + QStringLiteral(" (Suite)"),
                                   int(s_->spec.columns.size()), Qt::AlignLeft));
        write(h, measure(h));
    }
    if (carry.atHead)
        write(*carry.atHead, measure(*carry.atHead));
}

void ReportBuilder::newPage() {
    if (!s_->pageOpen || s_->pages.back().count == s_->headerRows)
        return;
    closePage();
}

void ReportBuilder::beginBlock(const QString& heading, const QString& tocShort,
                               const QString& tocLong, CarryProvider carry) {
    ensurePage();
    TableRow h;
    h.bold = true;
    h.cells.push_back(textCell(heading, int(s_->spec.columns.size()), Qt::AlignLeft));
    const double headingHeight = heading.isEmpty() ? 0 : measure(h);
    // The heading, two lines and a carry row: a block never starts in the last lines.
    const double need = headingHeight + 3 * s_->lineHeight;
    if (s_->y + need > s_->available && s_->pages.back().count > s_->headerRows) {
        closePage();
        startPage(false, {});
    }
    s_->inBlock = true;
    s_->heading = heading;
    s_->carry = std::move(carry);
    if (!tocShort.isEmpty() || !tocLong.isEmpty())
        s_->toc.push_back({tocShort, tocLong, int(s_->pages.size()), s_->top + s_->y});
    if (!heading.isEmpty())
        write(h, headingHeight);
}

void ReportBuilder::endBlock() {
    s_->inBlock = false;
    s_->heading.clear();
    s_->carry = {};
}

void ReportBuilder::addRow(const TableRow& row) {
    ensurePage();
    const double h = measure(row);
    const bool carries = s_->inBlock && s_->carry;
    const double reserve = carries ? s_->lineHeight : 0;
    if (s_->y + h + reserve > s_->available && s_->pages.back().count > s_->headerRows) {
        CarryRows c;
        if (carries)
            c = s_->carry(int(s_->pages.size()));
        if (c.atFoot)
            write(*c.atFoot, measure(*c.atFoot));
        closePage();
        startPage(true, c);
    }
    write(row, h);
}

int ReportBuilder::pageCount() const {
    return int(s_->pages.size());
}

int ReportBuilder::currentPage() const {
    return int(s_->pages.size());
}

bool ReportBuilder::isEmpty() const {
    for (const auto& p : s_->pages)
        if (p.count > 0)
            return false;
    return true;
}

ReportDocument ReportBuilder::finish(bool withToc, const QString& tocTitle,
                                     const QString& tocHeading) {
    ReportDocument result;
    closePage();
    s_->spool->flush();
    if (isEmpty())
        return result;
    auto doc = std::make_shared<Document>();
    doc->name = s_->spec.name;
    doc->page = s_->spec.page;
    doc->frame = s_->spec.frame;
    doc->headerFont = s_->spec.headerFont;
    result.bodyPages = int(s_->pages.size());
    result.toc = s_->toc;

    // Contents first: their pages are counted before the body's are placed.
    const bool toc = withToc && result.bodyPages >= 2 && !s_->toc.empty();
    std::vector<std::vector<TableRow>> tocPages;
    std::vector<std::vector<double>> tocTops;
    if (toc) {
        double y = 0;
        auto startTocPage = [&] {
            tocPages.emplace_back();
            tocTops.emplace_back();
            y = 0;
            if (!tocHeading.isEmpty()) {
                TableRow h;
                h.bold = true;
                h.cells.push_back(textCell(tocHeading, 3, Qt::AlignHCenter));
                h.minHeight = 2 * s_->lineHeight;
                tocTops.back().push_back(y);
                tocPages.back().push_back(h);
                y += measure(h);
            }
        };
        startTocPage();
        for (const TocEntry& e : s_->toc) {
            TableRow r;
            r.color = QColor(0, 0, 150);
            r.cells.push_back(textCell(e.shortTitle));
            r.cells.push_back(
                textCell(e.longTitle + QLatin1Char(' ') + QString(200, QLatin1Char('.'))));
            r.cells.push_back(textCell(QString::number(e.page)));
            const double h = measure(r);
            if (y + h > s_->available)
                startTocPage();
            tocTops.back().push_back(y);
            tocPages.back().push_back(r);
            y += h;
        }
        result.tocPages = int(tocPages.size());
        size_t entry = 0;
        for (size_t p = 0; p < tocPages.size(); ++p) {
            Table t;
            t.columns = tocColumns();
            t.font = s_->spec.font;
            t.gridColor = QColor();
            t.wrap = false;
            t.cellPadding = s_->spec.cellPadding;
            for (size_t i = 0; i < tocPages[p].size(); ++i) {
                TableRow r = tocPages[p][i];
                r.minHeight = measure(r);
                const bool isEntry = !(i == 0 && !tocHeading.isEmpty());
                if (isEntry && entry < s_->toc.size()) {
                    const TocEntry& e = s_->toc[entry++];
                    result.links.push_back({int(p),
                                            QRectF(s_->spec.page.margins.left(),
                                                   s_->top + tocTops[p][i], t.width(), r.minHeight),
                                            result.tocPages + e.page - 1, e.top});
                }
                t.rows.push_back(r);
            }
            if (p > 0)
                doc->add(PageBreak{});
            doc->add(std::move(t));
            doc->pageHeaders.push_back(tocTitle);
        }
    }
    for (size_t p = 0; p < s_->pages.size(); ++p) {
        const State::Page& page = s_->pages[p];
        Table t;
        t.columns = s_->spec.columns;
        t.font = s_->spec.font;
        t.gridColor = QColor();
        t.wrap = false;
        t.cellPadding = s_->spec.cellPadding;
        t.source = std::make_shared<SpoolSlice>(s_->spool, page.offset, page.count);
        if (!doc->blocks.empty())
            doc->add(PageBreak{});
        doc->add(std::move(t));
        doc->pageHeaders.push_back(page.title);
    }
    doc->frame.unnumberedPages = result.tocPages;
    result.document = doc;
    return result;
}

}  // namespace qm::output
