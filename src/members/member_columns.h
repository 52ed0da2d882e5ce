#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <functional>

namespace qm::ui {
class Panel;
}

namespace qm::members {

struct MemberSettings;

// The 101 columns of the members list (entries 0 to 100; the grid's column 101 holds the Enr).
// A caption is at once the grid column's key, its header, its menu entry's key and the name of
// the user's stored choice.
struct MemberColumn {
    QString caption;
    QChar type = u'A';  // 'A' text, 'D' date, 'N' number: how a filter value is compared
    QString column;     // the OD, REVENUS, CONJOINTS or ENFANTS column shown; "" for computed
    QString menu;       // the sub-menu of the "Colonnes" menu, "Colonnes" itself, or "" (none)
};

// Entries of special meaning.
namespace MemberColumnIndex {
inline constexpr int Name = 0, FirstNames = 1, Title = 2, Number = 3, Photo = 4, Flag = 6;
inline constexpr int Dept = 32, Age = 33, IncomeYear = 44, FirstIncome = 44, LastIncome = 69;
inline constexpr int Subsidy = 79, RemainingAllowance = 80, Participation = 81;
inline constexpr int Extra1 = 82, Extra2 = 83, Extra3 = 84, Spouse = 85, Child = 86;
inline constexpr int Count = 100, Total = 101;
}  // namespace MemberColumnIndex

// The column table with the organisation's captions. Captions are kept distinct: an
// organisation caption that repeats another column's (or is empty) gets " (2)", " (3)"… so
// that no two columns share a key.
QList<MemberColumn> memberColumns(const MemberSettings& settings);

// Always selected, with no menu entry: name, first names, member number, the extra columns and
// the count.
bool isAlwaysComputed(int entry);

// Whether ticking the column asks for the income password (`PWD` set): every income column
// ("Année Revenus" to "Pers. Foyer", "Impôts Réf." and "Pers. Foyer" included), and "QF" for a
// user limited to the activity modules.
bool columnNeedsPassword(int entry, const QString& caption, bool modulesOnlyUser);

// A stored column choice: chosen when the number at its start is not 0 ("-1", "2"); "0", "",
// a letter or nothing at all are not.
bool isStoredChoice(const QString& stored);

// The "Colonnes" menu of the list's upper bar: the designed entries ("Ne pas actualiser", the
// member-reference and barcode entries, hidden), the eleven sub-menus, then one tick entry per
// column in its sub-menu in entry order, ticked from the user's stored choice. Income entries
// whose sheet item the organisation hides are hidden and unticked; "Subvention", "Alloc.
// restantes" and "Participation" come after a separator, unticked, hidden while their macro
// is not set up. Menu texts show line feeds as spaces.
void buildColumnsMenu(ui::Panel& bar, const QList<MemberColumn>& columns,
                      const MemberSettings& settings,
                      const std::function<QString(const QString& caption)>& storedChoice,
                      const std::function<bool(const QString& incomeItem)>& incomeHidden);

// The captions of the column entries ticked in the menu (with the always-computed ones).
QList<int> shownColumns(const ui::Panel& bar, const QList<MemberColumn>& columns);

}  // namespace qm::members
