#include "accounting/windows/statement_analytic_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounting/files/accounting_context.h"
#include "core/french_format.h"
#include "output/file_dialogs.h"
#include "ui/model/panel/item_types.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::accounting {

using reports::AnalyticBudgetRow;
using reports::AnalyticScope;

namespace {

ReportWindowDef definition() {
    return {QStringLiteral("frmComptaEditAnalytique"),
            QStringLiteral("Edition de la Comptabilité analytique (Budget)"),
            AnalyticBudgetWindow::kId,
            QStringLiteral("Edition Analytique"),
            7400,
            false,
            true};
}

QString amount(const std::optional<core::Money>& m) {
    return m ? m->toString(core::Money::Format::Standard) : QString();
}

}  // namespace

AnalyticBudgetWindow::AnalyticBudgetWindow(AccountingContext& context, core::Services services,
                                           activity::WindowSession session, QWidget* parent)
    : ReportFrameWindow(definition(), context, services, session, parent) {
    auto* bar = new QHBoxLayout;
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("title"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    bar->addWidget(title_, 1);
    bar->addWidget(new QLabel(QStringLiteral("Colonne :")));
    byAccount_ = new QRadioButton(QStringLiteral("Compte "));
    byAccount_->setObjectName(QStringLiteral("Compte"));
    byAccount_->setChecked(true);
    byLabel_ = new QRadioButton(QStringLiteral("Intitulé"));
    bar->addWidget(byAccount_);
    bar->addWidget(byLabel_);
    bar->addSpacing(20);
    gridExcel_ = new QToolButton;
    gridExcel_->setObjectName(QStringLiteral("ID_Excel"));
    gridExcel_->setText(QStringLiteral(" Exportation Excel"));
    bar->addWidget(gridExcel_);
    // Another account column: the grid is built again with the options as they stand.
    connect(byAccount_, &QRadioButton::toggled, this, [this](bool) {
        if (page() == 1 && !isRunning())
            onMenuAction(QStringLiteral("ID_Exécuter"));
    });
    connect(gridExcel_, &QToolButton::clicked, this, [this] {
        if (!isRunning())
            exportExcel();
    });
    grid_ = new QTableWidget(0, 9);
    grid_->setObjectName(QStringLiteral("fa2"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    auto* l = static_cast<QVBoxLayout*>(resultHost_->layout());
    l->addLayout(bar);
    l->addWidget(grid_, 1);
    buildOptions();
}

void AnalyticBudgetWindow::addLeadingOptions() {
    addOptionGroup(options(), QStringLiteral("Type d'analyse"));
    options().add(ui::ItemType::OptionButton, QStringLiteral("type1"),
                  QStringLiteral("Balance générale"));
    options()
        .add(ui::ItemType::OptionButton, QStringLiteral("type2"),
             QStringLiteral("Compte de Résultat"))
        ->setChecked(true);
    options().add(ui::ItemType::OptionButton, QStringLiteral("type3"), QStringLiteral("Bilan"));
}

AnalyticScope AnalyticBudgetWindow::scope() {
    if (options().isChecked(QStringLiteral("type1")))
        return AnalyticScope::AllAccounts;
    if (options().isChecked(QStringLiteral("type2")))
        return AnalyticScope::IncomeStatement;
    if (options().isChecked(QStringLiteral("type3")))
        return AnalyticScope::BalanceSheet;
    return AnalyticScope::None;
}

bool AnalyticBudgetWindow::execute() {
    const reports::NormalisedOptions n = readPeriodAndTypes();
    reports::AnalyticBudgetRequest r;
    r.scope = scope();
    r.from = n.from;
    r.to = n.to;
    r.draft = n.draft;
    r.validated = n.validated;
    r.byLabel = byLabel_->isChecked();
    title_->setText(reports::analyticScopeTitle(r.scope));
    rows_ = reports::buildAnalyticBudget(context_.connection(), context_.folder(), r,
                                         context_.analyticPlanFile());
    shownScope_ = r.scope;
    fillGrid();
    showPage(1);
    return !rows_.empty();
}

void AnalyticBudgetWindow::fillGrid() {
    grid_->clear();
    grid_->clearSpans();
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Structure"), QStringLiteral("Code"),
         byLabel_->isChecked() ? QStringLiteral("Intitulé") : QStringLiteral("Compte"),
         QStringLiteral("Dépenses"), QStringLiteral("Recettes"), QStringLiteral("Coût CE"),
         QStringLiteral("Budget"), QStringLiteral("Ecart"), QStringLiteral("% Consommé")});
    grid_->setRowCount(int(rows_.size()));
    QFont bold = grid_->font();
    bold.setBold(true);
    int runStart = 0;
    for (int i = 0; i < int(rows_.size()); ++i) {
        const AnalyticBudgetRow& r = rows_[size_t(i)];
        const QStringList cells{QString(r.level * 3, QLatin1Char(' ')) + r.structure,
                                r.code,
                                r.account,
                                amount(r.expenses),
                                amount(r.receipts),
                                amount(r.cost),
                                amount(r.budget),
                                amount(r.gap),
                                r.consumed ? core::formatPercent(*r.consumed) : QString()};
        for (int c = 0; c < 9; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c >= 3 ? Qt::AlignRight | Qt::AlignVCenter
                                          : Qt::AlignLeft | Qt::AlignVCenter);
            if (c <= 1)
                item->setFont(bold);
            if (r.root)
                item->setForeground(QColor(0, 0, 255));
            grid_->setItem(i, c, item);
        }
        // The account lines of a code share the cell of its element.
        if (i > 0 && !r.node && rows_[size_t(i - 1)].structure == r.structure)
            grid_->setSpan(runStart, 0, i - runStart + 1, 1);
        else
            runStart = i;
    }
    grid_->resizeColumnsToContents();
    if (rows_.size() >= 2)
        grid_->setCurrentCell(0, 0);
}

bool AnalyticBudgetWindow::exportExcel() {
    if (rows_.empty())
        return false;
    const QString path =
        fileChooser().choose(output::excelFileRequest(context_.connection().target().folder));
    if (path.isEmpty())
        return true;
    QString error;
    if (reports::exportAnalyticBudget(rows_, byLabel_->isChecked(), path, &error) < 0)
        say(QStringLiteral("Attention ! Le fichier Excel ne peut pas être créé.\n") + path +
            QLatin1Char('\n') + error);
    return true;
}

void AnalyticBudgetWindow::showPreviewFromResult() {
    const output::ReportDocument doc =
        reports::printAnalyticBudget(rows_, shownScope_, byLabel_->isChecked(), context_.code(),
                                     frameInfo(QString(), QString(), false));
    if (!doc.document)
        return;
    showDocument(doc.document);
    showPage(previewPage());
}

}  // namespace qm::accounting
