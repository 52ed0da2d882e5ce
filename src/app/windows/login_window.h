#pragma once

#include <QDialog>
#include <functional>

#include "app/login.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qm::core {
class MessageService;
}

namespace qm::app {
class AppSettings;
}

namespace qm::app::windows {

// "Login Quilmera": the workstation, the login and password, the organisation's identity and
// the button "Connexion". A refused login says so and waits for another try; closing the
// window without a login ends the program.
class LoginWindow : public QDialog {
    Q_OBJECT

public:
    using Check = std::function<LoginResult(const QString& login, const QString& password)>;

    LoginWindow(const AppSettings& settings, const QString& workstation,
                const QString& proposedLogin, Check check, core::MessageService& messages,
                QWidget* parent = nullptr);

    QLineEdit* loginEdit() const { return login_; }
    QLineEdit* passwordEdit() const { return password_; }
    QPushButton* connectButton() const { return connect_; }
    QLabel* identityLabel() const { return identity_; }

    // "Connexion": true when the user is logged in (the window is then accepted).
    bool connectNow();
    const LoginResult& result() const { return result_; }

    // The organisation's identity as the window shows it.
    static QString identityText(const AppSettings& settings);
    // The desktop account proposed as login; none for the account "Conciergerie".
    static QString desktopLogin();

private:
    Check check_;
    core::MessageService& messages_;
    QLineEdit* login_;
    QLineEdit* password_;
    QPushButton* connect_;
    QLabel* identity_;
    LoginResult result_;
};

}  // namespace qm::app::windows
