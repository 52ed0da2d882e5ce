#include "app/windows/login_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_settings.h"
#include "core/services/message_service.h"
#include "data/schema/program_version.h"

namespace qm::app::windows {

LoginWindow::LoginWindow(const AppSettings& settings, const QString& workstation,
                         const QString& proposedLogin, Check check, core::MessageService& messages,
                         QWidget* parent)
    : QDialog(parent), check_(std::move(check)), messages_(messages) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login Quilmera ") + data::ProgramVersion::running().text());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    identity_ = new QLabel(identityText(settings), this);
    identity_->setObjectName(QStringLiteral("identity"));
    QFont bold = identity_->font();
    bold.setBold(true);
    identity_->setFont(bold);
    layout->addWidget(identity_);
    layout->addSpacing(12);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Poste"), this), 0, 0);
    auto* post = new QLabel(workstation, this);
    post->setObjectName(QStringLiteral("lblPoste"));
    grid->addWidget(post, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Utilisateur"), this), 1, 0);
    login_ = new QLineEdit(proposedLogin, this);
    login_->setObjectName(QStringLiteral("txtLogin"));
    grid->addWidget(login_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Mot de passe"), this), 2, 0);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("txtPwd"));
    password_->setEchoMode(QLineEdit::Password);
    grid->addWidget(password_, 2, 1);
    layout->addLayout(grid);

    connect_ = new QPushButton(QStringLiteral("Connexion"), this);
    connect_->setObjectName(QStringLiteral("cmdOK"));
    connect_->setDefault(true);
    connect_->setAutoDefault(true);
    layout->addWidget(connect_, 0, Qt::AlignRight);
    auto* notice = new QLabel(QStringLiteral("Quilmera © Velkor"), this);
    notice->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(notice);
    connect(connect_, &QPushButton::clicked, this, [this] { connectNow(); });

    (proposedLogin.isEmpty() ? login_ : password_)->setFocus();
    setFixedSize(sizeHint().expandedTo(QSize(420, 300)));
}

QString LoginWindow::identityText(const AppSettings& settings) {
    QString text = settings.text(QStringLiteral("LICENCE_nom")) + QLatin1Char('\n');
    const QString address = settings.text(QStringLiteral("LICENCE_adresse"));
    if (!address.isEmpty())
        text += address + QLatin1Char('\n');
    text += settings.text(QStringLiteral("LICENCE_cp")) + QLatin1Char(' ') +
            settings.text(QStringLiteral("LICENCE_commune")) + QLatin1Char('\n') +
            settings.text(QStringLiteral("LICENCE_telephone")) + QLatin1Char('\n') +
            settings.text(QStringLiteral("LICENCE_email"));
    return text;
}

QString LoginWindow::desktopLogin() {
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name == QLatin1String("Conciergerie") ? QString() : name;
}

bool LoginWindow::connectNow() {
    connect_->setEnabled(false);
    result_ = check_ ? check_(login_->text(), password_->text()) : LoginResult{};
    if (result_.accepted) {
        accept();
        return true;
    }
    messages_.timedMsgBox(kLoginRefused, core::MsgKind::Ok, core::MsgAnswer::Ok, kLoginTitle, 30);
    connect_->setEnabled(true);
    password_->selectAll();
    password_->setFocus();
    return false;
}

}  // namespace qm::app::windows
