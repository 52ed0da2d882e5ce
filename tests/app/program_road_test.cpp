// The program as shipped: its windows registered with the main window, a demo user's road through
// the navigator, the command band and the keys to a saved and posted ticketing registration,
// then the quit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "activities_windows/panel_keys.h"
#include "activity/windows/activity_sheet_form.h"
#include "app/program/program_windows.h"
#include "app/windows/explorer.h"
#include "app/windows/main_window.h"
#include "core/money.h"
#include "data/connection.h"
#include "members/windows/members_form.h"
#include "support/screenshots.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "windows_test_session.h"

using namespace qm;
using app::windows::MainWindow;

namespace {

constexpr int kTicketing = 1009;

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void shot(QWidget& w, const char* name) {
    EXPECT_TRUE(w.grab().save(qm::test::screenshotPath(QString::fromLatin1(name))));
}

// Clicks the navigator item of that id, in whichever group holds it, as the user does.
bool clickNavigatorItem(app::windows::Explorer& explorer, int id) {
    for (const QString& key : explorer.groupKeys()) {
        for (const auto& [text, itemId] : explorer.itemsOf(key)) {
            if (itemId != id)
                continue;
            QTreeWidget* tree = explorer.tree(key);
            const QList<QTreeWidgetItem*> found =
                tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
            if (found.size() != 1)
                return false;
            QTreeWidgetItem* node = found.first();
            explorer.setCurrentGroup(key);
            for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) up->setExpanded(true);
            tree->scrollToItem(node);
            settle();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualItemRect(node).center());
            settle();
            return true;
        }
    }
    return false;
}

TEST(ProgramRoad, TicketingRegistrationThroughTheMainWindowIsSavedPostedAndQuit) {
    // Registered before the main window, which copies the registry; outlives the window.
    app::windows::FormRegistry registry;
    app::program::ProgramWindows program(registry);
    test::ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("ADMIN")));
    MainWindow& w = s.open(&registry);
    program.attach(w, s.context);
    w.show();
    QApplication::setActiveWindow(&w);
    settle();
    data::Connection& conn = *s.start.connection;
    const auto count = [&conn](const QString& sql, const QVariantList& args = {}) {
        return conn.scalar(sql, args).toLongLong();
    };
    const qint64 registrations =
        count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE ACTIVITE_table = ?"),
              {QStringLiteral("Billetterie")});

    // Ticketing from the navigator, then a new registration from the command band's dispatch.
    ASSERT_TRUE(clickNavigatorItem(*w.explorer(), kTicketing));
    ASSERT_EQ(w.explorer()->currentId(), kTicketing);
    app::windows::HostedForm* hosted = w.hostedForm({kTicketing, {}});
    ASSERT_TRUE(hosted && hosted->widget);
    auto* form = qobject_cast<activity::ActivitySheetForm*>(hosted->widget);
    if (!form)
        form = hosted->widget->findChild<activity::ActivitySheetForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(w.explorer()->shownWindow(), hosted->widget);
    w.ActiveApplication({}, QStringLiteral("ID_Nouveau"));
    settle();
    ASSERT_EQ(form->frame()->mainTabs()->currentIndex(), 1) << "the record tab";
    EXPECT_TRUE(hosted->isInEdit());

    const auto view = [form] { return form->pageView(1); };
    const auto item = [form](const char* key) {
        return &form->activityPanel().require(QString::fromLatin1(key));
    };
    const auto press = [&](const char* key, Qt::Key k) {
        activities::test::PanelKeys{view()}.press(QString::fromLatin1(key), k);
    };
    const auto choose = [&](const char* key, const QString& caption) {
        activities::test::PanelKeys{view()}.choose(QString::fromLatin1(key), caption);
    };

    // The member button brings the register up in the main window with the pick pending; the
    // member typed there and Enter hand the number back to the sheet, shown again.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                      view()->buttonRect(item("ACTIVITE_matricule")).center());
    settle();
    ASSERT_EQ(w.explorer()->currentId(), members::MembersForm::kNavigatorId);
    app::windows::HostedForm* list =
        w.hostedForm({members::MembersForm::kNavigatorId, QStringLiteral("Liste")});
    auto* members = list ? qobject_cast<members::MembersForm*>(list->widget) : nullptr;
    ASSERT_NE(members, nullptr);
    members->searchField()->setFocus();
    QTest::keyClicks(members->searchField(), "BERNARD");
    settle();
    QTest::keyClick(members->searchField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(w.explorer()->currentId(), kTicketing) << "the sheet comes back";
    EXPECT_EQ(w.explorer()->shownWindow(), hosted->widget);
    EXPECT_EQ(item("ACTIVITE_matricule")->text(), "0002");

    // The establishment, the show, the member's own tick, the agreement.
    choose("ACTIVITE_id", QString::fromUtf8("Théâtre du Capitole"));
    choose("ADULTE_formule1", QStringLiteral("Casse-Noisette"));
    press("AD_check1", Qt::Key_Space);
    EXPECT_TRUE(item("AD_check1")->isChecked());
    choose("ACCORD_etat", QString::fromUtf8("Accepté"));
    shot(w, "program-road-registration.png");

    // Ctrl+S through the main window's command band.
    QApplication::setActiveWindow(&w);
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_S, Qt::ControlModifier);
    settle();
    ASSERT_EQ(form->frame()->mainTabs()->currentIndex(), 0)
        << "a save goes back to the list: " << qPrintable(s.messages.lastText());
    EXPECT_FALSE(hosted->isInEdit());
    EXPECT_EQ(s.messages.count(), 0) << qPrintable(s.messages.lastText());
    shot(w, "program-road-saved.png");

    // The row, its participant and its invoice's entry, balanced.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE ACTIVITE_table = ?"),
                    {QStringLiteral("Billetterie")}),
              registrations + 1);
    const qint64 enr =
        count(QStringLiteral("SELECT MAX(Enr) FROM ACTIVITES WHERE ACTIVITE_table = ?"),
              {QStringLiteral("Billetterie")});
    EXPECT_EQ(
        conn.scalar(QStringLiteral("SELECT ACTIVITE_matricule FROM ACTIVITES WHERE Enr = ?"), {enr})
            .toString(),
        "0002");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_participants WHERE "
                                   "PARTICIPANT_id = ?"),
                    {enr}),
              1);
    const qint64 invoice =
        count(QStringLiteral("SELECT FACTURE_compta FROM ACTIVITES WHERE Enr = ?"), {enr});
    ASSERT_NE(invoice, 0) << "the invoice is posted";
    data::Query q = conn.query(
        QStringLiteral("SELECT ECRITURE_montant FROM compta.ECRITURES WHERE ECRITURE_cle = "
                       "(SELECT ECRITURE_cle FROM compta.ECRITURES WHERE Enr = ?)"),
        {invoice});
    int lines = 0;
    core::Money sum;
    for (; q.next(); ++lines) sum += q.money(0);
    EXPECT_GE(lines, 2);
    EXPECT_TRUE(sum.isZero());

    // Nothing pending: the quit asks only its own question.
    s.messages.answer(core::MsgAnswer::Yes);
    w.ActiveApplication({}, QStringLiteral("ID_Quitter"));
    EXPECT_TRUE(w.hasQuit());
    ASSERT_EQ(s.messages.count(), 1) << qPrintable(s.messages.lastText());
    EXPECT_EQ(s.messages.requests().front().title, QStringLiteral("Quitter Quilmera"));
}

}  // namespace
