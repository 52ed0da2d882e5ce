#pragma once

#include <array>

#include "activity/product_settings_form.h"

namespace qm::activities::subscriptions {

// The subscription offers (table ABONNEMENTS): a cultural centre, its validity, the accounts of
// its postings, the macro of the council's share, the rule on the starred shows, and its five
// formulas (ABONNEMENTS_tarif). Formula n of the sheet is the row numbered n, which picks the
// shows' subscription price n: a formula saved again keeps its row (the registrations point to
// it), and one whose label is cleared is deleted only when no registration uses it.
class SubscriptionSettingsForm : public activity::ProductSettingsForm {
public:
    static constexpr int kFormulas = 5;

    SubscriptionSettingsForm(data::Connection& conn, core::Services services);

protected:
    void buildPanel(ui::Panel& panel) override;
    std::optional<core::CheckFailure> check(const QHash<QString, QString>& panel) override;
    bool fillList(ui::PanelItem& item) override;
    QString entered(const QString& key, const QString& text) const override;
    QString shown(const QString& key, const QVariant& value) const override;
    QVariant stored(const QString& key, const QString& text) const override;
    void itemChanged(ui::PanelItem& item) override;
    void loadAlongside(qint64 enr) override;
    std::optional<QString> saveAlongside(qint64 enr) override;
    void deleteAlongside(qint64 enr) override;

private:
    void showCounts();

    // The formula row shown in each slot (0: none), as loaded.
    std::array<qint64, kFormulas> formulaRows_{};
};

}  // namespace qm::activities::subscriptions
