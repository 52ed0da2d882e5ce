#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include "output/file_dialogs.h"
#include "ui/widgets/output_view/qt_file_chooser.h"

using namespace qm::ui;
using qm::output::FileDialogRequest;

namespace {

TEST(OutputViewFileChooser, DialogFollowsTheRequest) {
    QTemporaryDir data;
    QDir(data.path()).mkdir(QStringLiteral("Modèles"));
    const struct {
        FileDialogRequest request;
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode fileMode;
        QString folder;
        QString suffix;
    } cases[] = {
        {qm::output::pdfFileRequest(data.path()), QFileDialog::AcceptSave, QFileDialog::AnyFile,
         data.path(), "pdf"},
        {qm::output::templateFileRequest(data.path()), QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile, QDir(data.path()).filePath(QStringLiteral("Modèles")), "dotx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.title.toStdString());
        const auto dialog = QtFileChooser::makeDialog(c.request, nullptr, false);
        EXPECT_EQ(dialog->windowTitle(), c.request.title);
        EXPECT_EQ(dialog->acceptMode(), c.accept);
        EXPECT_EQ(dialog->fileMode(), c.fileMode);
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(c.folder).canonicalPath());
        // Qt folds the double space of "Tous les  modèles" into one.
        EXPECT_EQ(dialog->nameFilters(), QStringList{c.request.filter.simplified()});
        EXPECT_EQ(dialog->defaultSuffix(), c.suffix);
        EXPECT_EQ(dialog->testOption(QFileDialog::DontConfirmOverwrite),
                  !c.request.confirmOverwrite);
    }
}

TEST(OutputViewFileChooser, ReturnsTheChosenFileOrNothingOnCancel) {
    QTemporaryDir data;
    QtFileChooser chooser;
    chooser.setUseNativeDialog(false);
    const QString wanted = QDir(data.path()).filePath(QStringLiteral("relevé.pdf"));
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "chosen" : "cancelled");
        const QMetaObject::Connection answer =
            QObject::connect(&chooser, &QtFileChooser::dialogShown, [&](QFileDialog* dialog) {
                dialog->selectFile(wanted);
                // accept() is protected in QFileDialog, public in QDialog.
                QDialog* asked = dialog;
                accept ? asked->accept() : asked->reject();
            });
        EXPECT_EQ(chooser.choose(qm::output::pdfFileRequest(data.path())),
                  accept ? wanted : QString());
        QObject::disconnect(answer);
    }
}

}  // namespace
