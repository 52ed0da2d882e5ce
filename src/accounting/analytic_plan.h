#pragma once

#include <QString>

namespace qm::core {
class MessageService;
}

namespace qm::accounting {

// The analytic plan of a year: "<folder>/<base> <year>.xml", the name trimmed (an empty year
// gives "<base>.xml"). The program only reads it.
QString analyticPlanPath(const QString& folder, const QString& baseName, const QString& year);

// The codes of the plan in document order. The plan's root is the document's second top-level
// node (the one after the XML declaration); an element with a single child node is not entered.
// `dropDown`: ";" before each code (and, with `withLabels`, " -> " and its label); otherwise "|"
// before each code, then a tab and its label. A missing file is told through `messages` (when
// given) and gives an empty text, as does a file that is not a well-formed plan.
QString PickAnalyticCode(const QString& path, bool dropDown, core::MessageService* messages);
QString PickAnalyticCode2(const QString& path, bool dropDown, core::MessageService* messages);
QString PickAnalyticCode3(const QString& path, core::MessageService* messages);

// The budget and the ceiling the plan gives a code (compared without case); both empty for an
// empty code (the file is then not read), a code the plan lacks or a plan that cannot be read.
void PickAnalyticBudget(const QString& path, const QString& code, QString* budget, QString* ceiling,
                        core::MessageService* messages);

}  // namespace qm::accounting
