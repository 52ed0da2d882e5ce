#include "ui/model/panel/input_checks.h"

#include "data/catalogue/table_def.h"
#include "rules/expression.h"
#include "ui/model/dates/date_services.h"
#include "ui/model/panel/panel.h"

namespace qm::ui {

namespace {

// What a number or an amount may be typed with: digits, separators, the operators of a short
// expression, the currency sign, spaces, and what the digit keys of a French keyboard give
// without Shift.
bool isNumberChar(QChar c) {
    static const QString allowed = QString::fromUtf8("0123456789,.+-*/%€&é\"'(è_çàÉÈÇÀ;?");
    return c.isSpace() || allowed.contains(c);
}

bool readsAsNumber(const QString& text) {
    for (QChar c : text)
        if (!isNumberChar(c))
            return false;
    return rules::tryEvalExpression(text).has_value();
}

bool isTypedType(int type) {
    return isTextEntryType(type) || type == ItemType::TextWithButton;
}

}  // namespace

QString refusedCharacterText() {
    return QStringLiteral("La saisie contient un caractère non autorisé.");
}

QString tooLongText(int maxLength) {
    return QStringLiteral("La saisie ne peut pas dépasser %1 caractères.").arg(maxLength);
}

QString refusedDateText() {
    return QStringLiteral("La date est erronée !");
}

QString refusedNumberText() {
    return QStringLiteral("La saisie n'est pas un nombre !");
}

QString inputRefusal(const PanelItem& item, const QString& text, const QDate& today) {
    if (text.contains(QChar(0)))
        return refusedCharacterText();
    if (item.maxLength() > 0 && text.size() > item.maxLength())
        return tooLongText(item.maxLength());
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {};
    const QString format = item.format();
    if (format == ItemFormat::ShortDate) {
        if (normaliseDateText(typed, today).isEmpty())
            return refusedDateText();
    } else if (format == ItemFormat::Currency || format == ItemFormat::Number) {
        if (!readsAsNumber(typed))
            return refusedNumberText();
    }
    return {};
}

void applyColumnLimits(Panel& panel, const data::TableDef& table) {
    for (PanelItem* item : panel.items()) {
        if (item->key().isEmpty() || !isTypedType(item->itemType()))
            continue;
        const data::ColumnDef* column = table.column(item->key());
        if (!column)
            continue;
        if (column->type == data::ColumnType::Text && column->size > 0)
            item->setMaxLength(column->size);
        if (!item->format().isEmpty())
            continue;
        switch (column->type) {
            case data::ColumnType::Date:
                item->setFormat(ItemFormat::ShortDate);
                break;
            case data::ColumnType::Money:
                item->setFormat(ItemFormat::Currency);
                break;
            case data::ColumnType::Byte:
            case data::ColumnType::SmallInt:
            case data::ColumnType::Int:
            case data::ColumnType::Double:
                item->setFormat(ItemFormat::Number);
                break;
            default:
                break;
        }
    }
}

}  // namespace qm::ui
