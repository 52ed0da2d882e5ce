#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <functional>

class QTabWidget;

namespace qm::core {
class UserSettings;
}
namespace qm::ui {
class ListHost;
class Panel;
class PreviewView;
class SheetBase;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::members {

class FieldToolBar;
struct MemberWindowEnvironment;

// A date item of a bar drawn as a field with its picker button; a picked date is the user's
// value and is committed.
QWidget* addDateField(FieldToolBar& bar, ui::Panel& panel, const QString& key, int width = 90);

// A drop-down item of a bar drawn as an editable list whose entries are read each time it opens;
// the text chosen or typed is the item's value.
class ItemCombo : public QComboBox {
    Q_OBJECT

public:
    ItemCombo(ui::Panel& panel, const QString& key, std::function<QStringList()> entries,
              QWidget* parent = nullptr);
    void showPopup() override;

private:
    ui::Panel& panel_;
    QString key_;
    std::function<QStringList()> entries_;
};

// The column ticks of a window, kept per user under the window's caption: "-1" ticked, "0" not;
// a missing or non-numeric value reads as not ticked.
bool storedTick(const core::UserSettings* settings, const QString& caption, const QString& key);
void storeTick(core::UserSettings* settings, const QString& caption, const QString& key,
               bool ticked);

// The grouped list of a window: its host for the call-backs, the status bar's counters, the
// user's selection colours.
ui::VsFlexGroup* makeWindowList(const MemberWindowEnvironment& env, QWidget* host,
                                ui::ListHost* listHost);

// Brings the page of that tab (from 1) to the front and sets the window's mode to it.
void showWindowTab(QTabWidget& tabs, ui::SheetBase& sheet, int tab);

// "ID_Imprimer" and "ID_Pdf" on a window's preview; false for any other command. A PDF that is
// written opens with the desktop's program; failures are said under the caption.
bool previewCommand(const QString& command, ui::PreviewView& preview,
                    const MemberWindowEnvironment& env, const QString& caption, QWidget* owner);

}  // namespace qm::members
