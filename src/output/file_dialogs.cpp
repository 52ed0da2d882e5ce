#include "output/file_dialogs.h"

#include <QDir>

namespace qm::output {

FileDialogRequest pdfFileRequest(const QString& dataFolder) {
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::Save;
    r.title = QStringLiteral("Quilmera - Création d'un Fichier PDF");
    r.folder = dataFolder;
    r.filter = QStringLiteral("Fichiers Adobe Acrobat (*.pdf)");
    r.defaultSuffix = QStringLiteral("pdf");
    r.confirmOverwrite = true;
    return r;
}

FileDialogRequest templateFileRequest(const QString& dataFolder) {
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::Open;
    r.title = QStringLiteral("Sélectionner un Modèle Word");
    r.folder = QDir(dataFolder).filePath(QStringLiteral("Modèles"));
    r.filter = QStringLiteral("Tous les  modèles WORD (*.dotx *.docx *.odt *.ott *.dot)");
    r.defaultSuffix = QStringLiteral("dotx");
    r.confirmOverwrite = false;
    r.mustExist = true;
    return r;
}

FileDialogRequest excelFileRequest(const QString& dataFolder) {
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::Save;
    r.title = QStringLiteral("Quilmera - Exportation Microsoft Excel");
    r.folder = dataFolder;
    r.filter = QStringLiteral("Fichiers Microsoft Excel (*.xlsx)");
    r.defaultSuffix = QStringLiteral("xlsx");
    r.confirmOverwrite = true;
    return r;
}

}  // namespace qm::output
