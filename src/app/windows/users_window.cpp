#include "app/windows/users_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/options_sheet.h"
#include "app/windows/shell_context.h"
#include "core/dates.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "ui/model/panel/input_checks.h"
#include "ui/widgets/panel_view/band_view.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/panel_view/sheet_style.h"

namespace qm::app::windows {

namespace {

namespace T = ui::ItemType;

const QString kLevel = QStringLiteral("UTIL_groupe");
const QString kPwd = QStringLiteral("UTIL_pwd");
const QString kConfirm = QStringLiteral("pwd");

}  // namespace

UserSheetDialog::UserSheetDialog(UserAdmin& admin, qint64 enr, int actorLevel, QWidget* parent)
    : QDialog(parent), admin_(admin), actorLevel_(actorLevel) {
    setObjectName(QStringLiteral("frmUtilisateur2"));
    setWindowTitle(enr == 0 ? QStringLiteral("Nouvel utilisateur")
                            : QStringLiteral("Modifier un utilisateur"));
    auto* layout = new QVBoxLayout(this);
    auto* band = new QToolBar(this);
    QAction* close = band->addAction(QStringLiteral("Fermer"));
    close->setObjectName(QStringLiteral("Unload"));
    close->setToolTip(QStringLiteral("Fermer (Ctrl+F4)"));
    close->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
    band->addSeparator();
    QAction* save = band->addAction(ui::standardBandImage(QStringLiteral("Enregistrer")),
                                    QStringLiteral(" Enregistrer"));
    save->setObjectName(QStringLiteral("ID_Enregistrer"));
    save->setToolTip(QStringLiteral("Enregistrer (Ctrl+S)"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    connect(save, &QAction::triggered, this, [this] { this->save(); });
    layout->addWidget(band);

    build();
    view_ = new ui::PanelView(&panel_, ui::PanelView::ViewStyle::Record, this);
    layout->addWidget(view_, 1);
    resize(520, 520);

    if (enr != 0) {
        if (std::optional<UserSheet> s = admin_.load(enr))
            loaded_ = *s;
    } else {
        loaded_ = admin_.newUser();
    }
    fill(loaded_);
}

void UserSheetDialog::build() {
    panel_.add(T::Text, QStringLiteral("UTIL_date_creation"), QStringLiteral("Date de création :"));
    panel_.add(T::Separator);
    panel_.add(T::Text, QStringLiteral("UTIL_code"), QStringLiteral("Code :"));
    panel_.add(T::Text, QStringLiteral("UTIL_login"), QStringLiteral("Nom du login :"));
    panel_.add(T::Text, QStringLiteral("UTIL_nom"), QStringLiteral("Nom de l'Utilisateur :"));
    panel_.add(T::DropDownList, kLevel, QStringLiteral("Groupe :"))
        ->setDropDown(ui::DropDown::List);
    panel_.add(T::Separator);
    panel_.add(T::MaskedText, kPwd, QStringLiteral("Mot de passe :"))->setMask(QStringLiteral("*"));
    panel_.add(T::MaskedText, kConfirm, QStringLiteral("Confirmer :"))
        ->setMask(QStringLiteral("*"));
    panel_.add(T::Separator);
    panel_.add(T::Heading, {},
               QStringLiteral("Cet utilisateur ne gérera pas dans les modules Quilmera :"));
    panel_.add(T::CheckBox, QStringLiteral("UTIL_consultation"),
               QStringLiteral(" La création et la modification des données"), 1);
    panel_.add(T::CheckBox, QStringLiteral("UTIL_modules_uniquement"),
               QStringLiteral(" Afficher uniquement les modules"), 1);
    panel_.add(T::CheckBox, QStringLiteral("UTIL_sans_facturation"),
               QStringLiteral(" L'encaissement des factures"), 1);
    panel_.add(T::CheckBox, QStringLiteral("UTIL_sans_remboursement"),
               QStringLiteral(" Le remboursement des activités"), 1);
    panel_.add(T::Separator);
    panel_.add(T::CheckBox, QStringLiteral("UTIL_inactif"), QStringLiteral("Compte désactivé"));
    for (ui::PanelItem* item : panel_.items()) item->setExpanded(true);
    ui::applySheetStyle(panel_);
    // Each field takes what its column keeps.
    ui::applyColumnLimits(panel_,
                          *data::Catalogue::instance().table(QStringLiteral("UTILISATEURS")));
    connect(&panel_, &ui::Panel::inputRefused, this, [this](ui::PanelItem*, const QString& text) {
        admin_.messages().timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok, kCheckTitle,
                                      30);
    });

    // The levels this user may give, filled each time the list opens.
    connect(&panel_, &ui::Panel::listOpening, this, [this](ui::PanelItem* item, bool&) {
        if (item->key() != kLevel)
            return;
        item->clearSubItems();
        for (int level : grantableLevels(actorLevel_))
            item->addEntry(levelCaption(level), QString::number(level));
    });
    connect(&panel_, &ui::Panel::valueChanged, this, [this](ui::PanelItem* item, ui::Origin) {
        if (loading_ || item->key() != kLevel)
            return;
        if (ui::PanelItem* entry = item->entryByCaption(item->text()))
            item->setTag(entry->key().toInt());
    });
}

void UserSheetDialog::fill(const UserSheet& s) {
    loading_ = true;
    panel_.setValue(QStringLiteral("UTIL_date_creation"), core::formatFrenchDate(s.creationDate));
    panel_.setValue(QStringLiteral("UTIL_code"), s.code);
    panel_.setValue(QStringLiteral("UTIL_login"), s.login);
    panel_.setValue(QStringLiteral("UTIL_nom"), s.name);
    ui::PanelItem& level = panel_.require(kLevel);
    level.setValue(s.level == 0 ? QString() : levelCaption(s.level));
    level.setTag(s.level);
    // The stored password is never shown: a mark stands for it until it is retyped.
    const QString mark = s.hasPassword ? OptionsSheet::keptPasswordMark() : QString();
    panel_.setValue(kPwd, mark);
    panel_.setValue(kConfirm, mark);
    panel_.setChecked(QStringLiteral("UTIL_consultation"), s.consultation);
    panel_.setChecked(QStringLiteral("UTIL_modules_uniquement"), s.modulesOnly);
    panel_.setChecked(QStringLiteral("UTIL_sans_facturation"), s.sansFacturation);
    panel_.setChecked(QStringLiteral("UTIL_sans_remboursement"), s.sansRemboursement);
    panel_.setChecked(QStringLiteral("UTIL_inactif"), s.inactive);
    loading_ = false;
}

UserSheet UserSheetDialog::sheet() const {
    UserSheet s = loaded_;
    s.creationDate = core::readDate(panel_.text(QStringLiteral("UTIL_date_creation")));
    s.code = panel_.text(QStringLiteral("UTIL_code")).trimmed();
    s.login = panel_.text(QStringLiteral("UTIL_login")).trimmed();
    s.name = panel_.text(QStringLiteral("UTIL_nom")).trimmed();
    s.level = panel_.require(kLevel).tag().toInt();
    const QString mark = loaded_.hasPassword ? OptionsSheet::keptPasswordMark() : QString();
    const QString pwd = panel_.text(kPwd);
    const QString confirm = panel_.text(kConfirm);
    s.passwordEdited = pwd != mark || confirm != mark;
    s.password = pwd;
    s.confirmation = confirm;
    s.consultation = panel_.isChecked(QStringLiteral("UTIL_consultation"));
    s.modulesOnly = panel_.isChecked(QStringLiteral("UTIL_modules_uniquement"));
    s.sansFacturation = panel_.isChecked(QStringLiteral("UTIL_sans_facturation"));
    s.sansRemboursement = panel_.isChecked(QStringLiteral("UTIL_sans_remboursement"));
    s.inactive = panel_.isChecked(QStringLiteral("UTIL_inactif"));
    return s;
}

bool UserSheetDialog::save() {
    view_->closeDropDown();
    // What is being typed (Ctrl+S in a field) is part of the sheet; a refused text stops here.
    if (!view_->commitEdit())
        return false;
    UserSheet s = sheet();
    if (const std::optional<core::CheckFailure> failure = admin_.save(s)) {
        ui::focusSheetItem(panel_, failure->focusKey);
        return false;
    }
    accept();
    return true;
}

UsersWindow::UsersWindow(ShellContext& context, core::MessageService& messages, QWidget* parent)
    : QDialog(parent), ctx_(context) {
    setObjectName(QStringLiteral("frmUtilisateur"));
    setWindowTitle(QStringLiteral("Gestionnaire des utilisateurs"));
    admin_ = std::make_unique<UserAdmin>(ctx_.conn(), messages, ctx_.user);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* users = bar->addMenu(QStringLiteral("&Utilisateur"));
    QAction* create = users->addAction(QStringLiteral("Nouveau"));
    create->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    users->addSeparator();
    QAction* modify = users->addAction(QStringLiteral("&Modifier"));
    modify->setShortcut(QKeySequence(QStringLiteral("F2")));
    QAction* quit = bar->addAction(QStringLiteral("&Quitter"));
    layout->setMenuBar(bar);
    connect(create, &QAction::triggered, this, [this] { editUser(0); });
    connect(modify, &QAction::triggered, this, [this] {
        if (const qint64 enr = selectedEnr())
            editUser(enr);
    });
    connect(quit, &QAction::triggered, this, &QDialog::accept);

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("fa"));
    table_->setColumnCount(3);
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Nom login"), QStringLiteral("Nom utilisateur"), QStringLiteral("Groupe")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->installEventFilter(this);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (const qint64 enr = selectedEnr())
            editUser(enr);
    });
    layout->addWidget(table_);
    resize(640, 420);
    reload();
}

UsersWindow::~UsersWindow() = default;

void UsersWindow::reload() {
    table_->setUpdatesEnabled(false);
    const QList<UserRow> rows = admin_->list();
    table_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const UserRow& r = rows.at(i);
        auto* login = new QTableWidgetItem(r.login);
        login->setData(Qt::UserRole, r.enr);
        table_->setItem(i, 0, login);
        table_->setItem(i, 1, new QTableWidgetItem(r.name));
        table_->setItem(i, 2, new QTableWidgetItem(r.levelText));
    }
    table_->resizeColumnsToContents();
    if (!rows.isEmpty())
        table_->selectRow(0);
    table_->setUpdatesEnabled(true);
}

qint64 UsersWindow::selectedEnr() const {
    const int row = table_->currentRow();
    const QTableWidgetItem* item = row >= 0 ? table_->item(row, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void UsersWindow::deleteSelected() {
    const qint64 enr = selectedEnr();
    if (enr != 0 && admin_->remove(enr) == UserAdmin::DeleteOutcome::Deleted)
        reload();
}

void UsersWindow::editUser(qint64 enr) {
    UserSheetDialog sheet(*admin_, enr, ctx_.user.level, this);
    if (sheet.exec() == QDialog::Accepted)
        reload();
}

bool UsersWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            deleteSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qm::app::windows
