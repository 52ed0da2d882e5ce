#pragma once

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

#include "ui/widgets/panel_view/band_view.h"

class QLineEdit;
class QToolButton;

namespace qm::activity {

// A bar over an activity list drawn as one row: its items as the band's actions (menus, split
// buttons, ticks), and its typed items (dates, file names) as fields in their place; a field
// with a button ("…") presses the item's button. A date field's arrow ("▾") completes the typed
// date and drops the day picker down under the field, unless the user keeps dates typed; the day
// picked is the user's value of the item, as if typed.
class ActivityListToolBar : public ui::BandToolBar {
    Q_OBJECT

public:
    // `today` completes a typed day without year ("15/03"); by default the clock's date.
    explicit ActivityListToolBar(ui::Panel* panel, std::function<QDate()> today = {},
                                 QWidget* parent = nullptr);
    // The field of a typed item; null for any other item.
    QLineEdit* field(const QString& key) const { return fields_.value(key.toLower()); }
    // The date field's arrow; the day picker it opened, while it is open.
    QToolButton* dateArrow(const QString& key) const { return arrows_.value(key.toLower()); }
    QWidget* datePicker() const { return picker_; }

private:
    void placeFields();
    void dropDate(const QString& key);

    ui::Panel* panel_;
    std::function<QDate()> today_;
    QHash<QString, QLineEdit*> fields_;
    QHash<QString, QToolButton*> arrows_;
    QPointer<QWidget> picker_;
};

}  // namespace qm::activity
