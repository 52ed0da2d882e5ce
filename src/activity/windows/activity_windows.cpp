#include "activity/windows/activity_windows.h"

#include <QVBoxLayout>
#include <memory>

#include "activity/activity_context.h"
#include "activity/shared_rules.h"
#include "activity/windows/seasons_form.h"
#include "activity/windows/seasons_forms.h"
#include "activity/windows/seasons_hub_form.h"

namespace qm::activity {

namespace {

// Holds what an activity window works with for as long as the window lives: the window goes
// first.
class ActivityWindowHost : public QWidget {
public:
    ActivityWindowHost(const ActivityWindowEnvironment& env, QWidget* parent)
        : QWidget(parent), accounting(windowAccounting(env)) {
        rules = std::make_unique<DatabaseSharedRules>(*env.conn, env.services.macros);
        context.reset(new ActivityContext{*env.conn, env.services, *accounting.services, *rules,
                                          ActivitySettings::load(*env.conn)});
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    ~ActivityWindowHost() override {
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    }

    WindowAccounting accounting;
    std::unique_ptr<DatabaseSharedRules> rules;
    std::unique_ptr<ActivityContext> context;
};

}  // namespace

WindowAccounting windowAccounting(const ActivityWindowEnvironment& env) {
    if (env.accounting && env.conn)
        return env.accounting(*env.conn);
    return {std::make_shared<NoAccountingServices>(), nullptr};
}

void registerActivityWindows(
    const std::function<void(int navigatorId, ActivityWindowFactory)>& add) {
    add(SeasonsHubPage::kNavigatorId, [](const ActivityWindowEnvironment& env, QWidget* parent) {
        auto* host = new ActivityWindowHost(env, parent);
        auto* form =
            new SeasonsHubForm(*env.services.settings, *env.services.navigator, env.session, host);
        host->layout()->addWidget(form);
        return ActivityHostedWindow{host, &form->sheet(), nullptr, {}};
    });
    for (const SeasonsFormDef& def : seasonsForms()) {
        if (def.navigatorId == 0)
            continue;
        add(def.navigatorId, [&def](const ActivityWindowEnvironment& env, QWidget* parent) {
            auto* host = new ActivityWindowHost(env, parent);
            auto* form = new SeasonsForm(*host->context, def, env.session, host);
            host->layout()->addWidget(form);
            QObject::connect(form, &SeasonsForm::quitContinues, host, [quit = env.quitContinues] {
                if (quit)
                    quit();
            });
            return ActivityHostedWindow{host, &form->sheet(), &form->sheetPanel(),
                                        [form] { return form->window().isDirty(); }};
        });
    }
}

}  // namespace qm::activity
