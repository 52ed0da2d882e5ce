#pragma once

#include <QDialog>
#include <QMainWindow>
#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace qm::core {
class MessageService;
}

namespace qm::app::windows {

struct ShellContext;

// The macro editor: the text of the user's macro project, checked and saved. An empty project
// opens on a starting text with its three modules. Its changes stay in the editor until they are
// saved; closing the editor and quitting the program ask about them.
class MacroEditor : public QMainWindow {
    Q_OBJECT

public:
    MacroEditor(ShellContext& context, core::MessageService& messages, QWidget* parent = nullptr);

    // "Voulez-vous enregistrer les modifications des macros ?"
    static QString saveQuestion();
    // The text an empty project opens on.
    static QString startingText();
    // The quit's question on unsaved changes: "Oui" saves them; the quit goes on either way.
    void offerToSaveAtQuit();

    QPlainTextEdit* editor() const { return text_; }
    QLabel* resultLabel() const { return result_; }
    bool isModified() const;
    // Checks the text: true when it is sound; the line of the first error is shown.
    bool checkSyntax();
    // Writes the project and runs it as the new project; false with the cause shown.
    bool save();

protected:
    // Unsaved changes: "Oui" saves (and the editor stays open when the save fails), "Non" drops
    // them, "Annuler" keeps the editor open.
    void closeEvent(QCloseEvent* event) override;

private:
    void updateTitle();

    ShellContext& ctx_;
    core::MessageService& messages_;
    QPlainTextEdit* text_;
    QLabel* result_;
};

// "Macros": the procedures of the project; one runs with no arguments.
class MacroDialog : public QDialog {
    Q_OBJECT

public:
    MacroDialog(ShellContext& context, core::MessageService& messages,
                std::function<void()> openEditor, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QLabel* resultLabel() const { return result_; }
    // Runs the selected procedure; false when it failed (the cause is shown).
    bool runSelected();

private:
    ShellContext& ctx_;
    QListWidget* list_;
    QLabel* result_;
};

}  // namespace qm::app::windows
