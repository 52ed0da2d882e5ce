#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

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
              QStringLiteral("Voulez-vous enregistrer les modifications des macros ?"));
    EXPECT_EQ(s.messages.requests().at(1).title, QStringLiteral("Éditeur de macros"));
    EXPECT_EQ(s.messages.requests().at(1).defaultAnswer, MsgAnswer::No);
    EXPECT_TRUE(w.hasQuit());
    EXPECT_TRUE(QFile::exists(path));
}

// Typed with the keyboard at the end of the text.
void typeAtEnd(QPlainTextEdit* editor, const QString& text) {
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::keyClicks(editor, QString(c));
    }
}

TEST_F(WindowsMacros, EmptyProjectOpensOnItsThreeModules) {
    MacroEditor editor(s.context, s.messages);
    const QString text = editor.editor()->toPlainText();
    for (const char* module : {"Fonctions = {}", "Formules = {}", "Personnel = {}"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(module))) << module;
    EXPECT_FALSE(editor.isModified()) << "nothing to save before the user types";
    EXPECT_TRUE(editor.checkSyntax());

    // Typed as the user does: a mistake reads in French with its line.
    typeAtEnd(editor.editor(), QStringLiteral("\nfunction Fonctions.Total(a\n"));
    EXPECT_TRUE(editor.isModified());
    EXPECT_FALSE(editor.save());
    const int lines = editor.editor()->document()->blockCount();
    EXPECT_EQ(editor.resultLabel()->text().toStdString(),
              QStringLiteral("Ligne %1 : « ) » attendu près de la fin du texte")
                  .arg(lines)
                  .toStdString());
    EXPECT_EQ(editor.editor()->textCursor().blockNumber() + 1, lines) << "the cursor on that line";
}

TEST_F(WindowsMacros, ClosingAsksAboutUnsavedMacros) {
    MacroEditor editor(s.context, s.messages);
    editor.show();
    typeAtEnd(editor.editor(), QStringLiteral("\nfunction Fonctions.Un() return 1 end\n"));

    // "Annuler": the editor stays open with its text.
    s.messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(editor.close());
    ASSERT_EQ(s.messages.count(), 1);
    EXPECT_EQ(s.messages.requests().back().text, MacroEditor::saveQuestion());
    EXPECT_EQ(s.messages.requests().back().kind, qm::core::MsgKind::YesNoCancel);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.isModified());

    // "Non": the changes go; opened again, the editor shows the project as saved.
    s.messages.answer(MsgAnswer::No);
    EXPECT_TRUE(editor.close());
    EXPECT_FALSE(editor.isModified());
    EXPECT_FALSE(editor.editor()->toPlainText().contains(QStringLiteral("Fonctions.Un")));
    EXPECT_FALSE(QFile::exists(path));

    // "Oui": saved, then closed.
    editor.show();
    typeAtEnd(editor.editor(), QStringLiteral("\nfunction Fonctions.Deux() return 2 end\n"));
    s.messages.answer(MsgAnswer::Yes);
    EXPECT_TRUE(editor.close());
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_EQ(host.procedures().size(), 1);
    EXPECT_EQ(host.procedures().first().name, QStringLiteral("Deux"));

    // Nothing changed: no question.
    editor.show();
    const int asked = s.messages.count();
    EXPECT_TRUE(editor.close());
    EXPECT_EQ(s.messages.count(), asked);
}
