#include "accounting/windows/statement_window.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounting/files/accounting_context.h"
#include "accounting/reports/statement_documents.h"
#include "output/file_dialogs.h"
#include "ui/model/panel/item_types.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::accounting {

using reports::AccountKind;
using reports::TrialBalanceGridRow;

// The trial balance grid, read from the rows as the view asks for them: no limit on its size.
class TrialBalanceModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setGrid(reports::TrialBalanceGrid grid, const QString& year, const QString& previous) {
        beginResetModel();
        grid_ = std::move(grid);
        year_ = year;
        previous_ = previous;
        endResetModel();
    }
    const reports::TrialBalanceGrid& grid() const { return grid_; }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(grid_.rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 7;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
            case 0:
                return QStringLiteral("Classe");
            case 1:
                return QStringLiteral("Compte");
            case 2:
                return QStringLiteral("Intitulé");
            case 3:
                return QStringLiteral("Débit");
            case 4:
                return QStringLiteral("Crédit");
            case 5:
                return QStringLiteral("Solde ") + year_;
            default:
                return previous_.isEmpty() ? QStringLiteral("n-1")
                                           : QStringLiteral("Exercice ") + previous_;
        }
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const TrialBalanceGridRow& r = grid_.rows[size_t(index.row())];
        if (role == Qt::TextAlignmentRole)
            return index.column() >= 3 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (role == Qt::FontRole && r.kind != TrialBalanceGridRow::Kind::Account) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::ForegroundRole && r.kind == TrialBalanceGridRow::Kind::Total)
            return QColor(255, 0, 0);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
            case 0:
                return r.classLabel;
            case 1:
                return r.account;
            case 2:
                return r.label;
            case 3:
                return reports::amountText(r.debit);
            case 4:
                return reports::amountText(r.credit);
            case 5:
                return r.balanceText;
            default:
                return r.previousText;
        }
    }

private:
    reports::TrialBalanceGrid grid_;
    QString year_, previous_;
};

namespace {

ReportWindowDef definition(StatementWindow::Kind kind) {
    switch (kind) {
        case StatementWindow::Kind::TrialBalance:
            return {QStringLiteral("frmComptaEditBalances"),
                    QStringLiteral("Edition des Balances comptables"),
                    StatementWindow::kTrialBalanceId,
                    QStringLiteral("Edition de la Balance"),
                    7400,
                    true,
                    true};
        case StatementWindow::Kind::BalanceSheet:
            return {QStringLiteral("frmComptaEditBilan"),
                    QStringLiteral("Edition du Bilan"),
                    StatementWindow::kBalanceSheetId,
                    QStringLiteral("Edition du Bilan"),
                    7400,
                    false,
                    true};
        default:
            return {QStringLiteral("frmComptaEditCompteRésultat"),
                    QStringLiteral("Edition du Compte de Résultat"),
                    StatementWindow::kIncomeStatementId,
                    QStringLiteral("Edition du Compte de résultat"),
                    7400,
                    false,
                    false};
    }
}

// An on-screen tax form: label, box codes, then the amounts in whole euros.
QTableWidget* formTable(const QString& name, const QStringList& headings) {
    auto* t = new QTableWidget(0, int(headings.size()));
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headings);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return t;
}

void fillForm(QTableWidget* t, const reports::StatementGrid& g, const std::vector<int>& columns) {
    t->setRowCount(int(g.lines.size()));
    QFont bold = t->font();
    bold.setBold(true);
    const QColor yellow(255, 255, 192);
    for (int r = 0; r < int(g.lines.size()); ++r) {
        const reports::StatementLine& l = g.lines[size_t(r)];
        auto* label = new QTableWidgetItem(l.label);
        auto* codes = new QTableWidgetItem(l.codes);
        codes->setTextAlignment(Qt::AlignCenter);
        const bool strong = l.style != reports::StatementLine::Style::Plain;
        if (strong)
            label->setFont(bold);
        t->setItem(r, 0, label);
        t->setItem(r, 1, codes);
        for (int c = 0; c < int(columns.size()); ++c) {
            auto* cell = new QTableWidgetItem(reports::wholeAmountText(l.at(columns[size_t(c)])) +
                                              QLatin1Char(' '));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (l.style == reports::StatementLine::Style::Total)
                cell->setBackground(yellow);
            t->setItem(r, 2 + c, cell);
        }
    }
    t->resizeColumnsToContents();
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

}  // namespace

StatementWindow::StatementWindow(Kind kind, AccountingContext& context, core::Services services,
                                 activity::WindowSession session, QWidget* parent)
    : ReportFrameWindow(definition(kind), context, services, session, parent), kind_(kind) {
    if (kind_ == Kind::TrialBalance) {
        model_ = new TrialBalanceModel(this);
        grid_ = new QTableView;
        grid_->setObjectName(QStringLiteral("fa2"));
        grid_->setModel(model_);
        grid_->verticalHeader()->hide();
        grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        resultHost_->layout()->addWidget(grid_);
    } else if (kind_ == Kind::BalanceSheet) {
        forms_ = new QTabWidget;
        assets_ = formTable(QStringLiteral("vs0"),
                            {QStringLiteral("ACTIF"), QString(), QStringLiteral("Brut"),
                             QStringLiteral("Amort. prov."), QStringLiteral("Net")});
        liabilities_ = formTable(QStringLiteral("vs1"), {QStringLiteral("PASSIF"), QString(),
                                                         QStringLiteral("Exercice N")});
        forms_->addTab(assets_, QStringLiteral("&Actif"));
        forms_->addTab(liabilities_, QStringLiteral("&Passif"));
        totals_ = new QLabel;
        totals_->setObjectName(QStringLiteral("SmartUI3"));
        QFont bold = totals_->font();
        bold.setBold(true);
        totals_->setFont(bold);
        resultHost_->layout()->addWidget(forms_);
        resultHost_->layout()->addWidget(totals_);
    }
    buildOptions();
}

StatementWindow::~StatementWindow() = default;

void StatementWindow::addLeadingOptions() {
    if (kind_ != Kind::TrialBalance)
        return;
    addOptionGroup(options(), QStringLiteral("Type de balance"));
    options()
        .add(ui::ItemType::OptionButton, QStringLiteral("type1"), QStringLiteral("Générale"))
        ->setChecked(true);
    options().add(ui::ItemType::OptionButton, QStringLiteral("type2"),
                  QStringLiteral("Fournisseurs"));
    options().add(ui::ItemType::OptionButton, QStringLiteral("type3"), QStringLiteral("Clients"));
}

void StatementWindow::addTrailingOptions() {
    if (kind_ != Kind::TrialBalance)
        return;
    const QString previous = context_.folder().previousYear;
    ui::PanelItem* n1 = options().add(ui::ItemType::CheckBox, QStringLiteral("n-1"),
                                      QStringLiteral("avec colonne Exercice ") + previous);
    n1->setBold(true);
    n1->setVisible(!previous.isEmpty());
}

AccountKind StatementWindow::balanceKind() {
    if (options().isChecked(QStringLiteral("type1")))
        return AccountKind::General;
    if (options().isChecked(QStringLiteral("type2")))
        return AccountKind::Suppliers;
    return AccountKind::Customers;
}

bool StatementWindow::withPrevious() {
    return !context_.folder().previousYear.isEmpty() && options().isChecked(QStringLiteral("n-1"));
}

std::vector<reports::TrialBalanceLine> StatementWindow::readTrialBalance() {
    const reports::NormalisedOptions n = readPeriodAndTypes();
    reports::TrialBalanceRequest r;
    r.kind = balanceKind();
    r.from = n.from;
    r.to = n.to;
    r.draft = n.draft;
    r.validated = n.validated;
    r.withPrevious = withPrevious();
    return reports::buildTrialBalance(context_.connection(), context_.folder(), r);
}

bool StatementWindow::execute() {
    const AccountingFolder& folder = context_.folder();
    if (kind_ == Kind::TrialBalance) {
        const auto lines = readTrialBalance();
        if (lines.empty())
            return false;
        shownKind_ = balanceKind();
        model_->setGrid(reports::trialBalanceGrid(lines, shownKind_, withPrevious()), folder.year,
                        withPrevious() ? folder.previousYear : QString());
        grid_->setColumnHidden(6, !withPrevious());
        grid_->resizeColumnsToContents();
        grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        preview()->clearDocument();
        showPage(1);
        return true;
    }
    const reports::NormalisedOptions n = readPeriodAndTypes();
    const reports::StatementRequest r{n.from, n.to, n.draft, n.validated};
    const reports::ReportFrameInfo frame = frameInfo(QString(), QString(), false);
    if (kind_ == Kind::BalanceSheet) {
        const reports::BalanceSheet sheet =
            reports::buildBalanceSheet(context_.connection(), folder, r);
        if (sheet.empty)
            return false;
        showForms(sheet);
        showDocument(reports::printBalanceSheet(sheet, folder.year, frame));
        showPage(1);
        return true;
    }
    const reports::IncomeStatement s =
        reports::buildIncomeStatement(context_.connection(), folder, r);
    if (s.empty)
        return false;
    showDocument(reports::printIncomeStatement(s, folder.year, frame));
    showPage(previewPage());
    return true;
}

void StatementWindow::showForms(const reports::BalanceSheet& sheet) {
    fillForm(assets_, sheet.assets, {2, 3, 4});
    fillForm(liabilities_, sheet.liabilities, {2});
    const QString gap = reports::wholeAmountText(sheet.totalAssets - sheet.totalLiabilities);
    totals_->setText(QStringLiteral(" Actif : %1   Passif : %2   Solde : %3 ")
                         .arg(reports::wholeAmountText(sheet.totalAssets),
                              reports::wholeAmountText(sheet.totalLiabilities),
                              gap.isEmpty() ? QStringLiteral("0") : gap));
}

void StatementWindow::showPreviewFromResult() {
    if (kind_ == Kind::TrialBalance) {
        const reports::TrialBalanceGrid& grid = model_->grid();
        const output::ReportDocument doc = reports::printTrialBalance(
            grid, shownKind_, context_.code(),
            grid.withPrevious ? context_.folder().previousYear : QString(),
            frameInfo(QString(), QString(), false));
        if (!doc.document)
            return;
        showDocument(doc.document);
    }
    if (preview()->documentLayout())
        showPage(previewPage());
}

void StatementWindow::clearResult() {
    if (kind_ == Kind::BalanceSheet)
        preview()->clearDocument();
}

bool StatementWindow::exportExcel() {
    if (kind_ != Kind::TrialBalance)
        return true;
    const auto lines = readTrialBalance();
    if (lines.empty())
        return false;
    const QString path =
        fileChooser().choose(output::excelFileRequest(context_.connection().target().folder));
    if (path.isEmpty())
        return true;
    QString error;
    if (reports::exportTrialBalanceToExcel(lines, withPrevious(), path, &error) < 0)
        say(QStringLiteral("Attention ! Le fichier Excel ne peut pas être créé.\n") + path +
            QLatin1Char('\n') + error);
    return true;
}

}  // namespace qm::accounting
