#include "accounting/windows/report_ledgers_window.h"

#include "accounting/analytic_plan.h"
#include "accounting/files/accounting_context.h"
#include "accounting/reports/analytic_ledger.h"
#include "accounting/reports/members_ledger.h"
#include "accounting/reports/unlettered_entries.h"
#include "core/dates.h"
#include "data/dialect.h"
#include "data/field_io.h"
#include "rules/settings_reads.h"
#include "ui/model/panel/item_types.h"

namespace qm::accounting {

using reports::AccountKind;

namespace {

ReportWindowDef definition(LedgerReportWindow::Kind kind) {
    switch (kind) {
        case LedgerReportWindow::Kind::Unlettered:
            return {QStringLiteral("frmComptaEditNonLettrées"),
                    QStringLiteral("Edition des Ecritures non lettrées"),
                    LedgerReportWindow::kUnletteredId,
                    QStringLiteral("Edition des Ecritures non lettrées"),
                    7400,
                    false,
                    false};
        case LedgerReportWindow::Kind::AnalyticLedger:
            return {QStringLiteral("frmComptaEditLivreAnalytique"),
                    QStringLiteral("Edition du Grand Livre"),
                    LedgerReportWindow::kAnalyticLedgerId,
                    QStringLiteral("Edition du Grand Livre Analytique"),
                    7400,
                    false,
                    false};
        case LedgerReportWindow::Kind::MembersLedger:
            break;
    }
    return {QStringLiteral("frmGrandLivreOD"),
            QStringLiteral("Edition du Grand Livre"),
            LedgerReportWindow::kMembersLedgerId,
            QStringLiteral("Edition du Grand-Livre des Adhérents"),
            1,
            false,
            false};
}

void addDropDown(ui::Panel& panel, const QString& key, const QString& caption) {
    panel.add(ui::ItemType::TextDropDown, key, caption)->setDropDown(ui::DropDown::List);
}

}  // namespace

LedgerReportWindow::LedgerReportWindow(Kind kind, AccountingContext& context,
                                       core::Services services, activity::WindowSession session,
                                       QWidget* parent)
    : ReportFrameWindow(definition(kind), context, services, session, parent), kind_(kind) {
    connect(&options(), &ui::Panel::listOpening, this,
            [this](ui::PanelItem* item, bool&) { fillList(item); });
    // A list entry "code -> label" leaves the code alone in the field.
    connect(&options(), &ui::Panel::valueChanged, this, [this](ui::PanelItem* item, ui::Origin) {
        const QString t = item->text();
        const qsizetype arrow = t.indexOf(QStringLiteral("->"));
        if (arrow >= 0)
            item->setValue(t.left(arrow).trimmed());
    });
    buildOptions();
}

void LedgerReportWindow::addLeadingOptions() {
    if (kind_ != Kind::Unlettered)
        return;
    addOptionGroup(options(), QStringLiteral("Type d'écritures"));
    options()
        .add(ui::ItemType::OptionButton, QStringLiteral("type1"), QStringLiteral("Général"))
        ->setChecked(true);
    options().add(ui::ItemType::OptionButton, QStringLiteral("type2"),
                  QStringLiteral("Fournisseurs"));
    options().add(ui::ItemType::OptionButton, QStringLiteral("type3"), QStringLiteral("Clients"));
}

void LedgerReportWindow::addRangeOptions() {
    ui::Panel& o = options();
    switch (kind_) {
        case Kind::Unlettered:
            addOptionGroup(o, QStringLiteral("Comptes"));
            addDropDown(o, QStringLiteral("compte1"), QStringLiteral("du :\t"));
            addDropDown(o, QStringLiteral("compte2"), QStringLiteral("au :\t"));
            o.add(ui::ItemType::CheckBox, QStringLiteral("option3"),
                  QStringLiteral("Edition du Sommaire des comptes"))
                ->setChecked(true);
            return;
        case Kind::AnalyticLedger:
            addOptionGroup(o, QStringLiteral("Codes Analytiques"));
            addDropDown(o, QStringLiteral("code1"), QStringLiteral("du :\t"));
            addDropDown(o, QStringLiteral("code2"), QStringLiteral("au :\t"));
            o.add(ui::ItemType::CheckBox, QStringLiteral("option3"),
                  QStringLiteral("Sommaire des comptes"))
                ->setChecked(true);
            o.add(ui::ItemType::CheckBox, QStringLiteral("option8"),
                  QStringLiteral("Regroupement par compte"));
            o.add(ui::ItemType::CheckBox, QStringLiteral("option7"),
                  QStringLiteral("Une page par compte"));
            return;
        case Kind::MembersLedger:
            break;
    }
    data::Connection& conn = context_.connection();
    const QString agency = data::readSettingColumn(
        conn, QStringLiteral("OPTIONS"), QStringLiteral("OD_agence2"), QStringLiteral("Agence"));
    const QString service = data::readSettingColumn(
        conn, QStringLiteral("OPTIONS"), QStringLiteral("OD_service2"), QStringLiteral("Service"));
    o.add(ui::ItemType::Heading, QStringLiteral("agence"), agency)->setBold(true);
    addDropDown(o, QStringLiteral("agence1"), QStringLiteral("du :\t"));
    addDropDown(o, QStringLiteral("agence2"), QStringLiteral("au :\t"));
    o.add(ui::ItemType::Heading, QStringLiteral("service"), service)->setBold(true);
    addDropDown(o, QStringLiteral("service1"), QStringLiteral("du :\t"));
    addDropDown(o, QStringLiteral("service2"), QStringLiteral("au :\t"));
}

void LedgerReportWindow::addTrailingOptions() {
    if (kind_ != Kind::MembersLedger)
        return;
    ui::Panel& o = options();
    o.add(ui::ItemType::Spacer);
    o.add(ui::ItemType::CheckBox, QStringLiteral("option3"),
          QStringLiteral("En tenant compte de l'échéancier"))
        ->setChecked(true);
    ui::PanelItem* from = o.add(ui::ItemType::TextDropDown, QStringLiteral("date3"),
                                QStringLiteral("à partir du :\t"));
    from->setDropDown(ui::DropDown::Date);
    from->setValue(core::formatFrenchDate(QDate::currentDate()));
    o.add(ui::ItemType::CheckBox, QStringLiteral("option1"),
          QStringLiteral("Uniquement les activités non soldées"))
        ->setChecked(true);
    o.add(ui::ItemType::Spacer);
    o.add(ui::ItemType::CheckBox, QStringLiteral("option2"),
          QStringLiteral("Edition du Sommaire des Adhérents"))
        ->setChecked(true);
}

QString LedgerReportWindow::text(const char* key) {
    const ui::PanelItem* i = options().item(QString::fromLatin1(key));
    return i ? i->text().trimmed() : QString();
}

AccountKind LedgerReportWindow::accountKind() {
    if (options().isChecked(QStringLiteral("type1")))
        return AccountKind::General;
    if (options().isChecked(QStringLiteral("type2")))
        return AccountKind::Suppliers;
    if (options().isChecked(QStringLiteral("type3")))
        return AccountKind::Customers;
    return AccountKind::None;
}

void LedgerReportWindow::fillList(ui::PanelItem* item) {
    const QString key = item->key();
    data::Connection& conn = context_.connection();
    const data::Dialect& d = conn.dialect();
    if (key.startsWith(QLatin1String("compte"))) {
        item->clearSubItems();
        const rules::SqlFragment k =
            reports::accountKindCondition(accountKind(), QStringLiteral("c."));
        QVariantList binds{context_.code(), 1};
        binds << k.binds;
        const QString sql = QStringLiteral(
                                "SELECT c.COMPTE_id, c.COMPTE_intitule FROM %1 c WHERE "
                                "c.COMPTE_exercice = ? AND c.COMPTE_lettrable = ?%2 "
                                "ORDER BY c.COMPTE_id")
                                .arg(d.tableRef(QStringLiteral("COMPTES"), data::Db::Compta),
                                     k.isEmpty() ? QString() : QStringLiteral(" AND ") + k.sql);
        item->addEntry(QString(), QString());
        data::Query q = conn.query(sql, binds);
        while (q.next()) {
            const QString code = q.value(0).toString();
            const QString label = q.value(1).toString();
            item->addEntry(label.isEmpty() ? code : code + QStringLiteral(" -> ") + label, code);
        }
    } else if (key == QStringLiteral("code1") || key == QStringLiteral("code2")) {
        item->clearSubItems();
        item->addEntry(QString(), QString());
        const QString codes =
            PickAnalyticCode2(context_.analyticPlanFile(), true, services_.message);
        for (const QString& entry : codes.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            item->addEntry(entry, entry.section(QStringLiteral("->"), 0, 0).trimmed());
    } else if (key.startsWith(QLatin1String("agence")) ||
               key.startsWith(QLatin1String("service"))) {
        item->clearSubItems();
        item->addEntry(QString(), QString());
        const QString column = key.startsWith(QLatin1String("agence"))
                                   ? QStringLiteral("OD_agence")
                                   : QStringLiteral("OD_service");
        data::Query q = conn.query(QStringLiteral("SELECT %1 FROM OD WHERE %1 IS NOT NULL "
                                                  "GROUP BY %1 ORDER BY %1")
                                       .arg(column));
        while (q.next()) item->addEntry(q.value(0).toString(), q.value(0).toString());
    }
}

bool LedgerReportWindow::execute() {
    if (kind_ == Kind::MembersLedger)
        return executeMembersLedger();
    const reports::NormalisedOptions n = readPeriodAndTypes();
    const bool toc = options().isChecked(QStringLiteral("option3"));
    data::Connection& conn = context_.connection();
    output::ReportDocument report;
    if (kind_ == Kind::Unlettered) {
        reports::UnletteredRequest r;
        r.kind = accountKind();
        r.from = n.from;
        r.to = n.to;
        r.draft = n.draft;
        r.validated = n.validated;
        r.first = text("compte1");
        r.last = text("compte2");
        r.toc = toc;
        report = reports::printUnletteredEntries(conn, context_.folder(), r,
                                                 frameInfo(r.first, r.last, false), observer());
    } else {
        // The labels first: a missing plan is told before the report runs.
        const auto labels = reports::analyticLabels(
            PickAnalyticCode3(context_.analyticPlanFile(), services_.message));
        reports::AnalyticLedgerRequest r;
        r.from = n.from;
        r.to = n.to;
        r.draft = n.draft;
        r.validated = n.validated;
        r.first = text("code1");
        r.last = text("code2");
        r.toc = toc;
        r.groupByAccount = options().isChecked(QStringLiteral("option8"));
        r.pagePerCode = options().isChecked(QStringLiteral("option7"));
        report = reports::printAnalyticLedger(conn, context_.folder(), r, labels,
                                              frameInfo(r.first, r.last, false), observer());
    }
    if (!report.document)
        return false;
    showDocument(report.document);
    showPage(previewPage());
    return true;
}

bool LedgerReportWindow::executeMembersLedger() {
    const QDate today = QDate::currentDate();
    auto date = [&](const char* key) {
        const QString t = text(key);
        return t.isEmpty() ? QDate() : core::readDate(t, today);
    };
    reports::MembersLedgerRequest r;
    r.from = date("date1");
    r.to = date("date2");
    r.agency1 = text("agence1");
    r.agency2 = text("agence2");
    r.service1 = text("service1");
    r.service2 = text("service2");
    if (options().isChecked(QStringLiteral("option3")))
        r.scheduleDate = date("date3");
    r.unsettledOnly = options().isChecked(QStringLiteral("option1"));
    r.toc = options().isChecked(QStringLiteral("option2"));

    data::Connection& conn = context_.connection();
    reports::ReportFrameInfo f = frameInfo(QString(), QString(), false);
    f.range = reports::memberRangeLine(options().item(QStringLiteral("agence"))->caption(),
                                       r.agency1, r.agency2);
    f.types = reports::memberRangeLine(options().item(QStringLiteral("service"))->caption(),
                                       r.service1, r.service2);
    const output::ReportDocument report = reports::printMembersLedger(conn, r, f, observer());
    if (!report.document)
        return false;
    showDocument(report.document);
    showPage(previewPage());
    return true;
}

}  // namespace qm::accounting
