#include "activity/activity_context.h"

#include "core/dates.h"
#include "core/services/clock.h"
#include "data/field_io.h"
#include "rules/expression.h"
#include "rules/text_helpers.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

int settingInt(data::Connection& conn, const char* column) {
    return data::readSettingColumn(conn, QStringLiteral("LICENCE"), QString::fromLatin1(column),
                                   QString())
        .toInt();
}

}  // namespace

ActivitySettings ActivitySettings::load(data::Connection& conn) {
    ActivitySettings s;
    s.noLog = settingInt(conn, "NOTlog") != 0;
    s.withoutAccounting = settingInt(conn, "QMR_sans_compta") != 0;
    s.statementTotalOnly = settingInt(conn, "FACTURE_cout_activite") != 0;
    const int instalments = settingInt(conn, "ECHEANCE_nombre");
    s.maxInstalments = instalments > 0 ? instalments : 12;
    const int seconds = settingInt(conn, "TIMEOUT_app");
    s.saveQuestionSeconds = seconds > 0 ? seconds : 30;
    return s;
}

QDate ActivityContext::today() const {
    return services.clock ? services.clock->today() : QDate::currentDate();
}

QDateTime ActivityContext::now() const {
    return services.clock ? services.clock->now() : QDateTime::currentDateTime();
}

core::Money amountOf(const ui::Panel* panel, const QString& key) {
    if (!panel)
        return {};
    const ui::PanelItem* item = panel->item(key);
    return item ? rules::parseAmountMoney(item->text()) : core::Money();
}

bool readsAsAmount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    static const QString allowed =
        QStringLiteral(" ,.%€+-*/&é\"'(è_çà") + QChar(0x202F) + QChar(0x00A0);
    for (const QChar c : t)
        if (!c.isDigit() && !allowed.contains(c))
            return false;
    return rules::tryEvalExpression(t).has_value();
}

QString currencyText(core::Money amount) {
    return amount.toString(core::Money::Format::Currency);
}

QString shortDate(const QDate& date) {
    return core::formatFrenchDate(date);
}

}  // namespace qm::activity
