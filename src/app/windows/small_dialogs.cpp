#include "app/windows/small_dialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/database_maintenance.h"
#include "app/dispatch.h"
#include "app/windows/shell_context.h"
#include "core/services/message_service.h"
#include "data/connection.h"

namespace qm::app::windows {

void fitOnScreen(QWidget* window, const QSize& wanted, const QRect& available) {
    QRect room = available;
    if (room.isEmpty()) {
        const QScreen* screen =
            window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (screen)
            room = screen->availableGeometry();
    }
    if (room.isEmpty()) {
        window->resize(wanted);
        return;
    }
    // The window manager's frame is not known before the window shows: its title bar and
    // borders are allowed for.
    const QMargins frame(4, 32, 4, 4);
    const QSize most(room.width() - frame.left() - frame.right(),
                     room.height() - frame.top() - frame.bottom());
    // Never narrower than its title with the title bar's icon and buttons: a cut title reads
    // "à propos … Quilmera".
    const int titleWidth = window->fontMetrics().horizontalAdvance(window->windowTitle()) + 160;
    const QSize size =
        wanted.expandedTo(QSize(titleWidth, 0)).expandedTo(window->minimumSize()).boundedTo(most);
    window->resize(size);
    const QPoint centre = room.center();
    window->move(qMax(room.left() + frame.left(), centre.x() - size.width() / 2),
                 qMax(room.top() + frame.top(), centre.y() - size.height() / 2));
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("à propos de Quilmera"));
    auto* layout = new QVBoxLayout(this);
    auto* version = new QLabel(aboutVersionCaption(), this);
    version->setObjectName(QStringLiteral("version"));
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    auto* heading = new QLabel(QStringLiteral(" Conception"), this);
    heading->setFont(bold);
    layout->addWidget(version);
    layout->addSpacing(8);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Velkor"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("Quilmera - La Gestion des Comités d'Entreprise"), this));
    layout->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    fitOnScreen(this, sizeHint());
}

BackupDialog::BackupDialog(ShellContext& context, DatabaseMaintenance& maintenance, bool restore,
                           QWidget* parent)
    : QDialog(parent), ctx_(context), maintenance_(maintenance), restore_(restore) {
    setObjectName(restore ? QStringLiteral("frmRestore") : QStringLiteral("frmBackup"));
    setWindowTitle(restore ? QStringLiteral("Restauration de la base de données")
                           : QStringLiteral("Sauvegarde de la base de données"));
    auto* layout = new QVBoxLayout(this);
    if (restore) {
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xc0, 0x30, 0x30));
        p.setColor(QPalette::WindowText, Qt::white);
        setPalette(p);
        setAutoFillBackground(true);
        auto* warning = new QLabel(QStringLiteral("Attention !"), this);
        QFont f = warning->font();
        f.setBold(true);
        warning->setFont(f);
        layout->addWidget(warning);
        auto* text = new QLabel(
            QStringLiteral("La Restauration écrasera les données en cours. Avant de lancer la "
                           "restauration, il serait préférable d'effectuer une autre sauvegarde "
                           "sur un jeu de disquettes différent."),
            this);
        text->setWordWrap(true);
        layout->addWidget(text);
    } else {
        auto* text = new QLabel(
            QStringLiteral("N'oubliez pas d'effectuer vos sauvegardes tous les jours et "
                           "d'utiliser au moins un jeu de sauvegarde différent par jour."),
            this);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(restore ? QStringLiteral("Dossier de la sauvegarde :")
                                      : QStringLiteral("Dossier de sauvegarde :"),
                              this));
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("folder"));
    row->addWidget(folder_, 1);
    auto* browse = new QPushButton(QStringLiteral("Parcourir…"), this);
    row->addWidget(browse);
    layout->addLayout(row);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString start = folder_->text().isEmpty() ? QDir::homePath() : folder_->text();
        const QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), start);
        if (!chosen.isEmpty())
            folder_->setText(chosen);
    });
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* go =
        buttons->addButton(restore ? QStringLiteral("Restaurer") : QStringLiteral("Sauvegarder"),
                           QDialogButtonBox::AcceptRole);
    go->setDefault(true);
    buttons->addButton(QStringLiteral("Quitter"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &BackupDialog::run);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void BackupDialog::run() {
    const QString folder = folder_->text().trimmed();
    if (folder.isEmpty()) {
        ctx_.messages->timedMsgBox(
            restore_ ? QStringLiteral("Indiquez le dossier de la sauvegarde à restaurer.")
                     : QStringLiteral("Indiquez le dossier de la sauvegarde."),
            core::MsgKind::Ok, core::MsgAnswer::Ok, windowTitle(), 30);
        folder_->setFocus();
        return;
    }
    const MaintenanceReport r =
        restore_ ? maintenance_.restore(folder, *ctx_.messages) : maintenance_.backup(folder);
    ctx_.messages->ask(
        {r.message, r.title, core::MsgKind::Ok, core::MsgAnswer::Ok, 30, false, r.ok});
    if (r.ok)
        accept();
}

std::optional<QString> askPassword(QWidget* parent, const QString& title) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmMotdePasse"));
    dialog.setWindowTitle(title.isEmpty() ? QStringLiteral("Saisir un mot de passe") : title);
    auto* layout = new QFormLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("txtPwd"));
    edit->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("&Mot de passe :"), edit);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
}

}  // namespace qm::app::windows
