#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include "output/email_statements.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace qm::ui {

// frmEmail: the window of an EmailForm. It shows the form's caption, text and options (the
// options only for the desktop mail client) and writes them back on "Valider".
class EmailDialog : public QDialog {
    Q_OBJECT

public:
    explicit EmailDialog(output::EmailForm& form, QWidget* parent = nullptr);

    QPlainTextEdit* textBox() const { return text_; }
    QCheckBox* draftsBox() const { return drafts_; }
    QCheckBox* deliveryReceiptBox() const { return deliveryReceipt_; }
    QCheckBox* readReceiptBox() const { return readReceipt_; }
    QPushButton* validateButton() const { return validate_; }
    QPushButton* cancelButton() const { return cancel_; }

    // "Valider": the text and ticks go to the form, which is validated.
    void accept() override;
    // "Abandon", Esc or the window's close box: the form is cancelled.
    void reject() override;

private:
    output::EmailForm& form_;
    bool crlf_;  // the text came with CR LF line ends and goes back with them
    QPlainTextEdit* text_;
    QCheckBox* drafts_;
    QCheckBox* deliveryReceipt_;
    QCheckBox* readReceipt_;
    QPushButton* validate_;
    QPushButton* cancel_;
};

// Shows the form in an EmailDialog, modal over the owner.
class QtEmailFormHost : public QObject, public output::EmailFormHost {
    Q_OBJECT

public:
    explicit QtEmailFormHost(QWidget* owner = nullptr, QObject* parent = nullptr);
    void setOwner(QWidget* owner) { owner_ = owner; }

    void showModal(output::EmailForm& form) override;

signals:
    // The dialog is on screen (tests answer it from here).
    void dialogShown(EmailDialog* dialog);

private:
    QPointer<QWidget> owner_;
};

}  // namespace qm::ui
