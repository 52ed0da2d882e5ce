#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "app/lua_macro_host.h"
#include "app/quit_protocol.h"
#include "app/windows/macro_windows.h"
#include "app/windows/main_window.h"
#include "windows_test_session.h"

using namespace qm::app;
using namespace qm::app::windows;
using qm::core::MsgAnswer;
using qm::test::ShellSession;

namespace {

// As typed by the user: the whole text replaced.
void type(QPlainTextEdit* editor, const QString& text) {
    editor->selectAll();
    editor->insertPlainText(text);
}

const char* const kProject = R"lua(
Fonctions = {}
function Fonctions.Double(x) return (x or 21) * 2 end
)lua";

class WindowsMacros : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.login(QStringLiteral("developpeur")));
        path = s.folder.file(QStringLiteral("Quilmera.lua"));
        ASSERT_TRUE(host.open(path));
        s.context.macros = &host;
    }

    ShellSession s;
    LuaMacroHost host;
    QString path;
};

}  // namespace

TEST_F(WindowsMacros, EditorChecksSavesAndTheDialogRuns) {
    MacroEditor editor(s.context, s.messages);
    type(editor.editor(), QStringLiteral("Fonctions = {}\nfunction Fonctions.X(\n"));
    EXPECT_TRUE(editor.isModified());
    EXPECT_FALSE(editor.save()) << "a text with an error is not saved";
    EXPECT_TRUE(editor.resultLabel()->text().startsWith(QStringLiteral("Ligne ")));
    EXPECT_FALSE(QFile::exists(path));

    type(editor.editor(), QString::fromUtf8(kProject));
    ASSERT_TRUE(editor.save());
    EXPECT_FALSE(editor.isModified());
    EXPECT_TRUE(QFile::exists(path));

    MacroDialog dialog(s.context, s.messages, {});
    ASSERT_EQ(dialog.list()->count(), 1);
    EXPECT_EQ(dialog.list()->item(0)->text(), QStringLiteral("Fonctions.Double"));
    EXPECT_TRUE(dialog.runSelected());
    EXPECT_EQ(dialog.resultLabel()->text(), QStringLiteral("Résultat : 42"));
}

TEST_F(WindowsMacros, QuitOffersToSaveTheEditedMacros) {
    MainWindow& w = s.open();
    EXPECT_TRUE(w.menuBand().item(QStringLiteral("VBA_editor"))->isEnabled());
    w.ActiveApplication({}, QStringLiteral("VBA_editor"));
    ASSERT_TRUE(w.macroEditor());
    type(w.macroEditor()->editor(), QString::fromUtf8(kProject));

    s.messages.answer(MsgAnswer::Yes).answer(MsgAnswer::Yes);
    w.ActiveApplication({}, QStringLiteral("ID_Quitter"));
    ASSERT_EQ(s.messages.count(), 2);
    EXPECT_EQ(s.messages.requests().at(1).text,
              QStringLiteral("Voulez-vous enregistrer les modifications du Projet VBA ?"));
    EXPECT_EQ(s.messages.requests().at(1).defaultAnswer, MsgAnswer::No);
    EXPECT_TRUE(w.hasQuit());
    EXPECT_TRUE(QFile::exists(path));
}
