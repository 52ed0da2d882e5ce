#pragma once

#include <QColor>
#include <QDate>
#include <QFontMetricsF>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "output/document.h"

namespace qm::core {
class StatusService;
}

namespace qm::output {

// Background of a grid's fixed cells: the captions row of a printed list, the header of a
// statement's tables.
inline const QColor kFixedCellColour{225, 225, 225};

// Text advances in twips in a font. Fonts need a QGuiApplication; a headless caller (an export
// run from a console tool) gets an estimate from the number of characters instead.
class TextMeasure {
public:
    explicit TextMeasure(const FontStyle& font);
    double advance(const QString& text, bool bold) const;

private:
    FontStyle font_;
    std::optional<QFontMetricsF> normal_;
    std::optional<QFontMetricsF> bold_;
};

// A list as it looks on screen, handed over by the list model for printing and export: the
// visible columns in their order, then rows of data, group headings and totals.
struct PrintableColumn {
    QString caption;
    double width = 1440;  // twips, as on screen
    Qt::Alignment alignment = Qt::AlignLeft;
    bool hidden = false;   // not printed, not exported (the key column)
    bool barcode = false;  // the "Code Barres" column: cells drawn as Code 39 bar codes
};

struct PrintableCell {
    QString text;    // as shown
    QVariant value;  // typed value for the workbook (number, Money, date); invalid: the text
};

struct PrintableRow {
    enum class Kind { Data, Group, Total };
    Kind kind = Kind::Data;
    int level = 0;  // group depth, 0 outermost
    std::vector<PrintableCell> cells;

    static PrintableRow data(const QStringList& texts);
};

struct PrintableGrid {
    QString title;
    std::vector<PrintableColumn> columns;
    std::vector<PrintableRow> rows;
    FontStyle font{QStringLiteral("DejaVu Sans"), 8};
    QColor alternateColor;  // the user's alternate row colour for printing; invalid: none

    int dataRowCount() const;
};

// What the page frame shows beside the content, from the settings row.
struct FrameSettings {
    QString logoPortrait;   // LOGO_portrait
    QString logoLandscape;  // LOGO_paysage
    QString statementLogo;  // LOGO_decompte, used when a document asks for it and the file exists
    QString footer;         // the organisation's identity lines
    QDateTime printedAt;    // invalid: the time of painting
};

struct FrameOptions {
    bool omitFooter = false;
    bool statementLogo = false;
    bool numbered = true;  // false: a document holding several documents ("X")
};

// Fills the document's page frame as every printed document has it.
void applyPageFrame(Document& document, const FrameSettings& settings,
                    const FrameOptions& options = {});

enum class GridPrintStyle { List, History };

// The grid as a document: visible columns centred between the margins (from the left margin when
// wider than the page), the column captions on top of every page, group and total rows shaded,
// the title heading every page. The grid is shared, not copied, so that a long list costs no
// second copy.
Document printGrid(std::shared_ptr<const PrintableGrid> grid,
                   QPageLayout::Orientation orientation = QPageLayout::Portrait,
                   GridPrintStyle style = GridPrintStyle::List,
                   core::StatusService* status = nullptr);
Document printGrid(const PrintableGrid& grid,
                   QPageLayout::Orientation orientation = QPageLayout::Portrait,
                   GridPrintStyle style = GridPrintStyle::List,
                   core::StatusService* status = nullptr);

// Left indent that centres a grid of that width between the margins; 0 when it does not fit.
double centredIndent(double printableWidth, double gridWidth);

// The filters of an activity list's side bar, as the printed list names them.
struct RegistrationListFilters {
    QString caption;          // the sheet's caption
    QDate from;               // date_debut
    QDate to;                 // date_fin
    bool unpaidOnly = false;  // reste
    bool selectionFilterActive = false;
    QString selectionFilterCaption;  // the caption of "filtrer"
    bool day = false;                // InscriptionsJour
    bool week = false;               // InscriptionsSemaine
    bool month = false;              // InscriptionsMois
    // Only on side bars with a fifth panel: "n-1", "n", "n+1", or empty for "Tous".
    bool hasYearPanel = false;
    QString year;
    bool portrait = false;  // PORTRAIT
};

QString registrationListTitle(const RegistrationListFilters& filters);

// The registration list under a title naming the period and every filter in force; a null
// pointer when the list has no row to print.
std::unique_ptr<Document> printRegistrationList(std::shared_ptr<const PrintableGrid> list,
                                                const RegistrationListFilters& filters,
                                                const FrameSettings& frame,
                                                core::StatusService* status = nullptr);

}  // namespace qm::output
