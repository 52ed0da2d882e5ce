#include "output/printable_grid.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include "core/services/status_service.h"

namespace qm::output {

namespace {

QColor groupColor(int level) {
    switch (level) {
        case 0:
            return QColor(200, 200, 200);
        case 1:
            return QColor(218, 218, 218);
        default:
            return QColor(234, 234, 234);
    }
}

const QColor kTotalColor(210, 210, 210);

// Rows of the grid turned into table rows when the layout or the painter asks for them.
class GridRows : public TableRowSource {
public:
    GridRows(std::shared_ptr<const PrintableGrid> grid, std::vector<size_t> visible)
        : grid_(std::move(grid)), visible_(std::move(visible)) {}

    int rowCount() const override { return int(grid_->rows.size()); }

    TableRow row(int index) const override {
        const PrintableRow& source = grid_->rows[size_t(index)];
        TableRow row;
        row.cells.reserve(visible_.size());
        for (size_t c : visible_) {
            TableCell cell;
            if (c < source.cells.size())
                cell.text = source.cells[c].text;
            if (source.kind == PrintableRow::Kind::Data && grid_->columns[c].barcode)
                cell.kind = TableCell::Kind::Barcode;
            row.cells.push_back(std::move(cell));
        }
        if (source.kind != PrintableRow::Kind::Data) {
            row.bold = true;
            row.background =
                source.kind == PrintableRow::Kind::Group ? groupColor(source.level) : kTotalColor;
            row.keepWithNext = source.kind == PrintableRow::Kind::Group;
            spreadOverEmptyCells(row);
        }
        return row;
    }

private:
    // A heading's left-aligned text runs on over the empty cells to its right, as on screen.
    void spreadOverEmptyCells(TableRow& row) const {
        std::vector<TableCell> merged;
        bool canSpread = false;
        for (size_t i = 0; i < row.cells.size(); ++i) {
            TableCell& cell = row.cells[i];
            if (canSpread && cell.text.isEmpty()) {
                ++merged.back().colSpan;
                continue;
            }
            const Qt::Alignment alignment = grid_->columns[visible_[i]].alignment;
            canSpread = !cell.text.isEmpty() && (alignment & Qt::AlignRight) == 0 &&
                        (alignment & Qt::AlignHCenter) == 0;
            merged.push_back(std::move(cell));
        }
        row.cells = std::move(merged);
    }

    std::shared_ptr<const PrintableGrid> grid_;
    std::vector<size_t> visible_;
};

QString shortDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : QString();
}

}  // namespace

TextMeasure::TextMeasure(const FontStyle& font) : font_(font) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        normal_.emplace(font.toQFont());
        bold_.emplace(font.withBold().toQFont());
    }
}

double TextMeasure::advance(const QString& text, bool bold) const {
    if (text.isEmpty())
        return 0;
    if (normal_)
        return (bold ? *bold_ : *normal_).horizontalAdvance(text);
    const double average = font_.pointSize * 20 * (bold ? 0.65 : 0.58);
    return double(text.size()) * average;
}

PrintableRow PrintableRow::data(const QStringList& texts) {
    PrintableRow row;
    for (const QString& t : texts) row.cells.push_back({t, {}});
    return row;
}

int PrintableGrid::dataRowCount() const {
    int n = 0;
    for (const PrintableRow& r : rows) n += r.kind == PrintableRow::Kind::Data ? 1 : 0;
    return n;
}

void applyPageFrame(Document& document, const FrameSettings& settings,
                    const FrameOptions& options) {
    PageFrame& frame = document.frame;
    frame.enabled = true;
    frame.numbered = options.numbered;
    frame.omitFooter = options.omitFooter;
    frame.footer = settings.footer;
    frame.printedAt = settings.printedAt;
    frame.logo = QImage();
    frame.logoPath.clear();
    if (options.statementLogo && !settings.statementLogo.isEmpty() &&
        QFileInfo::exists(settings.statementLogo)) {
        frame.logoPath = settings.statementLogo;
    } else {
        const QString logo = document.page.orientation == QPageLayout::Landscape
                                 ? settings.logoLandscape
                                 : settings.logoPortrait;
        if (!logo.isEmpty() && QFileInfo::exists(logo))
            frame.logoPath = logo;
    }
}

double centredIndent(double printableWidth, double gridWidth) {
    const double indent = std::round((printableWidth - gridWidth) / 2);
    return indent > 0 ? indent : 0;
}

Document printGrid(std::shared_ptr<const PrintableGrid> grid, QPageLayout::Orientation orientation,
                   GridPrintStyle style, core::StatusService* status) {
    if (status)
        status->showProgress(10, QStringLiteral("Edition en cours"));
    Document doc;
    doc.name = grid->title.trimmed();
    doc.header = grid->title;
    doc.page.orientation = orientation;
    if (style == GridPrintStyle::History)
        doc.page.margins = QMarginsF(cm(1.91), cm(5), cm(1.91), cm(2.54));
    else
        doc.page.margins = QMarginsF(cm(0.5), 1800, cm(0.5), 720);
    if (status && style == GridPrintStyle::List)
        status->showProgress(50);

    std::vector<size_t> visible;
    Table table;
    table.font = grid->font;
    table.wrap = false;
    table.alternateBackground = grid->alternateColor;
    TableRow captions;
    captions.bold = true;
    captions.background = kFixedCellColour;
    for (size_t c = 0; c < grid->columns.size(); ++c) {
        const PrintableColumn& column = grid->columns[c];
        if (column.hidden)
            continue;
        visible.push_back(c);
        table.columns.push_back({column.width, column.alignment});
        TableCell caption;
        caption.text = column.caption;
        caption.alignment = Qt::AlignHCenter;
        captions.cells.push_back(caption);
    }
    table.headerRows.push_back(std::move(captions));
    table.indentLeft = centredIndent(doc.printableWidth(), table.width());
    table.source = std::make_shared<GridRows>(grid, std::move(visible));
    doc.add(std::move(table));

    if (status && style == GridPrintStyle::List)
        status->showProgress(100);
    if (status)
        status->showStatusMessage();
    return doc;
}

Document printGrid(const PrintableGrid& grid, QPageLayout::Orientation orientation,
                   GridPrintStyle style, core::StatusService* status) {
    return printGrid(std::make_shared<const PrintableGrid>(grid), orientation, style, status);
}

QString registrationListTitle(const RegistrationListFilters& f) {
    QString title = f.caption + QStringLiteral(" du ") + shortDate(f.from) +
                    QStringLiteral(" au ") + shortDate(f.to);
    if (f.unpaidOnly)
        title += QStringLiteral(" (non soldées)");
    if (f.selectionFilterActive)
        title += QStringLiteral("\n Filtre (") + f.selectionFilterCaption + QLatin1Char(')');
    const QString period = f.day     ? QStringLiteral("Jour")
                           : f.week  ? QStringLiteral("Semaine")
                           : f.month ? QStringLiteral("Mois")
                                     : QStringLiteral("Toutes");
    title += QStringLiteral("\nInscriptions (") + period + QLatin1Char(')');
    if (f.hasYearPanel) {
        if (!f.year.isEmpty())
            title += QStringLiteral("\nExercice ") + f.year;
        else
            title += QLatin1Char('\n');
    }
    return title;
}

std::unique_ptr<Document> printRegistrationList(std::shared_ptr<const PrintableGrid> list,
                                                const RegistrationListFilters& filters,
                                                const FrameSettings& frame,
                                                core::StatusService* status) {
    if (!list || list->rows.empty())
        return nullptr;
    auto doc = std::make_unique<Document>(printGrid(
        std::move(list), filters.portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        GridPrintStyle::List, status));
    doc->name = filters.caption;
    doc->header = registrationListTitle(filters);
    applyPageFrame(*doc, frame);
    return doc;
}

}  // namespace qm::output
