#pragma once

#include <QDialog>
#include <memory>

#include "app/users.h"
#include "ui/model/panel/panel.h"

class QTableWidget;

namespace qm::core {
class MessageService;
}
namespace qm::ui {
class PanelView;
}

namespace qm::app::windows {

struct ShellContext;

// The user sheet ("Nouvel utilisateur" / "Modifier un utilisateur"): a panel keyed by the
// columns of UTILISATEURS, saved through the users' rules.
class UserSheetDialog : public QDialog {
    Q_OBJECT

public:
    // enr 0: a new user.
    UserSheetDialog(UserAdmin& admin, qint64 enr, int actorLevel, QWidget* parent = nullptr);

    ui::Panel& panel() { return panel_; }
    ui::PanelView* view() const { return view_; }
    // "Enregistrer": true when saved (the dialog is then accepted).
    bool save();
    // The sheet as typed.
    UserSheet sheet() const;

private:
    void build();
    void fill(const UserSheet& s);

    UserAdmin& admin_;
    int actorLevel_;
    UserSheet loaded_;
    ui::Panel panel_;
    ui::PanelView* view_;
    bool loading_ = false;
};

// "Gestionnaire des utilisateurs": the users by name; "Nouveau", a double click or "Modifier"
// opens the sheet, the Delete key deletes after a question.
class UsersWindow : public QDialog {
    Q_OBJECT

public:
    UsersWindow(ShellContext& context, core::MessageService& messages, QWidget* parent = nullptr);
    ~UsersWindow() override;

    QTableWidget* table() const { return table_; }
    void reload();
    qint64 selectedEnr() const;
    void deleteSelected();
    void editUser(qint64 enr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShellContext& ctx_;
    std::unique_ptr<UserAdmin> admin_;
    QTableWidget* table_;
};

}  // namespace qm::app::windows
