#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;

namespace qm::app {
class DatabaseMaintenance;
}

namespace qm::app::windows {

struct ShellContext;

// Sizes a window to what it wants, within the area left free by the desktop's panels (of the
// window's screen when none is given) with room for the title bar, and centres it there: a
// window fits a 1366 × 768 screen.
void fitOnScreen(QWidget* window, const QSize& wanted, const QRect& available = {});

// "à propos de Quilmera": the version and who made it.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

// "Sauvegarde de la base de données" and, for the restore, "Restauration de la base de
// données": the folder of the copy is chosen, then the maintenance runs and says what it did.
class BackupDialog : public QDialog {
    Q_OBJECT

public:
    BackupDialog(ShellContext& context, DatabaseMaintenance& maintenance, bool restore,
                 QWidget* parent = nullptr);

    QLineEdit* folderEdit() const { return folder_; }
    // Runs the backup or the restore into / from the folder typed.
    void run();

private:
    ShellContext& ctx_;
    DatabaseMaintenance& maintenance_;
    bool restore_;
    QLineEdit* folder_;
};

// "Saisir un mot de passe": one masked password; nullopt when cancelled.
std::optional<QString> askPassword(QWidget* parent, const QString& title = {});

}  // namespace qm::app::windows
