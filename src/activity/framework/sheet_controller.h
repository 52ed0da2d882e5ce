#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "activity/activity_context.h"
#include "activity/framework/posting.h"
#include "activity/framework/recap.h"
#include "activity/framework/registration.h"
#include "activity/framework/registration_store.h"
#include "activity/framework/sheet_rules.h"
#include "activity/registration_save.h"
#include "rules/settings_reads.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/panel.h"

namespace qm::activity::framework {

// The edit of one registration of any activity, without widgets: the modes, the load, the edits
// of the user, the tariff, the checks, the save and the cancel. The activity's rules give what
// differs. The costs, payments and schedule panels are those of the shared payment operations;
// everything else lives in the typed registration.
class SheetController {
public:
    SheetController(ActivityContext& ctx, SheetRules& rules, PostingService* posting = nullptr);

    SheetRules& rules() { return rules_; }
    const SheetDescriptor& sheet() const { return rules_.sheet(); }
    ActivityContext& context() { return ctx_; }
    RegistrationStore& store() { return store_; }

    const Registration& registration() const { return doc_; }
    // "ID_Nouveau", "ID_Dupliquer", "ID_Modifier", "ID_Visualiser"; empty on the list.
    const QString& mode() const { return mode_; }
    bool isEditing() const { return !mode_.isEmpty() && mode_ != kView; }
    bool isModified() const { return modified_; }
    bool tariffReady() const { return tariffReady_; }

    SheetPanels panels();
    ui::Panel& costsPanel() { return costs_; }
    ui::Panel& paymentsPanel() { return payments_; }
    ui::Panel& schedulePanel() { return schedule_; }

    // A new registration dated today, state "En cours".
    void newRegistration();
    // Shows a saved registration. "ID_Modifier" takes its row lock first (false when the user
    // gave up or the row is gone); "ID_Visualiser" only shows it.
    bool open(qint64 enr, const QString& mode);
    // Leaves the sheet without saving; the row lock goes.
    void close();

    // The user's edits. Each marks the sheet modified and prices again; in view mode nothing
    // changes.
    void setMember(const QString& member);
    // The member the register hands back, taken as setMember takes it; what reading the
    // household has to say (no reference year) is told. A number that names no member changes
    // nothing. Answers whether the registration took the member.
    bool pickMember(const QString& member);
    void setProduct(qint64 enr);
    void setFormula(qint64 enr);
    void setRegistrationDate(const QDate& date);
    void setAccordDate(const QDate& date);
    void setState(int state);
    void setNote(const QString& note);
    void setTicked(int row, bool ticked);
    // A click on a row's subscriber box: the rules alone tick it, so the box goes unticked and
    // the row is priced as no subscriber from the next pricing on, until the rules look again.
    void dropSubscriber(int row);
    // Ticks a row the activity offers beside the product (a show).
    void setOptionTicked(int row, bool ticked);
    // A ticket count as typed; an empty or zero count counts one.
    void setTickets(int row, const QString& typed);
    void setParticipantNote(int row, const QString& note);
    // Values an activity keeps in ACTIVITES columns of its own.
    void setExtra(const QString& column, const QVariant& value);

    // Reloads the product, the formula and the season with what the member already used;
    // answers whether the registration can be priced.
    bool tariffInit();
    // Prices the registration: lines, total, the share within its caps, the family's share,
    // then the schedule. Nothing changes when the tariff is not ready.
    void price();
    // Makes the next pricing reload the products and the season ("ID_Actualiser").
    void refresh();

    // The payments page changed (an amount, a date, a mode, the schedule settings): the schedule
    // follows.
    void paymentsChanged();
    // The button of a payments-page item: a payment or refund amount fills its row (date, "CHQ",
    // the balance proposed); a refund's piece number takes the next one of its type on the
    // sheets where the council refunds the member. False when the button does nothing.
    bool paymentButton(const QString& key);
    // Whether the council refunds the member on this sheet (refund rows and their cancellations).
    bool refunds() const { return sheet().paymentStyle == PaymentStyle::Refunds; }

    // The checks of one page (1 to 4), or of all with 0; a failure names the page and the item.
    std::optional<core::CheckFailure> check(int page = 0);
    // The save protocol: the tariff, the checks, then one transaction. The outcome says what
    // the user was shown.
    RegistrationSaveResult save();

    // The values of the activity's seat rows, by key (none when it counts none).
    QHash<QString, QString> seats();
    QList<RecapRow> recap(const QString& countCaption);
    // The balance the schedule shows, signed; none before a schedule was built.
    std::optional<core::Money> balance() const;

private:
    void touch();
    void syncBridge();
    // Reads the household of `member` into the registration; nothing changes when no member
    // has that number. `warning` receives what the reading has to say.
    bool takeHousehold(const QString& member, QString* warning = nullptr);
    void pushTotals();
    // What the schedule is measured on: the family's amount due, or minus what the council
    // refunds.
    core::Money amountDue();
    void rebuildSchedule();
    bool viewing() const { return mode_ == kView || mode_.isEmpty(); }
    void buildPanels();
    // ANNULATION_solde: the cost of the cancellation less the council's share of it.
    void showCancellationBalance();

    ActivityContext& ctx_;
    SheetRules& rules_;
    PostingService* posting_;
    RegistrationStore store_;
    RegistrationEditor editor_;
    rules::LicenceSettings licence_;
    QString participationMacro_;
    Registration doc_;
    QString mode_;
    bool modified_ = false;
    bool tariffReady_ = false;
    ui::Panel bridge_;  // what the shared payment operations read of the registration panel
    ui::Panel costs_;
    ui::Panel payments_;
    ui::Panel schedule_;
};

}  // namespace qm::activity::framework
