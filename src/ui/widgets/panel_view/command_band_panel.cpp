#include "ui/widgets/panel_view/command_band_panel.h"

namespace qm::ui {

void fillCommandBand(Panel& band) {
    band.setRedraw(false);
    for (const CommandItem& command : commandBandItems()) {
        int type = ItemType::Button;
        if (command.separator)
            type = ItemType::Spacer;
        else if (command.key.isEmpty())
            type = ItemType::Heading;  // the grab handle
        else if (command.key == QLatin1String("Calculatrice"))
            type = ItemType::ToggleButton;
        else if (command.key == QString::fromUtf16(u"ID_Aperçu"))
            type = ItemType::SplitButton;
        PanelItem* item = band.add(type, command.key, command.caption);
        item->setShortcut(command.shortcut);
        item->setTooltip(command.tooltip);
        item->setDescription(command.description);
        item->setImage(command.image);
        if (!command.key.isEmpty())
            item->setVisible(false);
        if (type == ItemType::SplitButton) {
            item->addSubItem(ItemType::MenuOption, QStringLiteral("orPortrait"),
                             QStringLiteral("Portrait"))
                ->setChecked(true);
            item->addSubItem(ItemType::MenuOption, {}, QStringLiteral("Paysage"));
        }
        // The delete of the selected list row, which the Delete key of the lists also sends;
        // shown only by the lists that offer it.
        if (command.key == QLatin1String("ID_Modifier")) {
            PanelItem* remove =
                band.add(ItemType::Button, kDeleteCommand, QStringLiteral(" Supprimer"));
            remove->setTooltip(QStringLiteral("Supprimer (Suppr)"));
            remove->setDescription(QStringLiteral("Pour supprimer l'enregistrement sélectionné"));
            remove->setImage(QStringLiteral("Supprimer"));
            remove->setVisible(false);
        }
    }
    band.setRedraw(true);
}

namespace {

void apply(const CommandBand& states, PanelItem& item) {
    if (!item.key().isEmpty()) {
        const CommandState state = states.state(item.key());
        item.setEnabled(state.enabled);
        // Menu items are shown with their menu; only the band's own items come and go.
        if (!item.owner())
            item.setVisible(state.visible);
        // The tick of a menu item (the preview's portrait or landscape) is the user's choice.
        if (isTickType(item.itemType()) && !item.owner())
            item.setChecked(state.checked);
    }
    for (PanelItem* sub : item.subItems()) apply(states, *sub);
}

}  // namespace

void applyCommandBand(const CommandBand& states, Panel& band) {
    band.setRedraw(false);
    for (PanelItem* item : band.items()) apply(states, *item);
    band.setRedraw(true);
}

}  // namespace qm::ui
