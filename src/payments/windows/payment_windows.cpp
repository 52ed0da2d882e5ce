#include "payments/windows/payment_windows.h"

#include <QHBoxLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "activity/activity_context.h"
#include "members/windows/reference_window.h"
#include "output/document_render.h"
#include "payments/payment_modes_form.h"
#include "payments/windows/batch_sheet_window.h"
#include "ui/widgets/panel_view/panel_view.h"

namespace qm::payments {

void registerPaymentWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add) {
    add(PaymentModesForm::kNavigatorId,
        [](const activity::ActivityWindowEnvironment& env, QWidget* parent) {
            auto form = std::make_unique<PaymentModesForm>(*env.conn, env.services);
            form->setSaveQuestionSeconds(
                activity::ActivitySettings::load(*env.conn).saveQuestionSeconds);
            auto* window =
                new members::ReferenceWindow(std::move(form), env.services, env.session, parent);
            QObject::connect(window, &members::ReferenceWindow::quitContinues, window,
                             [quit = env.quitContinues] {
                                 if (quit)
                                     quit();
                             });
            return activity::ActivityHostedWindow{window, &window->sheet(), nullptr,
                                                  [window] { return window->form().inEdit(); }};
        });
    registerBatchWindows(add);
}

QStringList SystemLetterPrinter::printerNames() const {
    return QPrinterInfo::availablePrinterNames();
}

bool SystemLetterPrinter::print(const output::Document& document, const QString& printer,
                                QString* error) {
    QPrinter device(QPrinterInfo::printerInfo(printer), QPrinter::HighResolution);
    device.setDocName(document.name);
    output::DocumentLayout layout(document);
    return output::printDocument(layout, device, error);
}

ChequeLetterWindow::ChequeLetterWindow(ChequeLetterDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
    setObjectName(QString::fromUtf8("frmLettresChèque"));
    setWindowTitle(QString::fromUtf8("Lettres Chèque"));
    view_ = new ui::PanelView(&dialog_.panel(), ui::PanelView::ViewStyle::Record);
    auto* edit = new QPushButton(QStringLiteral("Editer"));
    auto* cancel = new QPushButton(QStringLiteral("Abandon"));
    edit->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(edit);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    connect(edit, &QPushButton::clicked, this, [this] {
        if (view_->commitEdit() && dialog_.confirm())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 260);
}

}  // namespace qm::payments
