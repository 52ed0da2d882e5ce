#include "ui/widgets/output_view/qt_file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QTimer>

namespace qm::ui {

QtFileChooser::QtFileChooser(QWidget* owner, QObject* parent) : QObject(parent), owner_(owner) {}

std::unique_ptr<QFileDialog> QtFileChooser::makeDialog(const output::FileDialogRequest& request,
                                                       QWidget* owner, bool native) {
    auto dialog = std::make_unique<QFileDialog>(owner, request.title);
    dialog->setOption(QFileDialog::DontUseNativeDialog, !native);
    const bool save = request.mode == output::FileDialogRequest::Mode::Save;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save || !request.mustExist ? QFileDialog::AnyFile
                                                   : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.folder.isEmpty() && QDir(request.folder).exists())
        dialog->setDirectory(request.folder);
    if (!request.filter.isEmpty())
        dialog->setNameFilter(request.filter);
    QString suffix = request.defaultSuffix;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog->setDefaultSuffix(suffix);
    return dialog;
}

QString QtFileChooser::choose(const output::FileDialogRequest& request) {
    std::unique_ptr<QFileDialog> dialog = makeDialog(request, owner_, native_);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Told once the event loop of exec() runs, so that a listener can answer the dialog.
    QFileDialog* shown = dialog.get();
    QTimer::singleShot(0, shown, [this, shown] { emit dialogShown(shown); });
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

}  // namespace qm::ui
