#pragma once

#include "ui/model/commands/command_band.h"
#include "ui/model/panel/panel.h"

namespace qm::ui {

// The command band as a band panel, for the band views: its items in band order with their
// captions, shortcuts, tooltips, descriptions and pictures, every command hidden as designed; the
// calculator a toggle button, the separators spacers, "ID_Aperçu" a split button over its two
// orientation options ("Portrait", key "orPortrait", ticked; "Paysage", no key).
// After "ID_Modifier" comes "ID_Supprimer" (" Supprimer"), hidden until a list offers it.
void fillCommandBand(Panel& band);

inline const QString kDeleteCommand = QStringLiteral("ID_Supprimer");

// Carries the states the mode procedures left in a command band model onto the band panel:
// enabled, shown and ticked, for every keyed item of the panel (menu items included).
void applyCommandBand(const CommandBand& states, Panel& band);

}  // namespace qm::ui
