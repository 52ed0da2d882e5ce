#include "app/windows/macro_windows.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/lua_macro_host.h"
#include "app/windows/shell_context.h"
#include "core/services/message_service.h"
#include "data/connection.h"

namespace qm::app::windows {

namespace {

QString editorTitle() {
    return QStringLiteral("Éditeur de macros");
}

}  // namespace

MacroEditor::MacroEditor(ShellContext& context, core::MessageService& messages, QWidget* parent)
    : QMainWindow(parent), ctx_(context), messages_(messages) {
    setObjectName(QStringLiteral("macroEditor"));
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose, false);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("macroText"));
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QString source = ctx_.macros ? ctx_.macros->source() : QString();
    text_->setPlainText(source.trimmed().isEmpty() ? startingText() : source);
    text_->document()->setModified(false);
    setCentralWidget(text_);

    auto* band = addToolBar(QStringLiteral("Macros"));
    band->setMovable(false);
    QAction* check = band->addAction(QStringLiteral("Vérifier la syntaxe"));
    check->setShortcut(QKeySequence(QStringLiteral("F7")));
    QAction* save = band->addAction(QStringLiteral("Enregistrer"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QAction* close = band->addAction(QStringLiteral("Fermer"));
    connect(check, &QAction::triggered, this, [this] { checkSyntax(); });
    connect(save, &QAction::triggered, this, [this] { this->save(); });
    connect(close, &QAction::triggered, this, &QWidget::close);
    connect(text_->document(), &QTextDocument::modificationChanged, this,
            [this] { updateTitle(); });

    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("macroResult"));
    statusBar()->addWidget(result_, 1);
    resize(900, 640);
    updateTitle();
}

QString MacroEditor::saveQuestion() {
    return QStringLiteral("Voulez-vous enregistrer les modifications des macros ?");
}

QString MacroEditor::startingText() {
    return QStringLiteral(
        "-- Macros de Quilmera.\n"
        "-- Chaque module est une table de fonctions : Fonctions.Nom(a, b) reçoit ses arguments\n"
        "-- et change ceux du programme en écrivant Args[1], Args[2]…\n"
        "\n"
        "Fonctions = {}\n"
        "\n"
        "-- Exemple : le double d'un montant.\n"
        "-- function Fonctions.Double(montant)\n"
        "--     return montant * 2\n"
        "-- end\n"
        "\n"
        "Formules = {}\n"
        "\n"
        "Personnel = {}\n");
}

void MacroEditor::offerToSaveAtQuit() {
    if (!isModified())
        return;
    if (messages_.timedMsgBox(saveQuestion(), core::MsgKind::YesNo, core::MsgAnswer::No,
                              editorTitle(), 30) == core::MsgAnswer::Yes)
        save();
}

void MacroEditor::closeEvent(QCloseEvent* event) {
    if (isModified()) {
        switch (messages_.timedMsgBox(saveQuestion(), core::MsgKind::YesNoCancel,
                                      core::MsgAnswer::Cancel, editorTitle(), 30)) {
            case core::MsgAnswer::Yes:
                if (!save()) {
                    event->ignore();
                    return;
                }
                break;
            case core::MsgAnswer::No: {
                // Dropped: the editor shows the project as saved when it opens again.
                const QString source = ctx_.macros ? ctx_.macros->source() : QString();
                text_->setPlainText(source.trimmed().isEmpty() ? startingText() : source);
                text_->document()->setModified(false);
                result_->clear();
                break;
            }
            default:
                event->ignore();
                return;
        }
    }
    QMainWindow::closeEvent(event);
}

bool MacroEditor::isModified() const {
    return text_->document()->isModified();
}

void MacroEditor::updateTitle() {
    const QString path = ctx_.macros ? ctx_.macros->path() : QString();
    setWindowTitle(editorTitle() + QStringLiteral(" - ") + path +
                   (isModified() ? QStringLiteral(" *") : QString()));
}

bool MacroEditor::checkSyntax() {
    const SyntaxCheck c = LuaMacroHost::checkSyntax(text_->toPlainText());
    if (c.ok) {
        result_->setText(QStringLiteral("Aucune erreur de syntaxe."));
        return true;
    }
    result_->setText(QStringLiteral("Ligne %1 : %2").arg(c.line).arg(c.message));
    if (c.line > 0) {
        QTextCursor cursor(text_->document()->findBlockByNumber(c.line - 1));
        text_->setTextCursor(cursor);
    }
    return false;
}

bool MacroEditor::save() {
    if (!ctx_.macros)
        return false;
    if (!checkSyntax())
        return false;
    QString why;
    if (!ctx_.macros->save(text_->toPlainText(), &why)) {
        result_->setText(why);
        messages_.timedMsgBox(why, core::MsgKind::Ok, core::MsgAnswer::Ok,
                              QStringLiteral("Quilmera"), 30);
        return false;
    }
    text_->document()->setModified(false);
    result_->setText(QStringLiteral("Les macros sont enregistrées."));
    return true;
}

MacroDialog::MacroDialog(ShellContext& context, core::MessageService& messages,
                         std::function<void()> openEditor, QWidget* parent)
    : QDialog(parent), ctx_(context) {
    Q_UNUSED(messages);
    setObjectName(QStringLiteral("macroDialog"));
    setWindowTitle(QStringLiteral("Macros"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nom de la macro :"), this));
    list_ = new QListWidget(this);
    if (ctx_.macros)
        for (const MacroProcedure& p : ctx_.macros->procedures()) {
            auto* item = new QListWidgetItem(p.module + QLatin1Char('.') + p.name, list_);
            item->setData(Qt::UserRole, p.module);
            item->setData(Qt::UserRole + 1, p.name);
        }
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    layout->addWidget(list_, 1);
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("macroResult"));
    result_->setWordWrap(true);
    layout->addWidget(result_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* run = buttons->addButton(QStringLiteral("Exécuter"), QDialogButtonBox::ActionRole);
    run->setDefault(true);
    QPushButton* edit =
        buttons->addButton(QStringLiteral("Modifier"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    connect(run, &QPushButton::clicked, this, [this] { runSelected(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { runSelected(); });
    connect(edit, &QPushButton::clicked, this, [this, openEditor] {
        accept();
        if (openEditor)
            openEditor();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 360);
}

bool MacroDialog::runSelected() {
    QListWidgetItem* item = list_->currentItem();
    if (!item || !ctx_.macros)
        return false;
    QVariantList args;
    const core::MacroResult r = ctx_.macros->run(item->data(Qt::UserRole).toString(),
                                                 item->data(Qt::UserRole + 1).toString(), args);
    if (!r.ok) {
        result_->setText(QStringLiteral("Erreur : ") + r.error);
        return false;
    }
    result_->setText(r.value.isValid() && !r.value.isNull()
                         ? QStringLiteral("Résultat : ") + r.value.toString()
                         : QStringLiteral("La macro s'est exécutée."));
    return true;
}

}  // namespace qm::app::windows
