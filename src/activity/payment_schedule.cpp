#include "activity/payment_schedule.h"

#include <cmath>

#include "activity/payment_balance.h"
#include "activity/payment_panels.h"
#include "core/dates.h"
#include "core/text.h"
#include "rules/text_helpers.h"
#include "ui/model/panel/panel.h"
#include "ui/model/panel/sheet_items.h"

namespace qm::activity {

using core::Money;

namespace {

const QString kLine = QStringLiteral("REGLEMENT_ligne");
const QString kPaid = QStringLiteral("REGLEMENT_montant");

int periodOf(const QString& text) {
    if (text == QStringLiteral("Tous les deux mois"))
        return 2;
    if (text == QStringLiteral("Tous les trois mois"))
        return 3;
    return 1;
}

// The count chosen in its list; a text that is no whole number means no schedule.
int countOf(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString refundSuffix(int s) {
    return s == 1 ? QString() : QString::number(s);
}

// Deposit, payments and refunds of the payments panel, and the lines held aside: what has been
// received, refunds counted back.
Money received(const ui::Panel* p) {
    if (!p)
        return {};
    Money total = amountOf(p, QStringLiteral("ACOMPTE_montant")) + carriedAmount(p);
    for (int n = 1; p->exists(kPaid + QString::number(n)); ++n)
        total += amountOf(p, kPaid + QString::number(n));
    for (int s = 1; p->exists(QStringLiteral("REMBOURSEMENT_montant") + refundSuffix(s)); ++s)
        total -= amountOf(p, QStringLiteral("REMBOURSEMENT_montant") + refundSuffix(s));
    return total;
}

void addRecaps(ui::Panel& schedule, const ui::Panel* p) {
    if (!p)
        return;
    auto recap = [&](const QString& caption, const QString& prefix, const QString& suffix) {
        const QString value = p->text(prefix + QStringLiteral("montant") + suffix);
        if (value.trimmed().isEmpty() || rules::parseAmountMoney(value).isZero())
            return;
        addRecapBlock(schedule, caption, value, p->text(prefix + QStringLiteral("date") + suffix),
                      p->text(prefix + QStringLiteral("mode") + suffix),
                      p->text(prefix + QStringLiteral("piece") + suffix), false);
    };
    if (p->exists(QStringLiteral("ACOMPTE_montant")))
        recap(QStringLiteral("Acompte"), QStringLiteral("ACOMPTE_"), QString());
    for (int n = 1; p->exists(kPaid + QString::number(n)); ++n)
        recap(paymentCaption(false, QString::number(n), isCouncilRefunds(p)),
              QStringLiteral("REGLEMENT_"), QString::number(n));
    for (int s = 1; p->exists(QStringLiteral("REMBOURSEMENT_montant") + refundSuffix(s)); ++s)
        recap(paymentCaption(true, refundSuffix(s)), QStringLiteral("REMBOURSEMENT_"),
              refundSuffix(s));
    const Money aside = carriedAmount(p);
    if (!aside.isZero())
        addRecapBlock(schedule, QStringLiteral("Règlements conservés"), currencyText(aside), {}, {},
                      {}, false);
}

ScheduleLine keptLine(const ui::Panel& schedule, int n) {
    const QString k = QString::number(n);
    const ui::PanelItem* group = schedule.item(kLine + k);
    ScheduleLine line;
    line.dueDate = group ? group->caption() : QString();
    line.dueAmount = currencyText(rules::parseAmountMoney(group ? group->text() : QString()));
    line.reference = schedule.text(QStringLiteral("REGLEMENT_compta") + k);
    line.paidDate = schedule.text(QStringLiteral("REGLEMENT_date") + k);
    const Money paid = amountOf(&schedule, kPaid + k);
    line.paidAmount = paid.isZero() ? QString() : currencyText(paid);
    line.mode = schedule.text(QStringLiteral("REGLEMENT_mode") + k);
    line.piece = schedule.text(QStringLiteral("REGLEMENT_piece") + k);
    line.posted = core::leadingNumber(line.reference) != 0;
    line.marked = !line.posted;
    line.expanded = false;
    return line;
}

// The last instalment line that carries a payment (0 when none).
int lastPaidLine(const ui::Panel& schedule) {
    int last = 0;
    for (const ui::PanelItem* item : schedule.items()) {
        const QString key = item->key();
        if (!key.startsWith(kPaid, Qt::CaseInsensitive))
            continue;
        if (item->text().trimmed().isEmpty() || rules::parseAmountMoney(item->text()).isZero())
            continue;
        last = key.mid(kPaid.size()).toInt();
    }
    return last;
}

int lineCount(const ui::Panel& schedule) {
    int n = 0;
    while (schedule.exists(kLine + QString::number(n + 1))) ++n;
    return n;
}

void finish(const SheetPanels& sheet, const ScheduleRequest& request) {
    ui::Panel& schedule = *sheet.schedule;
    Money remaining = request.amount - received(sheet.payments);
    for (int n = 1; schedule.exists(kPaid + QString::number(n)); ++n) {
        const Money paid = amountOf(&schedule, kPaid + QString::number(n));
        remaining -= paid;
        if (ui::PanelItem* group = schedule.item(kLine + QString::number(n)))
            setScheduleLineBalance(*group, rules::parseAmountMoney(group->text()), paid);
    }
    setScheduleResult(schedule, remaining, request.reversed);
    if (ui::PanelItem* first = schedule.at(1))
        first->setSelected(true);
}

}  // namespace

QList<QDate> BuildMonthlyDates(const QDate& start, int count, int periodMonths) {
    const int period = periodMonths == 0 ? 1 : periodMonths;
    QList<QDate> dates;
    for (int i = 0; i < std::max(count, 1); ++i) dates.append(start.addMonths(i * period));
    return dates;
}

InstalmentSplit splitBalance(Money balance, int count) {
    if (count < 1)
        return {};
    const double units = std::round(balance.toDouble() / count);  // halves away from zero
    const Money instalment = Money::fromUnits(qint64(units));
    return {instalment, balance - instalment * count};
}

void BuildPaymentSchedule(const SheetPanels& sheet, const ScheduleRequest& request) {
    ui::Panel& schedule = *sheet.schedule;
    const bool redraw = schedule.redraw();
    schedule.setRedraw(false);
    if (request.resultOnly) {
        finish(sheet, request);
        schedule.setRedraw(redraw);
        return;
    }
    const ui::Panel* p = sheet.payments;
    const int count = p ? countOf(p->text(QStringLiteral("ECHEANCE_nombre"))) : 0;
    const int period = p ? periodOf(p->text(QStringLiteral("ECHEANCE_periodicite"))) : 1;
    const QDate start = p ? core::readDate(p->text(QStringLiteral("ECHEANCE_a_partir"))) : QDate();
    const QString mode = p ? p->text(QStringLiteral("ECHEANCE_mode")) : QString();
    const Money fixed = amountOf(p, QStringLiteral("ECHEANCE_echeance"));

    const int k = lastPaidLine(schedule);
    QList<ScheduleLine> kept;
    for (int n = 1; n <= k; ++n) kept.append(keptLine(schedule, n));
    const QDate lastKept = k > 0 ? core::readDate(kept.last().dueDate) : QDate();

    schedule.clear();
    schedule.setProperty("qmPostingMarks", QStringList());
    addRecaps(schedule, p);
    for (int n = 1; n <= k; ++n) addScheduleLine(schedule, n, kept[n - 1]);

    const bool endGiven = request.endDate.isValid();
    bool cutByEnd = false;
    if (start.isValid() && count != 0) {
        const QList<QDate> dates = BuildMonthlyDates(start, count, period);
        int covered = 0;
        if (k > 0) {
            covered = int(dates.size());
            for (int i = 0; i < dates.size(); ++i)
                if (!lastKept.isValid() || dates[i] > lastKept) {
                    covered = i;
                    break;
                }
        }
        const int r = count - covered;
        InstalmentSplit split;
        if (r < 1 || !fixed.isZero()) {
            split.instalment = fixed;
        } else if (request.instalment) {
            split.instalment = *request.instalment;
            split.rest = PaymentBalance(sheet, QString(), request.amount) - split.instalment * r;
        } else {
            split = splitBalance(PaymentBalance(sheet, QString(), request.amount), r);
        }
        QList<QDate> due;
        for (const QDate& date : dates) {
            if (ui::paymentLineExists(schedule, shortDate(date)))
                continue;
            if (endGiven && date > request.endDate) {
                cutByEnd = true;
                continue;
            }
            due.append(date);
        }
        int next = lineCount(schedule);
        for (int i = 0; i < due.size(); ++i) {
            // The rest goes on the last date that gets a line, so that the lines add up.
            const Money amount =
                i == due.size() - 1 ? split.instalment + split.rest : split.instalment;
            if (amount.isZero())
                continue;
            ScheduleLine line;
            line.dueDate = shortDate(due[i]);
            line.dueAmount = currencyText(amount);
            line.mode = mode;
            line.marked = true;
            line.expanded = false;
            addScheduleLine(schedule, ++next, line);
        }
    }
    if (endGiven && cutByEnd) {
        Money rest = request.amount - received(p);
        for (int n = 1; schedule.exists(kPaid + QString::number(n)); ++n) {
            const Money paid = amountOf(&schedule, kPaid + QString::number(n));
            const ui::PanelItem* group = schedule.item(kLine + QString::number(n));
            rest -=
                !paid.isZero() ? paid : rules::parseAmountMoney(group ? group->text() : QString());
        }
        if (!rest.isZero()) {
            ScheduleLine closing;
            closing.dueDate = shortDate(request.endDate);
            closing.dueAmount = currencyText(rest);
            closing.expanded = false;
            addScheduleLine(schedule, lineCount(schedule) + 1, closing);
        }
    }
    finish(sheet, request);
    schedule.setRedraw(redraw);
}

}  // namespace qm::activity
