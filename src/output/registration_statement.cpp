#include "output/registration_statement.h"

#include <cmath>

#include "output/document_layout.h"
#include "output/printable_grid.h"
#include "output/statement_tables.h"

namespace qm::output {

namespace {

using activity::framework::RegistrationStatement;

constexpr double kSmallLine = points(11);      // 9 pt
constexpr double kAddressLine = points(12.5);  // 10 pt
constexpr double kTitleLine = points(14);      // 11 pt
const QColor kLightGrey(0xE0, 0xE0, 0xE0);

Paragraph heading(const QString& text, Qt::Alignment alignment) {
    Paragraph p;
    p.text = text;
    p.font = FontStyle().withSize(11).withBold();
    p.alignment = alignment;
    p.spaceBefore = kTitleLine;
    p.spaceAfter = points(4);
    return p;
}

PlacedItem placed(double x, double y, double width, double height, const QString& value,
                  double size, bool bold) {
    PlacedItem item;
    item.rect = QRectF(x, y, width, height);
    item.text = value;
    item.font = FontStyle().withSize(size).withBold(bold);
    item.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return item;
}

Table grid(const QStringList& header, const std::vector<Qt::Alignment>& alignments) {
    Table t;
    t.font = FontStyle().withSize(9);
    t.wrap = false;
    t.gridColor = kLightGrey;
    for (Qt::Alignment a : alignments) t.columns.push_back({0, a | Qt::AlignVCenter});
    TableRow row;
    row.bold = true;
    row.background = kLightGrey;
    for (const QString& caption : header) row.cells.push_back(textCell(caption));
    t.headerRows.push_back(std::move(row));
    return t;
}

void addRow(Table& t, const QStringList& cells) {
    TableRow row;
    for (const QString& c : cells) row.cells.push_back(textCell(c));
    t.rows.push_back(std::move(row));
}

// The detail lines numbered under their own heading, then the costs that are not 0, the
// member's in bold.
void addNumberedDetails(Document& doc, const RegistrationStatement& s, double width) {
    doc.add(heading(s.detailsHeading, s.titleAlignment));
    Table lines = grid({QString(), QString::fromUtf8("Libellé"), QStringLiteral("Prix Unitaire")},
                       {Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight});
    for (const QStringList& l : s.details) addRow(lines, {l.value(1), l.value(0), l.value(2)});
    fitColumnsToContents(lines, 100);
    lines.indentLeft = centredIndent(width, lines.width());
    doc.add(std::move(lines));

    doc.add(heading(QString::fromUtf8("Coût activité"), s.titleAlignment));
    Table costs = grid({QString(), QStringLiteral("Montant")}, {Qt::AlignRight, Qt::AlignRight});
    const struct {
        const char* caption;
        core::Money amount;
        bool bold;
    } rows[] = {{"Coût Total", s.total, false},
                {"Participation", s.council, false},
                {"Coût adhérent", s.family, true}};
    for (const auto& r : rows) {
        if (r.amount.isZero())
            continue;
        TableRow row;
        TableCell caption = textCell(QString::fromUtf8(r.caption));
        caption.background = kLightGrey;
        row.cells.push_back(caption);
        TableCell amount = textCell(r.amount.toString(core::Money::Format::Currency));
        amount.bold = r.bold;
        row.cells.push_back(amount);
        costs.rows.push_back(std::move(row));
    }
    fitColumnsToContents(costs, 100);
    costs.indentLeft = centredIndent(width, costs.width());
    costs.spaceAfter = kTitleLine;
    doc.add(std::move(costs));
}

void addStatement(Document& doc, const RegistrationStatement& s) {
    const double width = doc.printableWidth();
    Paragraph headline;
    headline.text = s.headline;
    headline.font = FontStyle().withSize(11).withBold();
    headline.alignment = s.titleAlignment;
    headline.spaceAfter = kTitleLine;
    doc.add(headline);
    Paragraph title;
    title.text = s.title;
    title.font = FontStyle().withSize(11).withBold();
    title.alignment = s.titleAlignment;
    title.color = QColor(0, 0, 255);
    title.spaceAfter = kTitleLine;
    doc.add(title);

    // The member's reference and the registration data (0.25 cm, 3 cm, 5 cm) and, beside them,
    // the address 12.3 cm from the sheet's left edge and 5.5 cm from its top.
    Canvas block;
    const double gap = cm(0.25);
    double y = 0;
    auto row = [&](const QString& caption, const QString& value, bool bold) {
        block.items.push_back(
            placed(gap, y, cm(3), kSmallLine, caption + QStringLiteral(" :"), 9, bold));
        block.items.push_back(placed(gap + cm(3), y, cm(5), kSmallLine, value, 9, bold));
        y += kSmallLine;
    };
    row(s.memberCaption, s.member, true);
    for (const auto& [caption, value] : s.rows) row(caption, value, false);
    y += 2 * kSmallLine;
    const double blockTop = doc.page.margins.top() + 2 * kTitleLine + 2 * points(14);
    double addressY = std::max(0.0, cm(5.5) - blockTop);
    const double addressX = cm(12.3) - doc.page.margins.left();
    const double addressWidth = std::min(cm(8), width - addressX);
    block.items.push_back(
        placed(addressX, addressY, addressWidth, kAddressLine, s.addressName, 10, true));
    addressY += kAddressLine;
    block.items.push_back(
        placed(addressX, addressY, addressWidth, kAddressLine, s.addressLine, 10, false));
    addressY += kAddressLine;
    block.items.push_back(
        placed(addressX, addressY, addressWidth, kAddressLine, s.townLine, 10, false));
    addressY += kAddressLine;
    block.height = std::max(y, addressY);
    doc.add(block);

    if (s.recapWanted)
        addMemberHistoryRecap(doc, s.recap, width);
    else
        doc.add(Spacer{3 * kTitleLine});

    doc.add(heading(QStringLiteral("Participants"), s.titleAlignment));
    // The option and order columns only when some participant has one.
    std::vector<int> shown;
    for (int c = 0; c < s.participantHeader.size(); ++c)
        if ((c != 1 || s.showOption) && (c != 2 || s.showOrder))
            shown.push_back(c);
    QStringList header;
    std::vector<Qt::Alignment> alignments;
    for (int c : shown) {
        header << s.participantHeader.value(c);
        alignments.push_back(c >= 6 ? Qt::AlignHCenter : Qt::AlignLeft);
    }
    Table people = grid(header, alignments);
    for (const QStringList& p : s.participants) {
        QStringList cells;
        for (int c : shown) cells << p.value(c);
        addRow(people, cells);
    }
    fitColumnsToContents(people, 100);
    people.indentLeft = centredIndent(width, people.width());
    doc.add(std::move(people));

    if (s.totalOnly) {
        doc.add(Spacer{kTitleLine});
        Box box;
        box.width = width - 4000;
        box.height = cm(0.5);
        box.placement = Qt::AlignHCenter;
        box.fill = QColor(0xC0, 0xC0, 0xC0);
        box.text = QString::fromUtf8("Coût adhérent : ") +
                   s.family.toString(core::Money::Format::Currency);
        box.font = FontStyle().withSize(11).withBold();
        box.alignment = Qt::AlignCenter;
        box.spaceAfter = kTitleLine;
        doc.add(std::move(box));
    } else if (!s.detailsHeading.isEmpty()) {
        addNumberedDetails(doc, s, width);
    } else {
        doc.add(heading(QString::fromUtf8("Coût activité"), s.titleAlignment));
        Table details = grid({QString::fromUtf8("Libellé"), QStringLiteral("Nombre"),
                              QStringLiteral("Prix Unitaire"), QStringLiteral("Prix Total")},
                             {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight});
        for (const QStringList& l : s.details) addRow(details, l);
        fitColumnsToContents(details, 100);
        details.indentLeft = centredIndent(width, details.width());
        const double detailsRight = details.indentLeft + details.width();
        doc.add(std::move(details));

        // The totals under the details, their right edges in line.
        Table totals;
        totals.font = FontStyle().withSize(9);
        totals.wrap = false;
        totals.gridColor = kLightGrey;
        totals.columns = {{0, Qt::AlignRight | Qt::AlignVCenter},
                          {0, Qt::AlignRight | Qt::AlignVCenter}};
        const QPair<QString, core::Money> lines[] = {
            {QString::fromUtf8("Coût Total :"), s.total},
            {QStringLiteral("Participation :"), s.council},
            {QString::fromUtf8("Coût adhérent :"), s.family}};
        for (const auto& [caption, amount] : lines) {
            TableRow r;
            TableCell c = textCell(caption);
            c.background = kLightGrey;
            r.cells.push_back(c);
            r.cells.push_back(textCell(amount.toString(core::Money::Format::Currency)));
            totals.rows.push_back(std::move(r));
        }
        fitColumnsToContents(totals, 100);
        totals.indentLeft = std::max(0.0, detailsRight - totals.width());
        totals.spaceAfter = kTitleLine;
        doc.add(std::move(totals));
    }

    PaymentScheduleStyle style;
    style.boxedHeading = true;
    style.printWidth = width;
    addPaymentSchedule(doc, s.schedule, style);
}

}  // namespace

Document registrationStatements(const QList<RegistrationStatement>& statements, const QString& name,
                                const QDateTime& printedAt) {
    Document doc;
    doc.name = name;
    doc.frame.printedAt = printedAt;
    doc.page.orientation = QPageLayout::Portrait;
    doc.page.margins =
        QMarginsF(720, statements.isEmpty() ? 1440 : statements.front().topMargin, 360, 720);
    doc.frame.numbered = statements.size() <= 1;
    // Every statement opens a new page; its header names its own state.
    std::vector<size_t> firstBlock;
    std::vector<QString> headers;
    for (const RegistrationStatement& s : statements) {
        if (!doc.blocks.empty())
            doc.add(PageBreak{});
        firstBlock.push_back(doc.blocks.size());
        headers.push_back(s.activity + QLatin1Char('\n') + s.state);
        addStatement(doc, s);
    }
    if (headers.empty())
        return doc;
    doc.header = headers.front();
    if (headers.size() > 1) {
        // Which statement each page belongs to is known once the pages are laid out.
        const DocumentLayout layout(doc);
        size_t statement = 0;
        for (int page = 0; page < layout.pageCount(); ++page) {
            const std::vector<DocumentLayout::PagePart> parts = layout.pageParts(page);
            const size_t block = parts.empty() ? 0 : size_t(parts.front().block);
            while (statement + 1 < firstBlock.size() && block >= firstBlock[statement + 1])
                ++statement;
            doc.pageHeaders.push_back(headers[statement]);
        }
    }
    return doc;
}

}  // namespace qm::output
