#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace qm::ui {

// Dense ranks of texts in French order (accents after their letter, case considered last):
// texts that compare equal share a rank, the empty text ranks lowest. Each distinct text is
// collated once, so a long list with repeated values (activities, services) ranks quickly.
std::vector<qint64> frenchTextRanks(const std::vector<QString>& texts);

// -1, 0 or 1 as French order has a and b.
int compareFrench(const QString& a, const QString& b);

}  // namespace qm::ui
