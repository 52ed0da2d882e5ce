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
