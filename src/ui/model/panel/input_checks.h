#pragma once

#include <QDate>
#include <QString>

namespace qm::data {
struct TableDef;
}

namespace qm::ui {

class Panel;
class PanelItem;

// Why a text typed into an item cannot be taken, in French; empty when it can. Refused: a NUL
// character anywhere, more characters than the item's maximum length, a text that does not read
// as a date in a date item ("32/13/2026"), and, in an amount or number item, a text that is not
// a number or a short expression of numbers ("abc"). An empty text is always taken.
QString inputRefusal(const PanelItem& item, const QString& text, const QDate& today);

// The texts of those refusals.
QString refusedCharacterText();
QString tooLongText(int maxLength);
QString refusedDateText();
QString refusedNumberText();

// Each typed item whose key is a column of the table takes what the column holds: the size of a
// text column as its maximum length, and, when it has no format yet, the format of a date, an
// amount or a number column.
void applyColumnLimits(Panel& panel, const data::TableDef& table);

}  // namespace qm::ui
