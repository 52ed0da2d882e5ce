#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "app/login.h"
#include "app/options_sheet.h"
#include "app/users.h"
#include "app/windows/users_window.h"
#include "data/connection.h"
#include "ui/widgets/panel_view/panel_delegate.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "windows_test_session.h"

using namespace qm::app;
using namespace qm::app::windows;
using qm::core::MsgAnswer;
using qm::test::ShellSession;
using qm::ui::Origin;

namespace {

class WindowsUsers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.login(QStringLiteral("admin")));
        s.open();
    }
    int userCount() {
        return s.start.connection->scalar(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS"))
            .toInt();
    }
    void chooseLevel(qm::ui::Panel& p, const QString& caption) {
        qm::ui::PanelItem* level = p.item(QStringLiteral("UTIL_groupe"));
        ASSERT_TRUE(p.userOpenList(level));
        ASSERT_TRUE(p.userChooseEntry(level, level->entryByCaption(caption)));
    }

    ShellSession s;
};

}  // namespace

TEST_F(WindowsUsers, ANewUserIsSavedWithAHashedPasswordAndLogsIn) {
    UserAdmin admin(s.context.conn(), s.messages, s.context.user);
    UserSheetDialog sheet(admin, 0, s.context.user.level);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Nouvel utilisateur"));
    qm::ui::Panel& p = sheet.panel();
    EXPECT_FALSE(p.text(QStringLiteral("UTIL_date_creation")).isEmpty()) << "today";

    // The levels offered stop at the administrator's own place.
    qm::ui::PanelItem* level = p.item(QStringLiteral("UTIL_groupe"));
    ASSERT_TRUE(p.userOpenList(level));
    EXPECT_FALSE(level->entryCaptions().contains(QStringLiteral("Développeur")));
    EXPECT_TRUE(level->entryCaptions().contains(QStringLiteral("Comptabilité")));

    p.setValue(QStringLiteral("UTIL_code"), QStringLiteral("NOUV"), Origin::User);
    p.setValue(QStringLiteral("UTIL_login"), QStringLiteral("nouveau"), Origin::User);
    p.setValue(QStringLiteral("UTIL_nom"), QStringLiteral("Nouvel agent"), Origin::User);
    // No level: refused with its message, nothing saved.
    EXPECT_FALSE(sheet.save());
    EXPECT_EQ(s.messages.lastText(),
              QStringLiteral("Le Groupe de l'utilisateur est obligatoire !"));

    chooseLevel(p, QStringLiteral("Animateur"));
    p.setValue(QStringLiteral("UTIL_pwd"), QStringLiteral("motdepasse"), Origin::User);
    p.setValue(QStringLiteral("pwd"), QStringLiteral("autre"), Origin::User);
    EXPECT_FALSE(sheet.save());
    p.setValue(QStringLiteral("pwd"), QStringLiteral("motdepasse"), Origin::User);
    ASSERT_TRUE(sheet.save());
    EXPECT_EQ(userCount(), 7);
    const LoginResult r =
        checkLogin(s.context.conn(), QStringLiteral("NOUVEAU"), QStringLiteral("motdepasse"));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.user.level, 2);
}

TEST_F(WindowsUsers, EditingWithoutTouchingThePasswordKeepsIt) {
    UserAdmin admin(s.context.conn(), s.messages, s.context.user);
    UsersWindow window(s.context, s.messages);
    qint64 enr = 0;
    for (int row = 0; row < window.table()->rowCount(); ++row)
        if (window.table()->item(row, 0)->text() == QLatin1String("ANIMATION"))
            enr = window.table()->item(row, 0)->data(Qt::UserRole).toLongLong();
    ASSERT_NE(enr, 0);
    EXPECT_EQ(window.table()->rowCount(), 6);

    UserSheetDialog sheet(admin, enr, s.context.user.level);
    qm::ui::Panel& p = sheet.panel();
    EXPECT_EQ(p.text(QStringLiteral("UTIL_pwd")), OptionsSheet::keptPasswordMark());
    EXPECT_EQ(p.text(QStringLiteral("UTIL_groupe")), QStringLiteral("Animateur"));
    p.setValue(QStringLiteral("UTIL_nom"), QStringLiteral("Animatrice principale"), Origin::User);
    ASSERT_TRUE(sheet.save());
    const LoginResult r =
        checkLogin(s.context.conn(), QStringLiteral("animation"), QStringLiteral("demo"));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.user.name, QStringLiteral("Animatrice principale"));
}

TEST_F(WindowsUsers, DeletionAsksFirstAndSparesTheLoggedInUser) {
    UsersWindow window(s.context, s.messages);
    const auto selectLogin = [&window](const QString& login) {
        for (int row = 0; row < window.table()->rowCount(); ++row)
            if (window.table()->item(row, 0)->text() == login)
                window.table()->selectRow(row);
    };

    selectLogin(QStringLiteral("ADMIN"));
    window.deleteSelected();
    EXPECT_EQ(s.messages.count(), 0) << "one's own row is refused without a question";
    EXPECT_EQ(userCount(), 6);

    selectLogin(QStringLiteral("ACCUEIL"));
    s.messages.answer(MsgAnswer::No);
    window.deleteSelected();
    EXPECT_EQ(s.messages.lastText(), QStringLiteral("Voulez-vous supprimer l'utilisateur ?"));
    EXPECT_EQ(userCount(), 6);

    s.messages.answer(MsgAnswer::Yes);
    window.deleteSelected();
    EXPECT_EQ(userCount(), 5);
    EXPECT_EQ(window.table()->rowCount(), 5);
}

TEST_F(WindowsUsers, SheetIsTypedFieldToFieldAndSavedWithCtrlS) {
    UserAdmin admin(s.context.conn(), s.messages, s.context.user);
    UserSheetDialog sheet(admin, 0, s.context.user.level);
    qm::ui::Panel& p = sheet.panel();
    qm::ui::PanelView* view = sheet.view();
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    };
    const auto editor = [view] { return qobject_cast<QLineEdit*>(view->activeEditor()); };
    const auto edited = [view] { return view->panelDelegate()->editedItem(); };
    chooseLevel(p, QStringLiteral("Animateur"));

    ASSERT_TRUE(view->editItem(p.item(QStringLiteral("UTIL_code"))));
    QTest::keyClicks(editor(), QStringLiteral("NOUV"));
    QTest::keyClick(editor(), Qt::Key_Tab);
    settle();
    ASSERT_EQ(edited(), p.item(QStringLiteral("UTIL_login"))) << "Tab stays in the sheet";
    // The login keeps what its column keeps: the keys beyond 20 characters are refused, so the
    // login shown is the login saved.
    QTest::keyClicks(editor(), QStringLiteral("responsable.billetterie"));
    EXPECT_EQ(editor()->text(), QStringLiteral("responsable.billette"));
    QTest::keyClick(editor(), Qt::Key_Tab);
    settle();
    QTest::keyClicks(editor(), QStringLiteral("Nouvel agent"));
    ASSERT_TRUE(view->editItem(p.item(QStringLiteral("UTIL_pwd"))));
    QTest::keyClicks(editor(), QStringLiteral("motdepasse"));
    QTest::keyClick(editor(), Qt::Key_Tab);
    settle();
    ASSERT_EQ(edited(), p.item(QStringLiteral("pwd")));
    QTest::keyClicks(editor(), QStringLiteral("motdepasse"));

    // Ctrl+S in the last field: what is being typed is part of what is saved.
    QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_EQ(sheet.result(), QDialog::Accepted) << qPrintable(s.messages.lastText());
    EXPECT_EQ(userCount(), 7);
    const LoginResult r = checkLogin(s.context.conn(), QStringLiteral("responsable.billette"),
                                     QStringLiteral("motdepasse"));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.user.name, QStringLiteral("Nouvel agent"));
}

TEST_F(WindowsUsers, TextsTheColumnsCannotKeepAreRefusedNotCut) {
    UserAdmin admin(s.context.conn(), s.messages, s.context.user);
    struct Case {
        QString code;
        QString login;
        QString name;
        QString message;
        QString key;
    } cases[] = {
        {"NOUV", "responsable.billetterie", "Agent",
         QStringLiteral("Le Nom de login ne peut pas dépasser 20 caractères !"), "UTIL_login"},
        {"NOUVEAU", "nouveau", "Agent",
         QStringLiteral("Le Code utilisateur ne peut pas dépasser 5 caractères !"), "UTIL_code"},
        {"NOUV", QStringLiteral("adm") + QChar(0) + "in", "Agent",
         QStringLiteral("Le Nom de login contient un caractère non autorisé !"), "UTIL_login"},
    };
    for (const Case& c : cases) {
        UserSheet sheet = admin.newUser();
        sheet.code = c.code;
        sheet.login = c.login;
        sheet.name = c.name;
        sheet.level = 2;
        const qm::core::CheckFailure failure = admin.save(sheet).value_or(qm::core::CheckFailure{});
        EXPECT_EQ(failure.message, c.message);
        EXPECT_EQ(failure.focusKey, c.key);
    }
    EXPECT_EQ(userCount(), 6);
}
