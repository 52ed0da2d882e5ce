#pragma once

// An activity sheet on screen, driven as the user drives it: the keys on the record panel, the
// member handed back by the register, the drop-downs opened with F4 and clicked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTest>

#include "activities/activity_fixture.h"
#include "activity/member_pick_handback.h"
#include "activity/windows/activity_sheet_form.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/list/member_pick.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/panel_view/entry_list_popup.h"
#include "ui/widgets/panel_view/panel_view.h"

namespace qm::activities::test {

class SheetWindowTest : public ActivityDbTest {
protected:
    // The register's way back to the sheet, as the shell gives it.
    struct Shell : activity::PickShell {
        struct Sheet : activity::PickSheet {
            explicit Sheet(activity::ActivitySheetForm& f) : form(f) {}
            ui::SheetBase& sheet() override { return form.sheet(); }
            ui::Panel& recordPanel() override { return form.activityPanel(); }
            activity::ActivitySheetForm& form;
        };
        explicit Shell(activity::ActivitySheetForm& form) : sheet(form) {}
        activity::PickSheet* openSheet(const QString& name) override {
            return name == sheet.form.formName() ? &sheet : nullptr;
        }
        void selectNavigatorItem(int) override {}
        int selectedNavigatorId() const override { return 0; }
        void focusNavigator() override {}
        void focusSheet(activity::PickSheet&) override {}
        Sheet sheet;
    };

    void TearDown() override {
        form.reset();
        ActivityDbTest::TearDown();
    }

    // The sheet of the activity whose rules are registered under `code`, on the list.
    void openWindow(const QString& code) {
        sheetRules = activity::framework::makeSheetRules(code);
        ASSERT_TRUE(sheetRules);
        activity::WindowSession session;
        session.band = &band;
        form = std::make_unique<activity::ActivitySheetForm>(
            *ctx, *sheetRules, session, [this](const QString& label) { asked << label; }, &posting);
        form->resize(1280, 860);
        form->show();
        QApplication::setActiveWindow(form.get());
        settle();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    static QString screenshotPath(const QString& name) {
        QDir dir(QString::fromStdString(::testing::TempDir()));
        dir.mkpath(QStringLiteral("quilmera-ui"));
        return dir.filePath(QStringLiteral("quilmera-ui/") + name);
    }
    static QString money(const char* amount) {
        return activity::currencyText(core::Money::parse(QString::fromLatin1(amount)));
    }

    ui::PanelView* view() const { return form->pageView(1); }
    ui::PanelItem* item(const QString& key) const { return &form->activityPanel().require(key); }
    QString cost(const char* key) const {
        return form->controller().costsPanel().text(QString::fromLatin1(key));
    }
    // Makes the item current, as the arrow keys do, and presses a key on it.
    void press(const QString& key, int qtKey) {
        view()->setCurrentIndex(view()->indexOf(item(key)));
        QTest::keyClick(view(), Qt::Key(qtKey));
        settle();
    }
    // Opens the item's list with F4 and clicks the entry of that caption.
    void choose(const QString& key, const QString& caption) {
        press(key, Qt::Key_F4);
        auto* popup = qobject_cast<ui::EntryListPopup*>(view()->dropDownWindow());
        ASSERT_NE(popup, nullptr) << qPrintable(key);
        QListWidget* list = popup->list();
        const QList<QListWidgetItem*> found = list->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(caption);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
        settle();
    }
    // The entries the item's list offers.
    QStringList entries(const QString& key) {
        press(key, Qt::Key_F4);
        QStringList texts;
        if (auto* popup = qobject_cast<ui::EntryListPopup*>(view()->dropDownWindow())) {
            for (int i = 0; i < popup->list()->count(); ++i)
                texts << popup->list()->item(i)->text();
            QTest::keyClick(popup->list(), Qt::Key_Escape);
            settle();
        }
        return texts;
    }
    // Types over the item's text with F2 and Return.
    void type(const QString& key, const QString& text) {
        press(key, Qt::Key_F2);
        QWidget* editor = view()->activeEditor();
        ASSERT_NE(editor, nullptr) << qPrintable(key);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
    // A new registration for member M001, asked from the register by the member's button.
    void newRegistrationOfM001(const QString& pickLabel) {
        form->sheet().onMenuAction("ID_Nouveau");
        settle();
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          view()->buttonRect(item("ACTIVITE_matricule")).center());
        settle();
        ASSERT_EQ(asked, QStringList({pickLabel}));
        const ui::AskingSheet* asking = ui::findAskingSheet(pickLabel);
        ASSERT_NE(asking, nullptr);
        Shell shell(*form);
        const int shown = services.message.count();
        ASSERT_TRUE(activity::completeMemberPick(*ctx, shell, *asking, {"M001", "Paul", "DURAND"}));
        settle();
        ASSERT_EQ(item("ACTIVITE_matricule")->text(), "M001");
        // The household fits the sheet's rows: the pick tells nothing.
        ASSERT_EQ(services.message.count(), shown) << qPrintable(messages());
        ASSERT_FALSE(form->controller().registration().participants.isEmpty());
        ASSERT_EQ(form->activityPanel().numberedRows("AD_check").size(),
                  form->controller().registration().participants.size());
    }
    // Every message shown, one a line.
    QString messages() const {
        QStringList texts;
        for (const core::MsgRequest& r : services.message.requests()) texts << r.text;
        return texts.join(QLatin1Char('\n'));
    }
    // Opens the list's only registration.
    void openSaved(const char* mode) {
        ASSERT_EQ(form->list()->list().recordCount(), 1) << qPrintable(messages());
        form->list()->selectRowByKey(form->list()->list().rowKey(0));
        form->sheet().onMenuAction(mode);
        settle();
        ASSERT_EQ(form->frame()->mainTabs()->currentIndex(), 1) << mode;
    }

    ui::CommandBand band;
    QStringList asked;
    std::unique_ptr<activity::framework::SheetRules> sheetRules;
    std::unique_ptr<activity::ActivitySheetForm> form;
};

}  // namespace qm::activities::test
