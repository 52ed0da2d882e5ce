#include "members/windows/requetes_options_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/services/message_service.h"

namespace qm::members {

RequetesOptionsDialog::RequetesOptionsDialog(queries::FreeConditionsModel& model,
                                             core::MessageService* messages, QWidget* parent)
    : QDialog(parent), model_(model), messages_(messages) {
    setObjectName(QString::fromUtf8("frmOptionsRequête"));
    setWindowTitle(QString::fromUtf8("Options de requête"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Champ :")), 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Elément de comparaison :")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Comparer avec :")), 0, 3);
    for (int n = 1; n <= queries::FreeConditionsModel::kRows; ++n) {
        RowWidgets& w = rows_[size_t(n - 1)];
        if (n > 1) {
            w.conjunction = new QComboBox;
            w.conjunction->addItems(model_.listEntries(QStringLiteral("conjonction")));
            grid->addWidget(w.conjunction, n, 0);
        }
        w.field = new QComboBox;
        w.field->addItems(model_.listEntries(QStringLiteral("champ")));
        w.field->setMinimumWidth(200);
        w.comparison = new QComboBox;
        w.comparison->addItems(model_.listEntries(QStringLiteral("comparaison")));
        w.value = new QLineEdit;
        w.value->setObjectName(QStringLiteral("comparer%1").arg(n));
        grid->addWidget(w.field, n, 1);
        grid->addWidget(w.comparison, n, 2);
        grid->addWidget(w.value, n, 3);
        connect(w.field, &QComboBox::activated, this, [this, n](int index) {
            if (syncing_)
                return;
            readRows();
            model_.applyFieldChoice(n, rows_[size_t(n - 1)].field->itemText(index));
            showRows();
        });
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    tabs->addTab(scroll, QStringLiteral("&Filtrer les enregistrements"));
    tabs->addTab(new QWidget, QStringLiteral("Trier les enregistrements"));

    auto* buttons = new QDialogButtonBox;
    QPushButton* clear =
        buttons->addButton(QStringLiteral("&Effacer tout"), QDialogButtonBox::ResetRole);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] {
        model_.clearAll();
        showRows();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    resize(760, 520);
    showRows();
}

void RequetesOptionsDialog::showRows() {
    ++syncing_;
    for (int n = 1; n <= queries::FreeConditionsModel::kRows; ++n) {
        const queries::FreeConditionsModel::Row& r = model_.row(n);
        RowWidgets& w = rows_[size_t(n - 1)];
        auto pick = [](QComboBox* box, const QString& text) {
            if (!box)
                return;
            box->setCurrentIndex(box->findText(text));
            box->setEnabled(true);
        };
        pick(w.conjunction, r.conjunction);
        pick(w.field, r.field);
        pick(w.comparison, r.comparison);
        w.value->setText(r.value);
        for (QWidget* widget :
             {static_cast<QWidget*>(w.conjunction), static_cast<QWidget*>(w.field),
              static_cast<QWidget*>(w.comparison), static_cast<QWidget*>(w.value)})
            if (widget)
                widget->setEnabled(r.enabled);
    }
    --syncing_;
}

void RequetesOptionsDialog::readRows() {
    for (int n = 1; n <= queries::FreeConditionsModel::kRows; ++n) {
        queries::FreeConditionsModel::Row& r = model_.row(n);
        const RowWidgets& w = rows_[size_t(n - 1)];
        if (w.conjunction)
            r.conjunction = w.conjunction->currentText();
        r.field = w.field->currentText();
        r.comparison = w.comparison->currentText();
        r.value = w.value->text();
    }
}

void RequetesOptionsDialog::accept() {
    readRows();
    const queries::FreeConditionsModel::Outcome out = model_.build();
    if (!out.accepted) {
        if (messages_)
            messages_->timedMsgBox(out.error, core::MsgKind::Ok, core::MsgAnswer::Ok, windowTitle(),
                                   30);
        if (out.errorRow > 0)
            rows_[size_t(out.errorRow - 1)].value->setFocus();
        return;
    }
    conditions_ = out.conditions;
    QDialog::accept();
}

}  // namespace qm::members
