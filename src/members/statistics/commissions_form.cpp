#include "members/statistics/commissions_form.h"

#include "core/services/message_service.h"
#include "members/reference/sheet_building.h"
#include "members/statistics/commission_checks.h"
#include "rules/settings_reads.h"
#include "ui/model/panel/item_types.h"

namespace qm::members::statistics {

namespace {

LookupTableDef commissionsDef() {
    LookupTableDef d;
    d.form = QStringLiteral("frmCommissions");
    d.caption = QStringLiteral("Commissions");
    d.navigatorId = CommissionsForm::kNavigatorId;
    d.table = QStringLiteral("COMMISSIONS");
    d.labelColumn = QString::fromUtf8("Libellé");
    d.focusItem = QStringLiteral("COMMISSION_id");
    d.preview = true;
    d.columns << numberColumn(QStringLiteral("Commission"), QStringLiteral("COMMISSION_id"))
              << numberColumn(QStringLiteral("Ordre"), QStringLiteral("COMMISSION_rang"))
              << textColumn(QString::fromUtf8("Libellé"), QStringLiteral("COMMISSION_libelle"));
    d.columns[0].alignment = d.columns[1].alignment = Qt::AlignRight;
    return d;
}

}  // namespace

CommissionsForm::CommissionsForm(data::Connection& conn, core::Services services)
    : LookupTableForm(commissionsDef(), conn, services) {
    storeZeroWhenEmpty({QStringLiteral("COMMISSION_id"), QStringLiteral("COMMISSION_rang")});
}

void CommissionsForm::buildSheet(ui::Panel& sheet) {
    using namespace ui::ItemType;
    addEntry(sheet, Text, "COMMISSION_id", "N° de commission :");
    addEntry(sheet, Text, "COMMISSION_rang", "N° de rang :")
        ->setTooltip(QStringLiteral("0 indique le libellé de la commission"));
    addEntry(sheet, Text, "COMMISSION_libelle", "Libellé :");
    addEntry(sheet, DropDownList, "COMMISSION_activite", "Type d'activité :");
    addEntry(sheet, Text, "COMMISSION_analytique", "Codes analytiques :");
}

bool CommissionsForm::listOpening(ui::PanelItem& item) {
    if (item.key().compare(QStringLiteral("COMMISSION_activite"), Qt::CaseInsensitive) == 0) {
        item.clearSubItems();
        for (const QString& name : rules::activityModuleNames())
            item.addSubItem(ui::ItemType::ListEntry, name, name);
    }
    return true;
}

std::optional<core::CheckFailure> CommissionsForm::check() {
    const ui::Panel& s = sheet();
    CommissionRow row;
    row.enr = editedKey();
    row.id = s.text(QStringLiteral("COMMISSION_id"));
    row.rank = s.text(QStringLiteral("COMMISSION_rang"));
    row.label = s.text(QStringLiteral("COMMISSION_libelle"));
    row.module = s.text(QStringLiteral("COMMISSION_activite"));
    row.analytic = s.text(QStringLiteral("COMMISSION_analytique"));
    const CommissionCheck c = checkCommissionRow(connection(), row);
    if (!c.error.isEmpty())
        return core::CheckFailure{c.error, c.focus};
    if (!c.notice.isEmpty() && services().message)
        services().message->timedMsgBox(c.notice, core::MsgKind::Ok, core::MsgAnswer::Ok, caption(),
                                        30);
    return std::nullopt;
}

}  // namespace qm::members::statistics
