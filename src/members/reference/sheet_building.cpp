#include "members/reference/sheet_building.h"

namespace qm::members {

ui::PanelItem* addEntry(ui::Panel& sheet, int type, const char* key, const char* caption,
                        int level) {
    return sheet.add(type, QString::fromUtf8(key), QString::fromUtf8(caption) + QLatin1Char('\t'),
                     level);
}

ui::PanelItem* addTick(ui::Panel& sheet, int type, const char* key, const char* caption,
                       int level) {
    return sheet.add(type, QString::fromUtf8(key), QString::fromUtf8(caption), level);
}

LookupColumn codeColumn(const QString& column) {
    return {QStringLiteral("Code"),
            column,
            ui::ListColumn::text(QStringLiteral("Code")),
            Qt::AlignRight,
            {}};
}

LookupColumn textColumn(const QString& caption, const QString& column) {
    return {caption, column, ui::ListColumn::text(caption), Qt::AlignLeft, {}};
}

LookupColumn numberColumn(const QString& caption, const QString& column) {
    return {caption,
            column,
            ui::ListColumn::integer(caption, ui::ListTotal::None),
            Qt::AlignHCenter,
            {}};
}

LookupColumn tickColumn(const QString& caption, const QString& column) {
    return {caption, column, ui::ListColumn::boolean(caption), Qt::AlignHCenter, {}};
}

LookupColumn dateColumn(const QString& caption, const QString& column) {
    return {caption, column, ui::ListColumn::date(caption), Qt::AlignHCenter,
            QStringLiteral("dd MMM yyyy")};
}

}  // namespace qm::members
