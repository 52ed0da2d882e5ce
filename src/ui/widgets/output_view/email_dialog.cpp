#include "ui/widgets/output_view/email_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qm::ui {

namespace {

constexpr int kTwipsPerPixel = 15;  // at 96 dpi

}  // namespace

EmailDialog::EmailDialog(output::EmailForm& form, QWidget* parent)
    : QDialog(parent), form_(form), crlf_(form.text.contains(QLatin1String("\r\n"))) {
    setObjectName(QStringLiteral("frmEmail"));
    setWindowTitle(form.caption);
    setModal(true);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    // The editor keeps LF line ends only; CR LF is given back on validation.
    QString shown = form.text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text_->setPlainText(shown);
    text_->setMinimumHeight(form.textHeightTwips() / kTwipsPerPixel);
    text_->setMinimumWidth(480);

    auto makeBox = [this](const char* name, const char* caption, bool checked) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString::fromUtf8(name));
        box->setChecked(checked);
        return box;
    };
    drafts_ = makeBox("CheckBrouillons", output::EmailForm::kDraftsCaption, form.drafts);
    deliveryReceipt_ = makeBox("CheckAccuséRéception", output::EmailForm::kDeliveryReceiptCaption,
                               form.deliveryReceipt);
    readReceipt_ =
        makeBox("CheckAccuséLecture", output::EmailForm::kReadReceiptCaption, form.readReceipt);
    // Over SMTP the options mean nothing: hidden, they keep their state.
    for (QCheckBox* box : {drafts_, deliveryReceipt_, readReceipt_})
        box->setVisible(form.optionsVisible());

    validate_ = new QPushButton(QStringLiteral("Valider"), this);
    validate_->setObjectName(QStringLiteral("Command1_0"));
    validate_->setDefault(false);
    validate_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("Abandon"), this);
    cancel_->setObjectName(QStringLiteral("Command1_1"));
    cancel_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(validate_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(drafts_);
    layout->addWidget(deliveryReceipt_);
    layout->addWidget(readReceipt_);
    layout->addLayout(buttons);

    connect(validate_, &QPushButton::clicked, this, &EmailDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &EmailDialog::reject);
    text_->setFocus();
}

void EmailDialog::accept() {
    QString text = text_->toPlainText();
    if (crlf_)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    form_.text = text;
    form_.drafts = drafts_->isChecked();
    form_.deliveryReceipt = deliveryReceipt_->isChecked();
    form_.readReceipt = readReceipt_->isChecked();
    form_.validate();
    QDialog::accept();
}

void EmailDialog::reject() {
    form_.cancel();
    QDialog::reject();
}

QtEmailFormHost::QtEmailFormHost(QWidget* owner, QObject* parent)
    : QObject(parent), owner_(owner) {}

void QtEmailFormHost::showModal(output::EmailForm& form) {
    EmailDialog dialog(form, owner_);
    QTimer::singleShot(0, &dialog, [this, &dialog] { emit dialogShown(&dialog); });
    dialog.exec();
}

}  // namespace qm::ui
