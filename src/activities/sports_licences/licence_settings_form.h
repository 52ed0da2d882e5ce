#pragma once

#include "activity/product_settings_form.h"

namespace qm::activities::sports_licences {

// The clubs of the sports licences (table LS): the club, its period, the accounts of its
// postings, the council's rate on the licence price counted up to the ceiling, or the macros,
// the budget code and the income year the registrations use.
class LicenceSettingsForm : public activity::ProductSettingsForm {
public:
    LicenceSettingsForm(data::Connection& conn, core::Services services);

protected:
    void buildPanel(ui::Panel& panel) override;
    std::optional<core::CheckFailure> check(const QHash<QString, QString>& panel) override;
    activity::PickList pickList(const QString& key) const override;
    bool fillList(ui::PanelItem& item) override;
    QString entered(const QString& key, const QString& text) const override;
    QString shown(const QString& key, const QVariant& value) const override;
    QVariant stored(const QString& key, const QString& text) const override;
};

}  // namespace qm::activities::sports_licences
