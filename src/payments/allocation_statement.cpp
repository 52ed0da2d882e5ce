#include "payments/allocation_statement.h"

#include <cmath>

#include "core/dates.h"
#include "core/services/status_service.h"
#include "data/connection.h"
#include "data/field_io.h"
#include "members/member_settings.h"

namespace qm::payments {

namespace {

using output::cm;
using output::points;

QString hash(Money m) {
    return m.toString(Money::Format::Hash);
}

// Line heights of the identity, payment and address blocks.
constexpr double kSmallLine = points(11);      // 9 pt
constexpr double kAddressLine = points(12.5);  // 10 pt
constexpr double kTitleLine = points(14);      // 11 pt

output::PlacedItem text(double x, double y, double width, double height, const QString& value,
                        double size, bool bold, Qt::Alignment alignment = Qt::AlignLeft) {
    output::PlacedItem item;
    item.rect = QRectF(x, y, width, height);
    item.text = value;
    item.font = output::FontStyle().withSize(size).withBold(bold);
    item.alignment = alignment | Qt::AlignVCenter;
    return item;
}

struct Member {
    QString number, title, firstNames, name, service, address, postcode, town;
};

}  // namespace

double AllocationGridPicture::width() const {
    double sum = 0;
    for (const Column& c : columns) sum += c.width;
    return sum;
}

QStringList allocationRowTexts(const AllocationGrid::Row& row) {
    const AllocationCandidate& c = row.candidate;
    const bool allocated = !row.allocation.isZero();
    return {c.group,
            c.label,
            hash(c.paid),
            hash(c.family),
            hash(c.rest),
            row.ticked ? QString::fromUtf8("✓") : QString(),
            allocated ? row.allocation.toString(Money::Format::Currency) : QString(),
            allocated ? hash(row.balance()) : QString()};
}

QStringList allocationTotalTexts(const AllocationGrid& grid) {
    return {QString::fromUtf8("En attente en €"),
            QString(),
            QString(),
            QString(),
            hash(grid.totalRest()),
            QString(),
            hash(grid.totalAllocated()),
            hash(grid.totalBalance())};
}

AllocationGridPicture allocationGridPicture(const AllocationGrid& grid) {
    AllocationGridPicture p;
    const Qt::Alignment right = Qt::AlignRight;
    p.columns = {{QString::fromUtf8("Activité"), 1800, Qt::AlignLeft},
                 {QStringLiteral("Dossier"), 2500, Qt::AlignLeft},
                 {QString::fromUtf8("Règlements"), 1200, right},
                 {QString::fromUtf8("Coût adhérent"), 1100, right},
                 {QStringLiteral("Reste"), 1000, right},
                 {QString::fromUtf8("à Régler"), 700, Qt::AlignHCenter},
                 {QString::fromUtf8("Règlement"), 1100, right},
                 {QStringLiteral("Solde"), 1400, right}};
    for (const AllocationGrid::Row& r : grid.rows()) p.rows.push_back(allocationRowTexts(r));
    p.total = allocationTotalTexts(grid);
    return p;
}

output::Document BuildAllocationStatement(data::Connection& conn,
                                          const AllocationStatementInput& input,
                                          core::StatusService* status) {
    auto progress = [status](int value, const QString& caption = {}) {
        if (status)
            status->showProgress(value, caption);
    };
    if (status)
        status->setBusy(true);

    output::Document doc;
    doc.name = input.name;
    doc.page.orientation = QPageLayout::Portrait;
    doc.page.margins = QMarginsF(720, 1440, 360, 720);
    doc.frame.enabled = false;
    progress(0, QString::fromUtf8("Aperçu en cours"));

    const data::Dialect& d = conn.dialect();
    data::Query q = conn.query(
        QStringLiteral("SELECT OD_matricule, %1 AS OD_titre, OD_prenoms, OD_nom, OD_service, "
                       "OD_residence_adresse, OD_residence_code_postal, OD_residence_commune "
                       "FROM OD WHERE OD_matricule = ?")
            .arg(data::getDisplayExpression(d, QStringLiteral("OD_genre"))),
        {input.member});
    progress(20);
    if (!q.next()) {
        if (status) {
            status->setBusy(false);
            status->showStatusMessage();
        }
        return doc;
    }
    const Member m{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                   q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                   q.value(6).toString(), q.value(7).toString()};
    const members::MemberSettings captions = members::loadMemberSettings(conn);

    doc.header = QString::fromUtf8("Règlements de plusieurs activités\n");

    // The title, two lines down from the top margin, with a blank line under it.
    output::Paragraph title;
    title.text = QStringLiteral("Récapitulatif au ") + core::formatFrenchDate(input.today);
    title.font = output::FontStyle().withSize(11).withBold();
    title.color = QColor(0, 0, 255);
    title.spaceBefore = 2 * kTitleLine;
    title.spaceAfter = kTitleLine;
    doc.add(title);
    progress(40);

    // The identity and payment blocks (a right-aligned label of 4 cm, a value of 5 cm) and, beside
    // them, the address 12.3 cm from the sheet's left edge and 5.5 cm from its top.
    output::Canvas block;
    const double label = cm(4), value = cm(5), gap = points(4);
    double y = 0;
    auto row = [&](const QString& left, const QString& right, bool bold, bool underline = false) {
        output::PlacedItem l = text(0, y, label - gap, kSmallLine, left, 9, bold, Qt::AlignRight);
        l.font.underline = underline;
        block.items.push_back(l);
        block.items.push_back(text(label + gap, y, value - gap, kSmallLine, right, 9, bold));
        y += kSmallLine;
    };
    row(captions.numberCaption + QStringLiteral(" :"), m.number, true);
    row(captions.serviceCaption + QStringLiteral(" :"), m.service, false);
    y += kSmallLine;
    row(QString::fromUtf8("Règlement"), QString(), false, true);
    row(QString::fromUtf8("Libellé :"), input.label, false);
    row(QStringLiteral("Date :"), input.date, false);
    row(QStringLiteral("Montant :"), input.amount, false);
    row(QStringLiteral("Mode :"), input.mode, false);
    row(QString::fromUtf8("Pièce :"), input.piece, false);
    y += kSmallLine;
    progress(60);

    const double blockTop = doc.page.margins.top() + 3 * kTitleLine + points(14);
    const double addressX = cm(12.3) - doc.page.margins.left();
    double addressY = std::max(0.0, cm(5.5) - blockTop);
    const double addressWidth = cm(8);
    block.items.push_back(text(addressX, addressY, addressWidth, kAddressLine,
                               m.title + u' ' + m.firstNames + u' ' + m.name, 10, true));
    addressY += kAddressLine;
    block.items.push_back(
        text(addressX, addressY, addressWidth, kAddressLine, m.address, 10, false));
    addressY += kAddressLine;
    block.items.push_back(text(addressX, addressY, addressWidth, kAddressLine,
                               m.postcode + u' ' + m.town.toUpper(), 10, false));
    addressY += kAddressLine;
    block.height = std::max(y, addressY);
    doc.add(block);
    progress(80);

    // The grid as shown, centred in the free width when it is narrower.
    output::Paragraph detail;
    detail.text = QString::fromUtf8("Détail du Règlement");
    detail.font = output::FontStyle().withSize(11).withBold();
    detail.spaceBefore = kTitleLine;
    detail.spaceAfter = kTitleLine;
    doc.add(detail);

    output::Table grid;
    grid.font = output::FontStyle().withSize(8);
    const double indent = std::round((doc.printableWidth() - input.grid.width()) / 2);
    grid.indentLeft = indent > 0 ? indent : 0;
    output::TableRow header;
    header.bold = true;
    for (const AllocationGridPicture::Column& c : input.grid.columns) {
        grid.columns.push_back({c.width, c.alignment});
        header.cells.push_back(output::textCell(c.caption, 1, Qt::AlignHCenter));
    }
    grid.headerRows.push_back(header);
    for (const QStringList& r : input.grid.rows) {
        output::TableRow row;
        for (const QString& cell : r) row.cells.push_back(output::textCell(cell));
        grid.rows.push_back(row);
    }
    output::TableRow total;
    for (const QString& cell : input.grid.total) total.cells.push_back(output::textCell(cell));
    total.background = QColor(255, 255, 0);
    total.bold = true;
    grid.rows.push_back(total);
    doc.add(grid);

    if (status) {
        status->setBusy(false);
        status->showStatusMessage();
    }
    return doc;
}

}  // namespace qm::payments
