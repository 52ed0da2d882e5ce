#include "accounting/reports/statement_documents.h"

#include <algorithm>

namespace qm::accounting::reports {

namespace {

const QColor kShading(255, 255, 192);
const QColor kRed(255, 0, 0);

QString yearLine(const QString& year) {
    return QStringLiteral("Exercice %1 en Euro").arg(year);
}

// The statement's page: the report frame (period, types, page numbers, identity) around it.
std::shared_ptr<output::Document> statementDocument(const QString& name, const QString& title,
                                                    const ReportFrameInfo& frame) {
    const output::ReportLayoutSpec spec = reportLayout(name, {}, frame);
    auto doc = std::make_shared<output::Document>();
    doc->name = name;
    doc->page = spec.page;
    doc->page.margins = QMarginsF(720, spec.page.margins.top(), 360, 720);
    doc->frame = spec.frame;
    doc->header = title;
    doc->headerFont = spec.headerFont;
    return doc;
}

output::Table plainTable(std::vector<output::TableColumn> columns, double printable) {
    output::Table t;
    t.columns = std::move(columns);
    t.font = output::FontStyle{QStringLiteral("DejaVu Sans"), 8};
    t.cellPadding = output::points(1.5);
    t.indentLeft = std::max(0.0, std::round((printable - t.width()) / 2));
    t.spaceAfter = output::points(6);
    return t;
}

// One grid of a statement as a table: section heading (written once for a run of lines that
// share it), label, then the grid's amount columns in whole euros.
output::Table statementTable(const StatementGrid& g, double headingWidth, double labelWidth,
                             double printable) {
    const int amounts = int(g.amountColumns.size());
    const double amountWidth =
        std::min(1600.0, (printable - headingWidth - labelWidth) / std::max(1, amounts));
    std::vector<output::TableColumn> columns{{headingWidth, Qt::AlignLeft},
                                             {labelWidth, Qt::AlignLeft}};
    for (int i = 0; i < amounts; ++i) columns.push_back({amountWidth, Qt::AlignRight});
    output::Table t = plainTable(std::move(columns), printable);

    output::TableRow title;
    title.bold = true;
    title.background = kShading;
    title.cells.push_back(output::textCell(QString()));
    title.cells.push_back(output::textCell(g.title, 1 + amounts, Qt::AlignHCenter));
    t.headerRows.push_back(title);
    output::TableRow captions;
    captions.bold = true;
    captions.background = kShading;
    captions.cells.push_back(output::textCell(QString()));
    captions.cells.push_back(output::textCell(g.captions.at(1), 1, Qt::AlignHCenter));
    for (int c : g.amountColumns)
        captions.cells.push_back(output::textCell(g.captions.at(size_t(c)), 1, Qt::AlignHCenter));
    t.headerRows.push_back(captions);

    QString previousHeading;
    for (const StatementLine& l : g.lines) {
        output::TableRow r;
        const bool total = l.style == StatementLine::Style::Total;
        r.bold = total || l.style == StatementLine::Style::Bold;
        if (total)
            r.background = kShading;
        r.cells.push_back(output::textCell(l.heading == previousHeading ? QString() : l.heading));
        previousHeading = l.heading;
        output::TableCell label = output::textCell(l.label);
        if (l.style == StatementLine::Style::SubHeading)
            label.bold = true;
        r.cells.push_back(label);
        for (int c : g.amountColumns)
            r.cells.push_back(
                output::textCell(l.set[size_t(c)] ? wholeAmountText(l.at(c)) : QString()));
        t.rows.push_back(r);
    }
    return t;
}

QString checkText(Money amount) {
    return amount.toString(Money::Format::Standard);
}

// Under a statement: the accounts it leaves out with their balances, then its checks.
void addUnplacedAndChecks(output::Document& doc, const std::vector<UnplacedAccount>& unplaced,
                          const std::vector<StatementCheck>& checks, const QString& year,
                          const QString& previousYear, double printable) {
    output::Paragraph heading;
    heading.font = output::FontStyle{QStringLiteral("DejaVu Sans"), 9, true};
    heading.spaceBefore = output::points(8);
    heading.spaceAfter = output::points(4);
    heading.text = unplacedAccountsHeading();
    doc.add(heading);
    if (unplaced.empty()) {
        output::Paragraph none;
        none.font = output::FontStyle{QStringLiteral("DejaVu Sans"), 8};
        none.text = QStringLiteral("Aucun : chaque compte est repris dans l'état.");
        none.spaceAfter = output::points(6);
        doc.add(none);
    } else {
        output::Table t = plainTable(
            {{1800, Qt::AlignLeft}, {1800, Qt::AlignHCenter}, {2200, Qt::AlignRight}}, printable);
        output::TableRow captions;
        captions.bold = true;
        captions.background = kShading;
        for (const QString& c :
             {QStringLiteral("Compte"), QStringLiteral("Exercice"), QStringLiteral("Solde")})
            captions.cells.push_back(output::textCell(c, 1, Qt::AlignHCenter));
        t.headerRows.push_back(captions);
        for (const UnplacedAccount& u : unplaced) {
            output::TableRow r;
            r.cells = {output::textCell(u.account),
                       output::textCell(u.previousYear ? previousYear : year),
                       output::textCell(balanceText(u.balance))};
            t.rows.push_back(r);
        }
        doc.add(std::move(t));
    }
    heading.text = QStringLiteral("Contrôles");
    doc.add(heading);
    output::Table t = plainTable({{5200, Qt::AlignLeft},
                                  {1700, Qt::AlignRight},
                                  {1700, Qt::AlignRight},
                                  {1800, Qt::AlignLeft}},
                                 printable);
    for (const StatementCheck& c : checks) {
        output::TableRow r;
        output::TableCell state = output::textCell(
            c.ok() ? QStringLiteral("Vérifié")
                   : QStringLiteral("Écart : %1").arg(checkText(c.left - c.right)));
        if (!c.ok()) {
            state.color = kRed;
            state.bold = true;
        }
        r.cells = {output::textCell(c.label), output::textCell(checkText(c.left)),
                   output::textCell(checkText(c.right)), state};
        t.rows.push_back(r);
    }
    doc.add(std::move(t));
}

}  // namespace

QString unplacedAccountsHeading() {
    return QStringLiteral("Comptes non repris dans l'état");
}

QString trialBalanceTitle(AccountKind kind) {
    switch (kind) {
        case AccountKind::Suppliers:
            return QStringLiteral("Balance Fournisseurs");
        case AccountKind::Customers:
            return QStringLiteral("Balance Clients");
        default:
            return QStringLiteral("Balance Générale");
    }
}

output::ReportDocument printTrialBalance(const TrialBalanceGrid& grid, AccountKind kind,
                                         const QString& year, const QString& previousYear,
                                         const ReportFrameInfo& frame) {
    if (grid.rows.empty())
        return {};
    const bool previous = grid.withPrevious;
    std::vector<output::TableColumn> columns{{1300, Qt::AlignLeft},
                                             {3400, Qt::AlignLeft},
                                             {1500, Qt::AlignRight},
                                             {1500, Qt::AlignRight},
                                             {1700, Qt::AlignRight}};
    if (previous)
        columns.push_back({1700, Qt::AlignRight});
    output::ReportLayoutSpec spec =
        reportLayout(QStringLiteral("Edition des Balances comptables"), columns, frame);
    QStringList captions{QStringLiteral("Compte"), QStringLiteral("Intitulé"),
                         QStringLiteral("Débit"), QStringLiteral("Crédit"),
                         QStringLiteral("Solde ") + year};
    if (previous)
        captions << QStringLiteral("Exercice ") + previousYear;
    spec.pageHeaderRows = {columnHeadingRow(captions, kShading)};
    output::ReportBuilder b(spec);
    b.setTitle(trialBalanceTitle(kind) + QLatin1Char('\n') + yearLine(year) + QLatin1Char('\n'));
    for (const TrialBalanceGridRow& row : grid.rows) {
        QStringList amounts{amountText(row.debit), amountText(row.credit), row.balanceText};
        if (previous)
            amounts << row.previousText;
        switch (row.kind) {
            case TrialBalanceGridRow::Kind::Class: {
                output::TableRow r = totalRow(row.classLabel, 2, amounts, true);
                r.cells.front().alignment = Qt::AlignLeft;
                r.background = QColor(230, 230, 250);
                b.addRow(r);
                break;
            }
            case TrialBalanceGridRow::Kind::Account: {
                QStringList cells{row.account, row.label};
                cells << amounts;
                b.addRow(textRow(cells, {false, false, true, true, true, true}));
                break;
            }
            case TrialBalanceGridRow::Kind::Total:
                b.addRow(totalRow(row.label, 2, amounts, true, kRed));
                break;
        }
    }
    return b.finish(false, {});
}

std::shared_ptr<output::Document> printBalanceSheet(const BalanceSheet& sheet, const QString& year,
                                                    const ReportFrameInfo& frame) {
    auto doc = statementDocument(QStringLiteral("Edition du Bilan"),
                                 QStringLiteral("Bilan\n") + yearLine(year), frame);
    const double printable = doc->printableWidth();
    doc->add(statementTable(sheet.assets, 1800, 3400, printable));
    doc->add(output::PageBreak{});
    doc->add(statementTable(sheet.liabilities, 2200, 4500, printable));
    addUnplacedAndChecks(*doc, sheet.unplaced, sheet.checks, year, sheet.previousYear, printable);
    return doc;
}

std::shared_ptr<output::Document> printIncomeStatement(const IncomeStatement& statement,
                                                       const QString& year,
                                                       const ReportFrameInfo& frame) {
    auto doc = statementDocument(QStringLiteral("Edition du Compte de Résultat"),
                                 QStringLiteral("Compte de Résultat\n") + yearLine(year), frame);
    const double printable = doc->printableWidth();
    doc->add(statementTable(statement.operating, 2000, 3500, printable));
    doc->add(output::PageBreak{});
    doc->add(statementTable(statement.exceptional, 2200, 4500, printable));
    addUnplacedAndChecks(*doc, statement.unplaced, statement.checks, year, statement.previousYear,
                         printable);
    return doc;
}

}  // namespace qm::accounting::reports
