#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace qm::core {
class MessageService;
}

namespace qm::ui {

class PreviewView;

// The close item of a window's list bar: "ID_Unload", the "Fermer" image and its tooltip.
QToolButton* makeCloseItem();

// Prints the preview; a fault the printer reports is shown titled `caption` (30 seconds).
void printPreview(PreviewView& preview, core::MessageService* messages, const QString& caption);

// Saves the preview as a PDF file the user names (offered in `folder`) and opens it; a fault is
// shown titled `caption` (30 seconds). Nothing happens without a preview or without a name.
void savePreviewAsPdf(PreviewView& preview, QWidget* parent, const QString& folder,
                      core::MessageService* messages, const QString& caption);

}  // namespace qm::ui
