#pragma once

#include <QString>
#include <QVariant>

#include "core/money.h"

namespace qm::ui {

// What a list column holds. The type decides sorting, formatting and which totals make sense.
enum class ListColumnType {
    Text,
    Integer,  // whole numbers: summed in group rows by default
    Real,     // quantities and rates, never money: not totalled unless asked
    Money,    // exact amounts: summed by default
    Date,
    DateTime,
    Boolean,  // shown as a tick
    Image,    // a picture file name, relative to the column's picture folder
    Barcode,  // an identifier drawn with the bar-code font when the user has a scanner
};

enum class ListTotal { None, Sum, Average };

// Member photos and media covers draw at different sizes.
enum class ImageKind { Photo, Cover };

// One column of a list. Its key is also its header caption: levels, side-bar items and the
// column tables of the loader find a column by it.
struct ListColumn {
    QString key;
    ListColumnType type = ListColumnType::Text;
    ListTotal total = ListTotal::None;
    core::Money::Format moneyFormat = core::Money::Format::Currency;
    bool groupDigits = false;  // Integer and Real: French digit grouping
    int decimals = -1;         // Real: fixed decimals; -1 writes the number as it is
    QString pictureFolder;     // Image
    ImageKind imageKind = ImageKind::Photo;

    static ListColumn text(const QString& key);
    static ListColumn integer(const QString& key, ListTotal total = ListTotal::Sum);
    static ListColumn real(const QString& key, ListTotal total = ListTotal::None,
                           int decimals = -1);
    static ListColumn money(const QString& key,
                            core::Money::Format format = core::Money::Format::Currency);
    static ListColumn date(const QString& key);
    static ListColumn dateTime(const QString& key);
    static ListColumn boolean(const QString& key);
    static ListColumn image(const QString& key, const QString& folder, ImageKind kind);
    static ListColumn barcode(const QString& key);
};

// Keys with a meaning of their own in every list.
inline constexpr char16_t kCountColumnKey[] = u"Nombre";
inline constexpr char16_t kBarcodeColumnKey[] = u"Code Barres";
inline constexpr char16_t kIdentifierColumnKey[] = u"Identifiant";

// The text a value shows in a cell of that column: amounts in the column's money format, dates
// "dd/MM/yyyy", ticks "Oui"/"Non", numbers with a decimal comma. Null shows as empty.
QString formatListValue(const ListColumn& column, const QVariant& value);

// A Code 39 text for the bar-code font: trimmed (the trimmed text is written back), inner
// spaces as "=", between the start and stop "*", then one space.
QString barcodeText(QString& text);

}  // namespace qm::ui
