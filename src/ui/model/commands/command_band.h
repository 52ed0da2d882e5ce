#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qm::ui {

// One item of the main window's command band, as designed.
struct CommandItem {
    QString key;
    QString caption;
    QString shortcut;
    QString tooltip;
    QString description;
    QString image;
    bool separator = false;
};

// The command band's items in band order (the grab handle, the calculator, the assistant and the
// record commands).
const QList<CommandItem>& commandBandItems();
// The 19 commands that pages without record modes hide, in order.
const QStringList& standardCommands();

struct CommandState {
    bool enabled = true;
    bool visible = false;  // every command is hidden until a mode shows it
    bool checked = false;
};

// The state of a band's items by key, keys compared without case ("ID_aperçu" is "ID_Aperçu").
// Items keep whatever state the last call left: a command that a mode does not touch keeps its
// state when another form becomes active.
class CommandBand {
public:
    // The command band (index 1) hides what it disables; the menu band (0) only disables.
    explicit CommandBand(bool hidesDisabled = true);

    CommandState state(const QString& key) const;
    bool isEnabled(const QString& key) const { return state(key).enabled; }
    bool isVisible(const QString& key) const { return state(key).visible; }
    // Shown and enabled: what the user can click.
    bool isOffered(const QString& key) const;
    bool isSeparator(const QString& key) const;

    // Sets the items of the keys, empty keys skipped: a command is enabled or disabled and, on
    // the command band, shown or hidden with it; a separator is only shown or hidden.
    void enableItems(const QStringList& keys, bool on);
    void setChecked(const QString& key, bool checked);

    // Keys shown and enabled, in band order then in the order they were added.
    QStringList offeredKeys() const;

    // Called after each call that changed a state, whoever made it (a form's own mode change, a
    // double click on its list, a question of the quit): the band on screen follows at once.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    bool hidesDisabled_;
    QHash<QString, CommandState> states_;
    QHash<QString, bool> separators_;
    QStringList order_;
    std::function<void()> listener_;
};

}  // namespace qm::ui
