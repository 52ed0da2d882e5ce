#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "output/document.h"
#include "payments/allocation.h"

namespace qm::core {
class StatusService;
}
namespace qm::data {
class Connection;
}

namespace qm::payments {

// The allocation grid as the window shows it: its visible columns with their widths, the text of
// each registration row and of the total row. The window draws its cells from the same texts.
struct AllocationGridPicture {
    struct Column {
        QString caption;
        double width = 0;  // twips
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    std::vector<Column> columns;
    std::vector<QStringList> rows;
    QStringList total;

    double width() const;
};

// The visible columns: "Activité", "Dossier", "Règlements", "Coût adhérent", "Reste", "à Régler",
// "Règlement", "Solde", with the widths they open with.
AllocationGridPicture allocationGridPicture(const AllocationGrid& grid);
// One row's texts, column by column ("à Régler" shows "✓" when ticked).
QStringList allocationRowTexts(const AllocationGrid::Row& row);
// The total row: "En attente en €", the outstanding "Reste" and, once something is allocated,
// the sums of "Règlement" and "Solde".
QStringList allocationTotalTexts(const AllocationGrid& grid);

// What the statement prints besides the member's own row: the payment fields as the panel shows
// them, the grid as the window shows it.
struct AllocationStatementInput {
    QString member;  // the register's current member number
    QString label, date, amount, mode, piece;
    AllocationGridPicture grid;
    QDate today;
    QString name = QStringLiteral("Ventilations des Règlements");  // the print job's
};

// The statement of the payment being allocated: the title with today's date, the member's
// number and service, the payment, the member's name and address beside them, then the grid,
// centred when it is narrower than the page. A member number that finds no member gives an
// empty document. Progress goes to `status` as the drawing advances.
output::Document BuildAllocationStatement(data::Connection& conn,
                                          const AllocationStatementInput& input,
                                          core::StatusService* status = nullptr);

}  // namespace qm::payments
