#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

#include "data/report_layout_file.h"
#include "output/document.h"

namespace qm::payments {

// The report layouts of the data folder, in the program's own XML format:
//
//   <quilmera-reports version="1">
//     <report name="Lettre chèque">
//       <page size="A4" orientation="portrait" left="15" top="12" right="15" bottom="12"/>
//       <field name="FldCheque" x="150" y="200" width="40" height="6" size="10" bold="true"
//              align="right"/>
//       <text x="20" y="90" width="170" height="20" size="10">Static text</text>
//       <line x1="20" y1="185" x2="190" y2="185" width="0.3"/>
//       <box x="15" y="190" width="180" height="80" pen="0.3"/>
//       <image x="15" y="10" width="40" height="20" file="logo.png"/>
//     </report>
//   </quilmera-reports>
//
// Lengths are millimetres from the top-left corner of the printable area; fonts take "font",
// "size", "bold", "italic", "underline"; "align" is left, center or right; a line's "width" and a
// box's "pen" are the thickness of their stroke. A field is filled by
// its exact name; a text holding "\n" breaks its line there.
struct ReportElement {
    enum class Kind { Field, Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QString name;  // a field's name
    QRectF rect;   // twips; a line from the top-left to the bottom-right corner
    QString text;  // a static text; an image's file
    output::FontStyle font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    double penWidth = output::points(0.75);
};

struct ReportDefinition {
    QString name;
    output::PageSetup page;
    QList<ReportElement> elements;
    QString folder;  // where the images' relative paths start

    // Exact, case-sensitive comparison of a field's name.
    bool hasField(const QString& name) const;
};

// The file's place and its default content belong to the data layer, which the administration
// tool writes with a new installation.
using data::defaultReportLayout;
using data::reportLayoutPath;
using data::writeDefaultReportLayout;

// The report of that name from a layout file; nullopt with a French message when the file is
// missing or unreadable, is not a layout file, or holds no such report.
std::optional<ReportDefinition> loadReport(const QString& path, const QString& name,
                                           QString* error);

// The report with its fields filled (a field without a value prints nothing), as one page band.
output::Canvas renderReport(const ReportDefinition& report, const QHash<QString, QString>& fields);

}  // namespace qm::payments
