#pragma once

namespace qm::ui {
class Panel;
}

namespace qm::members {

// The items of the member sheet, in the sheet's order: the three items above the groups, the
// head group `ID` and the sections (each keyed as its tab-band item), the spouse under the tick
// `ConjointOuiNon`, the ten child groups `ENFANT1` … `ENFANT10` under "Enfants", the incomes and
// the bank details. Keys are the columns' names (a child's with its number); captions as the
// sheet shows them. Every group starts hidden and collapsed but the head group.
void buildMemberSheet(ui::Panel& sheet);

// The member-type bar: `OD_adherent` "Salarié" (ticked), `OD_interim`, `OD_exterieur`, and the
// commands `SoldePrestations` (hidden), `Replier`, `Déplier`.
void buildMemberTypePanel(ui::Panel& panel);

}  // namespace qm::members
