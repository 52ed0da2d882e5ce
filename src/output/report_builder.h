#pragma once

#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "output/document.h"

namespace qm::output {

class RowSpool;

// The rows that close a page inside a block and open the next one: "à Reporter" at the foot,
// "Report" at the head, holding the block's running sums at the break.
struct CarryRows {
    std::optional<TableRow> atFoot;
    std::optional<TableRow> atHead;
};

// Asked at each page break inside a block, with the number of the page that ends (from 1).
using CarryProvider = std::function<CarryRows(int endingPage)>;

// A line of the table of contents and where its heading lies.
struct TocEntry {
    QString shortTitle;
    QString longTitle;
    int page = 0;    // page of the heading among the report's own pages, from 1
    double top = 0;  // its top on that page, twips from the top of the sheet
};

// A right click on a contents line goes to its heading: the contents page and line rectangle,
// the page (of the whole document, from 0) and top of the heading.
struct TocLink {
    int page = 0;
    QRectF rect;
    int targetPage = 0;
    double targetTop = 0;
};

struct ReportDocument {
    std::shared_ptr<Document> document;  // null when nothing was drawn
    int tocPages = 0;                    // contents pages in front, not numbered
    std::vector<TocEntry> toc;
    std::vector<TocLink> links;
    int bodyPages = 0;
};

// How the pages of a report look: the sheet, the table columns, the font, the rows repeated at
// the top of every page (the column headings).
struct ReportLayoutSpec {
    PageSetup page;
    std::vector<TableColumn> columns;
    FontStyle font{QStringLiteral("DejaVu Sans"), 8};
    double cellPadding = points(1.5);
    std::vector<TableRow> pageHeaderRows;
    PageFrame frame;
    FontStyle headerFont{QStringLiteral("DejaVu Sans"), 11, true};
    QString name;
};

// Lays out a report as its rows arrive, measuring each row, and keeps the rows in a spool file
// rather than in memory: a ledger of a million lines is read once, forward, and its pages are
// painted on demand from the spool. Blocks (a journal's month, an account, a member) open with a
// heading that never stands in the last lines of a page; a block cut by a page carries its sums
// over ("à Reporter", then on the next page its heading followed by " (Suite)" and "Report").
// The table of contents goes in front, its pages unnumbered, each line linked to its heading.
class ReportBuilder {
public:
    explicit ReportBuilder(ReportLayoutSpec spec);
    ~ReportBuilder();
    ReportBuilder(const ReportBuilder&) = delete;
    ReportBuilder& operator=(const ReportBuilder&) = delete;

    // The page title from the next page on, and of the current page while it holds no line.
    void setTitle(const QString& title);
    // Starts a block; `heading` (may be empty) is drawn in bold across the table, and named in the
    // table of contents when `tocShort` or `tocLong` is given. `carry` gives the carry rows at a
    // break inside the block (none: the block is cut without them).
    void beginBlock(const QString& heading, const QString& tocShort, const QString& tocLong,
                    CarryProvider carry = {});
    void endBlock();
    // A row of the current block (or outside any block).
    void addRow(const TableRow& row);
    // The next row on a new page (nothing when the page holds no line yet).
    void newPage();

    int pageCount() const;    // pages begun so far
    int currentPage() const;  // from 1
    bool isEmpty() const;

    // Ends the report; with `withToc` and two pages or more, the contents pages (titled
    // `tocTitle`, opened by the line `tocHeading` when given) go in front.
    ReportDocument finish(bool withToc, const QString& tocTitle, const QString& tocHeading = {});

private:
    struct State;
    double measure(const TableRow& row) const;
    void ensurePage();
    void write(TableRow row, double height);
    void closePage();
    void startPage(bool continuing, const CarryRows& carry);
    std::unique_ptr<State> s_;
};

}  // namespace qm::output
