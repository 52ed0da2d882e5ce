#pragma once

#include <QString>

namespace qm::data {

// The report layouts file of a data folder: "<data folder>/Quilmera Reports.xml".
QString reportLayoutPath(const QString& dataFolder);

// The layout a new installation and the demonstration folder start with: the report
// "Lettre chèque" in the program's own layout format.
QString defaultReportLayout();
// Writes the default layout into the data folder unless a layout is there already; false with a
// French message when the file cannot be written.
bool writeDefaultReportLayout(const QString& dataFolder, QString* error);

}  // namespace qm::data
