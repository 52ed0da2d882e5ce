#include "rules/activity_registry/activity_registry.h"

#include <algorithm>

#include "rules/activity_registry/activity_entries.h"

namespace qm::rules {

namespace {

// Every entry, the modules that are no activity included.
const QList<ActivityDescriptor>& entries() {
    static const QList<ActivityDescriptor> list = buildActivityEntries();
    return list;
}

}  // namespace

int ActivityDescriptor::navigatorId() const {
    return sheets.isEmpty() ? 0 : sheets.first().navigatorId;
}

int ActivityDescriptor::seasonsNavigatorId() const {
    return seasons.isEmpty() ? 0 : seasons.first().navigatorId;
}

const ActivitySheet* ActivityDescriptor::sheet(const QString& form) const {
    for (const ActivitySheet& s : sheets)
        if (s.form == form)
            return &s;
    return nullptr;
}

const QList<ActivityDescriptor>& activities() {
    static const QList<ActivityDescriptor> list = [] {
        QList<ActivityDescriptor> out;
        for (const ActivityDescriptor& a : entries())
            if (!a.code.isEmpty())
                out << a;
        return out;
    }();
    return list;
}

const ActivityDescriptor* findActivity(const QString& code) {
    if (code.isEmpty())
        return nullptr;
    for (const ActivityDescriptor& a : activities()) {
        if (a.code.compare(code, Qt::CaseInsensitive) == 0)
            return &a;
        for (const QString& alias : a.aliases)
            if (alias.compare(code, Qt::CaseInsensitive) == 0)
                return &a;
    }
    return nullptr;
}

const ActivityDescriptor* findActivityByForm(const QString& form) {
    if (form.isEmpty())
        return nullptr;
    for (const ActivityDescriptor& a : activities()) {
        if (a.sheet(form))
            return &a;
        for (const SeasonsWindow& w : a.seasons)
            if (w.form == form)
                return &a;
    }
    return nullptr;
}

const ActivityDescriptor* findActivityById(int navigatorId) {
    if (navigatorId == 0)
        return nullptr;
    for (const ActivityDescriptor& a : activities()) {
        for (const ActivitySheet& s : a.sheets)
            if (s.navigatorId == navigatorId)
                return &a;
        for (const SeasonsWindow& w : a.seasons)
            if (w.navigatorId == navigatorId)
                return &a;
        if (a.hasModule && a.module.settingsId == navigatorId)
            return &a;
    }
    return nullptr;
}

const ActivityDescriptor* findActivityByModule(const QString& name) {
    if (name.isEmpty())
        return nullptr;
    for (const ActivityDescriptor& a : activities())
        if (a.hasModule && a.module.name == name)
            return &a;
    return nullptr;
}

QList<AskingPick> askingPicks() {
    QList<AskingPick> out;
    for (const ActivityDescriptor& a : activities())
        for (const ActivitySheet& s : a.sheets)
            for (const MemberPick& p : s.picks) out << AskingPick{&a, &s, &p};
    return out;
}

AskingPick findAskingPick(const QString& label) {
    for (const AskingPick& p : askingPicks())
        if (p.pick->label == label)
            return p;
    return {};
}

const QList<ModuleListing>& activityModules() {
    static const QList<ModuleListing> list = [] {
        QList<ModuleListing> out;
        for (const ActivityDescriptor& a : entries()) {
            if (!a.hasModule)
                continue;
            ModuleListing m;
            m.code = a.code;
            m.module = a.module;
            m.table = a.productTables.value(0);
            m.gestionId = a.navigatorId();
            m.seasonsId = a.seasonsNavigatorId();
            out << m;
        }
        return out;
    }();
    return list;
}

const ModuleListing* findModuleListing(const QString& name) {
    for (const ModuleListing& m : activityModules())
        if (m.module.name == name)
            return &m;
    return nullptr;
}

QList<ModulePageEntry> modulePageEntries(ModulePage page, ModuleGroup group) {
    QList<std::pair<int, ModulePageEntry>> ranked;
    for (const ModuleListing& m : activityModules()) {
        const ModulePages& p = m.module.pages;
        ModuleGroup under = p.sheets;
        int id = m.gestionId;
        if (page == ModulePage::Settings) {
            under = p.settings;
            id = m.module.settingsId;
        } else if (page == ModulePage::Seasons) {
            under = p.seasons;
            id = p.seasonsEntryId != 0 ? p.seasonsEntryId : m.seasonsId;
        }
        if (under == group && group != ModuleGroup::None && id != 0)
            ranked.append({p.rank, {QLatin1Char(' ') + m.module.name, id}});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<ModulePageEntry> out;
    for (const auto& r : ranked) out << r.second;
    return out;
}

BalanceSide balanceSideOf(const QString& code) {
    const ActivityDescriptor* a = findActivity(code);
    return a ? a->balance : BalanceSide::Family;
}

}  // namespace qm::rules
