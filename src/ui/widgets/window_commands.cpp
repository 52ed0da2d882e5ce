#include "ui/widgets/window_commands.h"

#include <QDesktopServices>
#include <QToolButton>
#include <QUrl>

#include "core/services/message_service.h"
#include "output/document_render.h"
#include "output/file_dialogs.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/output_view/qt_file_chooser.h"
#include "ui/widgets/panel_view/band_view.h"

namespace qm::ui {

QToolButton* makeCloseItem() {
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("ID_Unload"));
    close->setIcon(standardBandImage(QStringLiteral("Fermer")));
    close->setToolTip(QStringLiteral("Fermer (Ctrl+F4)"));
    close->setAutoRaise(true);
    return close;
}

void printPreview(PreviewView& preview, core::MessageService* messages, const QString& caption) {
    QString error;
    if (!preview.print(&error) && !error.isEmpty() && messages)
        messages->timedMsgBox(error, core::MsgKind::Ok, core::MsgAnswer::Ok, caption, 30);
}

void savePreviewAsPdf(PreviewView& preview, QWidget* parent, const QString& folder,
                      core::MessageService* messages, const QString& caption) {
    if (!preview.documentLayout())
        return;
    QtFileChooser chooser(parent);
    const QString path = chooser.choose(output::pdfFileRequest(folder));
    if (path.isEmpty())
        return;
    QString error;
    if (!output::writePdf(*preview.documentLayout(), path, &error)) {
        if (messages)
            messages->timedMsgBox(error, core::MsgKind::Ok, core::MsgAnswer::Ok, caption, 30);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace qm::ui
