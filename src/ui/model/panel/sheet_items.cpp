#include "ui/model/panel/sheet_items.h"

#include "core/dates.h"
#include "rules/text_helpers.h"

namespace qm::ui {

namespace {

const QString kViewCommand = QStringLiteral("ID_Visualiser");

bool keyStartsWith(const QString& key, const QString& prefix) {
    return prefix.isEmpty() || key.startsWith(prefix, Qt::CaseInsensitive);
}

// Ticks cleared with a tag of false: the check boxes, the first option buttons and the band
// ticks, as the sheets have always had them.
bool clearsAsTick(int type) {
    return (type >= 500 && type <= 609) || type == ItemType::ToggleButton ||
           type == ItemType::OptionToggle || type == ItemType::MenuTick;
}

}  // namespace

void toggleSheetExpand(Panel& panel, const PanelItem& bandItem) {
    const QString key = bandItem.key();
    bool expand;
    if (key.compare(QStringLiteral("Déplier"), Qt::CaseInsensitive) == 0)
        expand = true;
    else if (key.compare(QStringLiteral("Replier"), Qt::CaseInsensitive) == 0)
        expand = false;
    else
        return;
    for (PanelItem* item : panel.items())
        if (item->itemType() == ItemType::Group)
            item->setExpanded(expand);
}

void clearSheetItems(Panel& panel, const QString& prefix, bool keepSuspended, bool collapse) {
    panel.setRedraw(false);
    // The list is taken once: a change handler that adds or removes items does not upset the walk.
    for (PanelItem* item : panel.items()) {
        if (collapse && item->level() != 0 && item->isExpanded())
            item->setExpanded(false);
        if (item->key().isEmpty() || !keyStartsWith(item->key(), prefix))
            continue;
        const int type = item->itemType();
        if (type == ItemType::Group)
            continue;
        item->setChangedMark(false);
        if (clearsAsTick(type)) {
            item->setChecked(false);
            item->setTag(false);
            continue;
        }
        if (type == ItemType::DropDownList)
            item->clearSubItems();
        item->setValue(QString());
        item->setTag(QString());
    }
    if (!keepSuspended)
        panel.setRedraw(true);
}

bool paymentLineExists(const Panel& panel, const QString& caption) {
    for (const PanelItem* line : panel.numberedRows(QStringLiteral("REGLEMENT_ligne")))
        if (line->caption() == caption)
            return true;
    return false;
}

void selectItemText(const QString& command, const PanelItem& item, EditStart& edit) {
    if (!isTextEntryType(item.itemType()))
        return;
    const int length = static_cast<int>(item.text().size());
    if (command == kViewCommand) {
        edit.selStart = length;
        edit.cancel = true;
    } else {
        edit.selStart = 0;
    }
    edit.selLength = length;
}

void flagViewMode(const QString& command, EditStart& edit) {
    if (command == kViewCommand)
        edit.cancel = true;
    edit.selLength = -1;
}

std::optional<core::CheckFailure> checkDateItems(Panel& panel, const AccountingYearBounds& year) {
    for (int pos = 1; pos <= panel.count(); ++pos) {
        PanelItem* item = panel.at(pos);
        if (!item->changedMark() || item->visibility() == 0 ||
            !item->key().contains(QStringLiteral("_date"), Qt::CaseInsensitive) ||
            item->text().isEmpty())
            continue;

        // A payment line runs amount, date, mode, piece: with no amount and no piece the line is
        // empty whatever its date says.
        const PanelItem* amount = panel.at(pos - 1);
        const PanelItem* piece = panel.at(pos + 2);
        if (amount && piece && rules::parseAmount(amount->text()) == 0.0 &&
            piece->text().isEmpty()) {
            for (int p = pos; p <= pos + 3; ++p)
                if (PanelItem* inLine = panel.at(p))
                    inLine->setChangedMark(false);
            continue;
        }

        const QDate date = core::readDate(item->text());
        QString message;
        if (!date.isValid())
            message = QStringLiteral("La date est erronée !");
        else if (year.start.isValid() && date < year.start)
            message = QStringLiteral("La date doit être supérieure au ") +
                      core::formatFrenchDate(year.start);
        else if (year.extendedEnd.isValid() && date > year.extendedEnd)
            message = QStringLiteral("La date doit être inférieure au ") +
                      core::formatFrenchDate(year.extendedEnd);
        if (!message.isEmpty())
            return core::CheckFailure{message, item->key()};
    }
    return std::nullopt;
}

void setItemCaption(Panel& panel, const QString& key, const QString& text, const QString& suffix) {
    if (PanelItem* item = panel.item(key))
        item->setCaption(text + suffix);
}

}  // namespace qm::ui
