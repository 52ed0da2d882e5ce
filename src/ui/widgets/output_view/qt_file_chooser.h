#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "output/file_dialogs.h"

class QFileDialog;
class QWidget;

namespace qm::ui {

// The output routines' file dialogs as QFileDialog, modal over the owner.
class QtFileChooser : public QObject, public output::FileChooser {
    Q_OBJECT

public:
    explicit QtFileChooser(QWidget* owner = nullptr, QObject* parent = nullptr);

    void setOwner(QWidget* owner) { owner_ = owner; }
    // The system's own dialog where the platform has one; Qt's otherwise (and in tests).
    void setUseNativeDialog(bool native) { native_ = native; }

    QString choose(const output::FileDialogRequest& request) override;

    // The dialog a request opens, set up but not shown.
    static std::unique_ptr<QFileDialog> makeDialog(const output::FileDialogRequest& request,
                                                   QWidget* owner, bool native);

signals:
    // The dialog is on screen (tests answer it from here).
    void dialogShown(QFileDialog* dialog);

private:
    QPointer<QWidget> owner_;
    bool native_ = true;
};

}  // namespace qm::ui
