#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::data {
class Connection;
}

namespace qm::members {

// The company's staff list read from the first worksheet of an Excel workbook (.xls through
// FreeXL, .xlsx through its XML): the first six columns, "Nom", "Prénoms", "Service",
// "Date entrée", "Etat", "Type de contrat". Row 0 is the workbook's own title line; every later
// row is a person. A "Date entrée" cell that holds a date (an Excel date, a date serial or a
// typed date) is written "yyyy/MM/dd"; anything else keeps its text.
struct StaffList {
    static const QStringList& header();  // the six captions
    QList<QStringList> rows;             // six texts per row, the title line first
};

// nullopt with `error` when the file cannot be read as a workbook; nothing is written anywhere.
std::optional<StaffList> readStaffList(const QString& path, QString* error = nullptr);

// The people of the staff list (title line excepted) who have no member of the same name and
// first names, blanks around and letter case ignored.
QList<QStringList> staffNotInRegister(data::Connection& conn, const StaffList& staff);

}  // namespace qm::members
