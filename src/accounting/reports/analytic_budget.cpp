#include "accounting/reports/analytic_budget.h"

#include <QHash>
#include <QSet>

#include "accounting/files/analytic_plan_tree.h"
#include "core/french_format.h"
#include "data/dialect.h"
#include "output/xlsx_stream.h"

namespace qm::accounting::reports {

namespace {

struct ResultLine {
    QString account;
    Money debit, credit;
};

bool nonZero(const std::optional<Money>& m) {
    return m && *m != Money();
}

void setLine(AnalyticBudgetRow& row, const ResultLine& l) {
    row.account = l.account;
    row.expenses = l.debit != Money() ? std::optional<Money>(l.debit) : std::nullopt;
    row.receipts = l.credit != Money() ? std::optional<Money>(l.credit) : std::nullopt;
}

// The result lines of every code: one per code and account (or label).
QHash<QString, std::vector<ResultLine>> readResult(data::Connection& conn,
                                                   const AccountingFolder& folder,
                                                   const AnalyticBudgetRequest& r,
                                                   QStringList& order) {
    const data::Dialect& d = conn.dialect();
    Where w;
    w.add(QStringLiteral("e.ECRITURE_exercice = ?"), {folder.year});
    w.add(QStringLiteral("e.ECRITURE_analytique IS NOT NULL AND e.ECRITURE_analytique <> ''"));
    w.add(periodCondition(QStringLiteral("e.ECRITURE_date"), r.from, r.to));
    w.add(entryTypeCondition(QStringLiteral("e.ECRITURE_type"), r.draft, r.validated));
    if (r.scope == AnalyticScope::IncomeStatement)
        w.add(QStringLiteral("SUBSTR(c.COMPTE_id, 1, 1) IN (?, ?)"),
              {QStringLiteral("6"), QStringLiteral("7")});
    else if (r.scope == AnalyticScope::BalanceSheet)
        w.add(QStringLiteral("SUBSTR(c.COMPTE_id, 1, 1) NOT IN (?, ?)"),
              {QStringLiteral("6"), QStringLiteral("7")});
    const QString column =
        r.byLabel ? QStringLiteral("c.COMPTE_intitule") : QStringLiteral("c.COMPTE_id");
    const QString sql =
        QStringLiteral(
            "SELECT e.ECRITURE_analytique, %1, "
            "SUM(CASE WHEN e.ECRITURE_montant > 0 THEN e.ECRITURE_montant ELSE 0 END), "
            "SUM(CASE WHEN e.ECRITURE_montant < 0 THEN -e.ECRITURE_montant ELSE 0 END) "
            "FROM %2 c JOIN %3 e ON c.COMPTE_id = e.ECRITURE_compte AND "
            "c.COMPTE_exercice = e.ECRITURE_exercice WHERE %4 "
            "GROUP BY e.ECRITURE_analytique, %1 ORDER BY e.ECRITURE_analytique, %1")
            .arg(column, d.tableRef(QStringLiteral("COMPTES"), data::Db::Compta),
                 d.tableRef(QStringLiteral("ECRITURES"), data::Db::Compta), w.sql());
    QHash<QString, std::vector<ResultLine>> out;
    data::Query q = conn.query(sql, w.binds());
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (!out.contains(code))
            order << code;
        out[code].push_back({q.value(1).toString(), q.money(2), q.money(3)});
    }
    return out;
}

class GridBuilder {
public:
    GridBuilder(const QHash<QString, std::vector<ResultLine>>& result) : result_(result) {}

    void element(const QString& name, int level) {
        AnalyticBudgetRow row;
        row.structure = name;
        row.level = level;
        rows.push_back(row);
        lastName_ = name;
    }
    void code(const QString& code, int level) {
        if (rows.empty())
            return;
        met.insert(code);
        codeRow_ = int(rows.size()) - 1;
        AnalyticBudgetRow& row = rows.back();
        row.code = code;
        row.account.clear();
        row.expenses = row.receipts = row.budget = std::nullopt;
        const auto it = result_.find(code);
        if (it == result_.end() || it->empty())
            return;
        if (it->size() == 1) {
            setLine(row, it->front());
            return;
        }
        for (const ResultLine& l : *it) {
            AnalyticBudgetRow line;
            line.structure = lastName_;
            line.code = code;
            line.level = level + 1;
            line.node = false;
            setLine(line, l);
            rows.push_back(line);
        }
    }
    void budget(const QString& text) {
        if (codeRow_ < 0)
            return;
        const std::optional<Money> m = Money::tryParse(text.trimmed());
        rows[size_t(codeRow_)].budget = m;
    }

    std::vector<AnalyticBudgetRow> rows;
    QSet<QString> met;

private:
    const QHash<QString, std::vector<ResultLine>>& result_;
    QString lastName_;
    int codeRow_ = -1;
};

void rollUp(std::vector<AnalyticBudgetRow>& rows) {
    for (int r = int(rows.size()) - 1; r >= 1; --r) {
        int parent = r - 1;
        while (parent >= 0 && rows[size_t(parent)].level >= rows[size_t(r)].level) --parent;
        if (parent < 0)
            continue;
        AnalyticBudgetRow& p = rows[size_t(parent)];
        const AnalyticBudgetRow& c = rows[size_t(r)];
        if (nonZero(c.expenses))
            p.expenses = p.expenses.value_or(Money()) + *c.expenses;
        if (nonZero(c.receipts))
            p.receipts = p.receipts.value_or(Money()) + *c.receipts;
    }
}

void figures(AnalyticBudgetRow& row) {
    row.cost = row.gap = std::nullopt;
    row.consumed = std::nullopt;
    if (nonZero(row.expenses) || nonZero(row.receipts))
        row.cost = row.expenses.value_or(Money()) - row.receipts.value_or(Money());
    if (!nonZero(row.budget)) {
        row.budget = std::nullopt;
        return;
    }
    row.gap = *row.budget - row.cost.value_or(Money());
    row.consumed = row.cost.value_or(Money()).toDouble() / row.budget->toDouble();
}

QStringList headings(bool byLabel) {
    return {QStringLiteral("Structure"),
            QStringLiteral("Code"),
            byLabel ? QStringLiteral("Intitulé") : QStringLiteral("Compte"),
            QStringLiteral("Dépenses"),
            QStringLiteral("Recettes"),
            QStringLiteral("Coût CE"),
            QStringLiteral("Budget"),
            QStringLiteral("Ecart"),
            QStringLiteral("% Consommé")};
}

QString amount(const std::optional<Money>& m) {
    return m ? m->toString(Money::Format::Standard) : QString();
}

}  // namespace

QString analyticScopeCaption(AnalyticScope scope) {
    switch (scope) {
        case AnalyticScope::AllAccounts:
            return QStringLiteral("Balance générale");
        case AnalyticScope::IncomeStatement:
            return QStringLiteral("Compte de Résultat");
        case AnalyticScope::BalanceSheet:
            return QStringLiteral("Bilan");
        case AnalyticScope::None:
            break;
    }
    return {};
}

QString analyticScopeTitle(AnalyticScope scope) {
    switch (scope) {
        case AnalyticScope::AllAccounts:
            return QStringLiteral(" Edition Analytique de la Balance générale");
        case AnalyticScope::IncomeStatement:
            return QStringLiteral(" Edition Analytique du Compte de Résultat");
        case AnalyticScope::BalanceSheet:
            return QStringLiteral(" Edition Analytique du Bilan");
        case AnalyticScope::None:
            break;
    }
    return {};
}

QString unknownCodesCaption() {
    return QStringLiteral("Codes absents du plan analytique");
}

std::vector<AnalyticBudgetRow> buildAnalyticBudget(data::Connection& conn,
                                                   const AccountingFolder& folder,
                                                   const AnalyticBudgetRequest& request,
                                                   const QString& planPath) {
    QStringList order;
    const auto result = readResult(conn, folder, request, order);
    if (result.isEmpty())
        return {};
    GridBuilder g(result);
    // A non-leaf "Budget" element, and everything below it, adds nothing.
    int skipBelow = -1;
    for (const PlanRow& p : analyticPlanRows(planPath)) {
        if (skipBelow >= 0 && p.level > skipBelow)
            continue;
        skipBelow = -1;
        if (!p.leaf) {
            if (p.name.isEmpty() || p.name == QStringLiteral("Budget") ||
                p.name.startsWith(QLatin1Char('#'))) {
                skipBelow = p.level;
                continue;
            }
            g.element(p.name, p.level);
        } else if (p.name == QStringLiteral("Code")) {
            g.code(p.value.trimmed(), p.level);
        } else if (p.name == QStringLiteral("Budget")) {
            g.budget(p.value);
        }
    }
    // The codes of the entries that the plan lacks, with their amounts, under the root.
    QStringList unknown;
    for (const QString& code : order)
        if (!g.met.contains(code))
            unknown << code;
    if (!unknown.isEmpty()) {
        const int level = g.rows.empty() ? 0 : 1;
        g.element(unknownCodesCaption(), level);
        for (const QString& code : unknown) {
            g.element(code, level + 1);
            g.code(code, level + 2);
        }
    }
    std::vector<AnalyticBudgetRow>& rows = g.rows;
    if (rows.size() >= 2)
        rollUp(rows);
    Money budgets;
    for (AnalyticBudgetRow& row : rows) {
        figures(row);
        if (row.budget)
            budgets += *row.budget;
    }
    if (rows.size() >= 2) {
        AnalyticBudgetRow& first = rows.front();
        first.root = true;
        first.budget = budgets != Money() ? std::optional<Money>(budgets) : std::nullopt;
        figures(first);
    }
    return rows;
}

qint64 exportAnalyticBudget(const std::vector<AnalyticBudgetRow>& rows, bool byLabel,
                            const QString& path, QString* error) {
    output::StreamedWorkbook book(path, QStringLiteral("Analytique"));
    QVariantList head;
    for (const QString& h : headings(byLabel)) head << h;
    book.addRow(head);
    auto money = [](const std::optional<Money>& m) {
        return m ? QVariant::fromValue(*m) : QVariant();
    };
    for (const AnalyticBudgetRow& r : rows)
        book.addRow({r.structure, r.code, r.account, money(r.expenses), money(r.receipts),
                     money(r.cost), money(r.budget), money(r.gap),
                     r.consumed ? QVariant(*r.consumed) : QVariant()});
    const qint64 n = book.rowCount();
    if (!book.close(error))
        return -1;
    return n;
}

output::ReportDocument printAnalyticBudget(const std::vector<AnalyticBudgetRow>& rows,
                                           AnalyticScope scope, bool byLabel, const QString& year,
                                           const ReportFrameInfo& frame) {
    if (rows.empty())
        return {};
    std::vector<output::TableColumn> columns{
        {2200, Qt::AlignLeft},  {900, Qt::AlignLeft},   {1300, Qt::AlignLeft},
        {1200, Qt::AlignRight}, {1200, Qt::AlignRight}, {1200, Qt::AlignRight},
        {1200, Qt::AlignRight}, {1200, Qt::AlignRight}, {1000, Qt::AlignRight}};
    output::ReportLayoutSpec spec =
        reportLayout(QStringLiteral("Edition de la Comptabilité analytique (Budget)"),
                     std::move(columns), frame);
    spec.pageHeaderRows = {columnHeadingRow(headings(byLabel), QColor(200, 200, 250))};
    output::ReportBuilder b(spec);
    b.setTitle(QStringLiteral("Analytique\nExercice %1 en Euro\n%2\n")
                   .arg(year, analyticScopeCaption(scope)));
    const std::vector<bool> right{false, false, false, true, true, true, true, true, true};
    for (const AnalyticBudgetRow& r : rows) {
        output::TableRow row =
            textRow({QString(r.level * 2, QLatin1Char(' ')) + r.structure, r.code, r.account,
                     amount(r.expenses), amount(r.receipts), amount(r.cost), amount(r.budget),
                     amount(r.gap), r.consumed ? core::formatPercent(*r.consumed) : QString()},
                    right);
        row.bold = r.node;
        if (r.root)
            row.color = QColor(0, 0, 255);
        b.addRow(row);
    }
    return b.finish(false, QString());
}

}  // namespace qm::accounting::reports
