#include "accounting/windows/report_window.h"

#include "accounting/files/accounting_context.h"
#include "accounting/reports/general_ledger.h"
#include "accounting/reports/journals.h"
#include "accounting/windows/accounting_windows.h"
#include "accounting/windows/report_ledgers_window.h"
#include "accounting/windows/statement_analytic_window.h"
#include "accounting/windows/statement_window.h"
#include "data/dialect.h"
#include "output/file_dialogs.h"
#include "rules/settings_reads.h"
#include "ui/model/panel/item_types.h"

namespace qm::accounting {

using reports::AccountKind;

namespace {

ReportWindowDef definition(ReportWindow::Kind kind) {
    if (kind == ReportWindow::Kind::Journals)
        return {QStringLiteral("frmComptaEditJournaux"),
                QStringLiteral("Edition des Journaux comptables"),
                ReportWindow::kJournalsId,
                QStringLiteral("Edition des Journaux"),
                7400,
                true,
                false};
    return {QStringLiteral("frmComptaEditLivres"),
            QStringLiteral("Edition du Grand Livre"),
            ReportWindow::kLedgerId,
            QStringLiteral("Edition du Grand Livre"),
            7400,
            true,
            false};
}

}  // namespace

ReportWindow::ReportWindow(Kind kind, AccountingContext& context, core::Services services,
                           activity::WindowSession session, QWidget* parent)
    : ReportFrameWindow(definition(kind), context, services, session, parent), kind_(kind) {
    connect(&options(), &ui::Panel::listOpening, this,
            [this](ui::PanelItem* item, bool&) { fillList(item); });
    // A list entry "code -> label" leaves the code alone in the field.
    connect(&options(), &ui::Panel::valueChanged, this, [this](ui::PanelItem* item, ui::Origin) {
        const QString text = item->text();
        const qsizetype arrow = text.indexOf(QStringLiteral("->"));
        if (arrow >= 0)
            item->setValue(text.left(arrow).trimmed());
    });
    buildOptions();
}

void ReportWindow::addLeadingOptions() {
    if (kind_ != Kind::GeneralLedger)
        return;
    addOptionGroup(options(), QStringLiteral("Type de grand livre"));
    options()
        .add(ui::ItemType::OptionButton, QStringLiteral("type1"), QStringLiteral("Général"))
        ->setChecked(true);
    options().add(ui::ItemType::OptionButton, QStringLiteral("type2"),
                  QStringLiteral("Fournisseurs"));
    options().add(ui::ItemType::OptionButton, QStringLiteral("type3"), QStringLiteral("Clients"));
}

void ReportWindow::addRangeOptions() {
    const bool journals = kind_ == Kind::Journals;
    addOptionGroup(options(), journals ? QStringLiteral("Journaux") : QStringLiteral("Comptes"));
    const QString key = journals ? QStringLiteral("journal") : QStringLiteral("compte");
    options()
        .add(ui::ItemType::TextDropDown, key + QLatin1Char('1'),
             journals ? QStringLiteral("de :") : QStringLiteral("du :"))
        ->setDropDown(ui::DropDown::List);
    options()
        .add(ui::ItemType::TextDropDown, key + QLatin1Char('2'),
             journals ? QStringLiteral("à :") : QStringLiteral("au :"))
        ->setDropDown(ui::DropDown::List);
    options()
        .add(ui::ItemType::CheckBox, QStringLiteral("option3"),
             journals ? QStringLiteral("Edition du Sommaire des journaux")
                      : QStringLiteral("Sommaire des comptes"))
        ->setChecked(true);
    if (!journals)
        options().add(ui::ItemType::CheckBox, QStringLiteral("option7"),
                      QStringLiteral("Une page par compte"));
}

void ReportWindow::addTrailingOptions() {
    if (kind_ != Kind::GeneralLedger)
        return;
    addOptionGroup(options(), QStringLiteral("Regroupements"));
    options().add(ui::ItemType::CheckBox, QStringLiteral("option4"),
                  QStringLiteral("Ecritures lettrées"));
    options().add(ui::ItemType::CheckBox, QStringLiteral("option5"),
                  QStringLiteral("Remises de chèques"));
    options().add(ui::ItemType::CheckBox, QStringLiteral("option6"),
                  QStringLiteral("Ecritures rapprochées"));
}

QString ReportWindow::first() const {
    const auto* i = const_cast<ReportWindow*>(this)->options().item(
        kind_ == Kind::Journals ? QStringLiteral("journal1") : QStringLiteral("compte1"));
    return i->text().trimmed();
}

QString ReportWindow::last() const {
    const auto* i = const_cast<ReportWindow*>(this)->options().item(
        kind_ == Kind::Journals ? QStringLiteral("journal2") : QStringLiteral("compte2"));
    return i->text().trimmed();
}

AccountKind ReportWindow::accountKind() const {
    auto& o = const_cast<ReportWindow*>(this)->options();
    if (o.isChecked(QStringLiteral("type1")))
        return AccountKind::General;
    if (o.isChecked(QStringLiteral("type2")))
        return AccountKind::Suppliers;
    if (o.isChecked(QStringLiteral("type3")))
        return AccountKind::Customers;
    return AccountKind::None;
}

void ReportWindow::fillList(ui::PanelItem* item) {
    const QString key = item->key();
    if (!key.startsWith(QLatin1String("journal")) && !key.startsWith(QLatin1String("compte")))
        return;
    item->clearSubItems();
    data::Connection& conn = context_.connection();
    const data::Dialect& d = conn.dialect();
    QString sql;
    QVariantList binds{context_.code()};
    if (key.startsWith(QLatin1String("journal"))) {
        sql = QStringLiteral(
                  "SELECT j.JOURNAUX_id, j.JOURNAUX_libelle FROM %1 j WHERE "
                  "j.JOURNAUX_exercice = ? ORDER BY j.JOURNAUX_id")
                  .arg(d.tableRef(QStringLiteral("JOURNAUX"), data::Db::Compta));
    } else {
        const rules::SqlFragment k =
            reports::accountKindCondition(accountKind(), QStringLiteral("c."));
        sql = QStringLiteral(
                  "SELECT c.COMPTE_id, c.COMPTE_intitule FROM %1 c WHERE "
                  "c.COMPTE_exercice = ?%2 ORDER BY c.COMPTE_id")
                  .arg(d.tableRef(QStringLiteral("COMPTES"), data::Db::Compta),
                       k.isEmpty() ? QString() : QStringLiteral(" AND ") + k.sql);
        binds << k.binds;
    }
    item->addEntry(QString(), QString());
    data::Query q = conn.query(sql, binds);
    while (q.next()) {
        const QString code = q.value(0).toString();
        const QString label = q.value(1).toString();
        item->addEntry(label.isEmpty() ? code : code + QStringLiteral(" -> ") + label, code);
    }
}

reports::GeneralLedgerRequest ReportWindow::ledgerRequest(const reports::NormalisedOptions& n,
                                                          bool toc) {
    reports::GeneralLedgerRequest r;
    r.kind = accountKind();
    r.from = n.from;
    r.to = n.to;
    r.draft = n.draft;
    r.validated = n.validated;
    r.first = first();
    r.last = last();
    r.groupLettered = options().isChecked(QStringLiteral("option4"));
    r.groupRemittances = options().isChecked(QStringLiteral("option5"));
    r.groupReconciled = options().isChecked(QStringLiteral("option6"));
    if (r.groupRemittances)
        r.receiptAccount = rules::getLicenceSetting(
            context_.connection(), QStringLiteral("COMPTA_compte_encaissement_code"));
    r.toc = toc;
    r.pagePerAccount = options().isChecked(QStringLiteral("option7"));
    return r;
}

bool ReportWindow::execute() {
    const reports::NormalisedOptions n = readPeriodAndTypes();
    const bool toc = options().isChecked(QStringLiteral("option3"));
    data::Connection& conn = context_.connection();
    output::ReportDocument report;
    if (kind_ == Kind::Journals) {
        reports::JournalsRequest r{n.from, n.to, n.draft, n.validated, first(), last(), toc};
        report = reports::printJournals(conn, context_.folder(), r,
                                        frameInfo(first(), last(), true), observer());
    } else {
        const reports::GeneralLedgerRequest r = ledgerRequest(n, toc);
        report = reports::printGeneralLedger(conn, context_.folder(), r,
                                             frameInfo(first(), last(), false), observer());
    }
    if (!report.document)
        return false;
    showDocument(report.document);
    showPage(previewPage());
    return true;
}

bool ReportWindow::exportExcel() {
    const reports::NormalisedOptions n = readPeriodAndTypes();
    const QString path =
        fileChooser().choose(output::excelFileRequest(context_.connection().target().folder));
    if (path.isEmpty())
        return true;  // cancelled: nothing to say
    QString error;
    qint64 rows = 0;
    data::Connection& conn = context_.connection();
    if (kind_ == Kind::Journals) {
        reports::JournalsRequest r{n.from, n.to, n.draft, n.validated, first(), last(), false};
        rows = reports::exportJournals(conn, context_.folder(), r, path, &error);
    } else {
        const reports::GeneralLedgerRequest r = ledgerRequest(n, false);
        rows = reports::exportGeneralLedger(conn, context_.folder(), r, path, &error);
    }
    if (rows < 0)
        say(QStringLiteral("Attention ! Le fichier Excel ne peut pas être créé.\n") + path +
            QLatin1Char('\n') + error);
    return rows != 0;
}

namespace {

template <typename Window, typename Kind>
activity::ActivityWindowFactory reportFactory(Kind kind) {
    return [kind](const activity::ActivityWindowEnvironment& env, QWidget* parent) {
        auto* w =
            new Window(kind, sharedAccountingContext(*env.conn), env.services, env.session, parent);
        return activity::ActivityHostedWindow{w, &w->sheet(), nullptr, [] { return false; }};
    };
}

}  // namespace

void registerReportWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add) {
    add(ReportWindow::kJournalsId, reportFactory<ReportWindow>(ReportWindow::Kind::Journals));
    add(ReportWindow::kLedgerId, reportFactory<ReportWindow>(ReportWindow::Kind::GeneralLedger));
    add(StatementWindow::kTrialBalanceId,
        reportFactory<StatementWindow>(StatementWindow::Kind::TrialBalance));
    add(StatementWindow::kBalanceSheetId,
        reportFactory<StatementWindow>(StatementWindow::Kind::BalanceSheet));
    add(StatementWindow::kIncomeStatementId,
        reportFactory<StatementWindow>(StatementWindow::Kind::IncomeStatement));
    add(LedgerReportWindow::kUnletteredId,
        reportFactory<LedgerReportWindow>(LedgerReportWindow::Kind::Unlettered));
    add(LedgerReportWindow::kAnalyticLedgerId,
        reportFactory<LedgerReportWindow>(LedgerReportWindow::Kind::AnalyticLedger));
    add(LedgerReportWindow::kMembersLedgerId,
        reportFactory<LedgerReportWindow>(LedgerReportWindow::Kind::MembersLedger));
    add(AnalyticBudgetWindow::kId,
        [](const activity::ActivityWindowEnvironment& env, QWidget* parent) {
            auto* w = new AnalyticBudgetWindow(sharedAccountingContext(*env.conn), env.services,
                                               env.session, parent);
            return activity::ActivityHostedWindow{w, &w->sheet(), nullptr, [] { return false; }};
        });
}

}  // namespace qm::accounting
