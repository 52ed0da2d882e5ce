#pragma once

#include <QList>
#include <QString>

namespace qm::accounting {

// A row of the analytic plan as the plan view shows it, depth first: a node with its name, or a
// leaf with its name and value, at its depth (the plan's root at 0).
struct PlanRow {
    QString name;
    QString value;
    bool leaf = false;
    int level = 0;
};

// The plan of the file: its root is the document's second top-level node (the one after the XML
// declaration). A node with exactly one child node is a leaf showing the text of its content;
// a node without children or with several is a node over its children. Empty for a missing
// file, a file that is no XML or a document without a second top-level node.
QList<PlanRow> analyticPlanRows(const QString& path);

}  // namespace qm::accounting
