#include "members/windows/member_windows.h"

#include "members/windows/members_form.h"

namespace qm::members {

void registerMemberWindows(
    const std::function<void(int navigatorId, const QString& view, MemberWindowFactory)>& add) {
    add(MembersForm::kNavigatorId, QStringLiteral("Liste"),
        [](const MemberWindowEnvironment& env, QWidget* parent) {
            auto* form = new MembersForm(env, parent);
            return MemberHostedWindow{form, &form->sheet(), &form->sheetPanel(),
                                      [form] { return form->inEdit(); }};
        });
}

}  // namespace qm::members
