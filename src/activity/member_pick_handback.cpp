#include "activity/member_pick_handback.h"

#include "activity/participants.h"
#include "activity/registration_mapping.h"
#include "core/dates.h"
#include "core/text.h"
#include "rules/settings_reads.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

const QString kMember = QStringLiteral("ACTIVITE_matricule");
const QString kReference = QString::fromUtf8("Référence");

QString itemText(const ui::Panel& panel, const QString& key) {
    const ui::PanelItem* item = panel.item(key);
    return item ? item->text() : QString();
}

// A whole number of the settings row, 0 when unset.
int settingNumber(data::Connection& conn, const QString& column) {
    return int(core::leadingNumber(rules::getLicenceSetting(conn, column)));
}

// A yes/no of the settings row, no when unset.
bool settingOn(data::Connection& conn, const QString& column) {
    const QString text = rules::getLicenceSetting(conn, column);
    return text == QLatin1String("Vrai") || core::leadingNumber(text) != 0;
}

ParticipantOptions participantOptions(ActivityContext& ctx, const ui::AskingSheet& asking,
                                      const ui::Panel& panel) {
    const ui::PickParticipantOptions& o = asking.options;
    ParticipantOptions p;
    p.withoutParticipants = o.withoutParticipants;
    p.childrenOnly = o.childrenOnly;
    if (!asking.dateItem.isEmpty())
        p.date = core::readDate(itemText(panel, asking.dateItem));
    applyPickSettings(ctx, o, p);
    if (!o.minAgeItem.isEmpty())
        p.ageMin = int(core::leadingNumber(itemText(panel, o.minAgeItem)));
    if (!o.maxAgeItem.isEmpty())
        p.ageMax = int(core::leadingNumber(itemText(panel, o.maxAgeItem)));
    if (!o.yearItem.isEmpty())
        p.year = itemText(panel, o.yearItem);
    return p;
}

}  // namespace

void applyPickSettings(ActivityContext& ctx, const rules::PickParticipantOptions& o,
                       ParticipantOptions& p) {
    if (!o.minAgeSetting.isEmpty())
        p.ageMin = settingNumber(ctx.conn, o.minAgeSetting);
    if (!o.maxAgeSetting.isEmpty())
        p.ageMax = settingNumber(ctx.conn, o.maxAgeSetting);
    if (!o.withoutMemberSetting.isEmpty())
        p.noMember = settingOn(ctx.conn, o.withoutMemberSetting);
    if (!o.withoutSpouseSetting.isEmpty())
        p.noSpouse = settingOn(ctx.conn, o.withoutSpouseSetting);
    if (!o.withoutChildrenSetting.isEmpty())
        p.noChildren = settingOn(ctx.conn, o.withoutChildrenSetting);
}

namespace {

void setMemberNumber(ui::Panel& panel, const QString& member) {
    if (ui::PanelItem* item = panel.item(kMember))
        item->setValue(member);
}

// The media pick: a loan or a return of the chosen reference, as the sheet's mode says.
void mediaReference(PickSheet& sheet, const ui::PickedRow& row) {
    const ui::Panel* modes = sheet.modePanel();
    if (modes && modes->isChecked(QString::fromUtf8("Prêt")))
        sheet.callMember(QString::fromUtf8("onMédiaPrêt"), {row.reference});
    else if (modes && modes->isChecked(QStringLiteral("Restitution")))
        sheet.callMember(QString::fromUtf8("onMédiaRestitution"), {row.reference});
}

}  // namespace

bool completeMemberPick(ActivityContext& ctx, PickShell& shell, const ui::AskingSheet& asking,
                        const ui::PickedRow& row) {
    PickSheet* sheet = shell.openSheet(asking.form);
    if (!sheet)
        return false;
    ui::Panel& panel = sheet->recordPanel();
    const QString& member = row.memberNumber;
    const bool memberKind =
        asking.kind != ui::PickKind::MediaBorrower && asking.kind != ui::PickKind::MediaReference;
    if (auto* target = dynamic_cast<MemberPickTarget*>(&sheet->sheet()); target && memberKind) {
        if (!target->takePickedMember(member))
            return false;
        if (asking.kind != ui::PickKind::Number)
            ShowMemberFlag(ctx.conn, member, panel);
        ReturnToAskingSheet(shell, *sheet);
        return true;
    }
    QString returnKey;
    switch (asking.kind) {
        case ui::PickKind::Number:
            setMemberNumber(panel, member);
            break;
        case ui::PickKind::NumberFlag:
            setMemberNumber(panel, member);
            ShowMemberFlag(ctx.conn, member, panel);
            break;
        case ui::PickKind::NumberNameFlag:
            setMemberNumber(panel, member);
            if (ui::PanelItem* name = panel.item(QStringLiteral("ACTIVITE_od")))
                name->setCaption(row.firstNames + QLatin1Char(' ') + row.name);
            ShowMemberFlag(ctx.conn, member, panel);
            break;
        case ui::PickKind::Participants:
        case ui::PickKind::MediaBorrower: {
            const ParticipantsResult found =
                LoadParticipantsPanel(ctx, panel, member, participantOptions(ctx, asking, panel));
            if (!found.found)
                return false;
            if (asking.kind == ui::PickKind::MediaBorrower) {
                const QDate registered =
                    core::readDate(itemText(panel, QStringLiteral("ACTIVITE_inscription")));
                sheet->callMember(
                    QString::fromUtf8("onMédiaNonRestitué"),
                    {itemText(panel, kMember), registered.toString(QStringLiteral("dd/MM/yyyy"))});
                returnKey = kReference;
            }
            break;
        }
        case ui::PickKind::MediaReference:
            mediaReference(*sheet, row);
            returnKey = kReference;
            break;
    }
    ReturnToAskingSheet(shell, *sheet, returnKey);
    return true;
}

void ReturnToAskingSheet(PickShell& shell, PickSheet& sheet, const QString& itemKey) {
    const int id = sheet.sheet().navigatorId();
    if (ui::PanelItem* item = sheet.recordPanel().item(itemKey.isEmpty() ? kMember : itemKey))
        item->setSelected(true);
    shell.selectNavigatorItem(id);
    shell.focusNavigator();
    if (shell.selectedNavigatorId() == id && sheet.sheet().mode() == ui::SheetMode)
        shell.focusSheet(sheet);
}

}  // namespace qm::activity
