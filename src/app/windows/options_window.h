#pragma once

#include <QDialog>
#include <memory>

namespace qm::core {
class MessageService;
}
namespace qm::ui {
class PanelView;
}

namespace qm::app {
class OptionsSheet;
}

namespace qm::app::windows {

struct ShellContext;

// "Options": the option sheet under its band ("Fermer", " Enregistrer", " Tout replier",
// " Tout déplier"). A completed save reloads the settings and closes the window (accepted).
class OptionsWindow : public QDialog {
    Q_OBJECT

public:
    OptionsWindow(ShellContext& context, core::MessageService& messages, QWidget* parent = nullptr);
    ~OptionsWindow() override;

    OptionsSheet& sheet() { return *sheet_; }
    ui::PanelView* view() const { return view_; }
    // "Enregistrer".
    bool save();

private:
    ShellContext& ctx_;
    std::unique_ptr<OptionsSheet> sheet_;
    ui::PanelView* view_;
};

}  // namespace qm::app::windows
