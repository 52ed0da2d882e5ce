#include "activity/body_payments.h"

#include <QList>

#include "activity/activity_context.h"
#include "activity/payment_panels.h"
#include "activity/sql_names.h"
#include "core/dates.h"
#include "data/catalogue/catalogue.h"
#include "data/record.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

using core::Money;

namespace {

const QString kBody = QStringLiteral("ACTIVITES_organismes");

const data::TableDef& bodyDef() {
    return *data::Catalogue::instance().table(kBody);
}

Money paymentsOf(const ui::Panel& body, const QString& except = {}) {
    Money total;
    for (int n = 1; body.exists(QStringLiteral("REGLEMENT_montant") + QString::number(n)); ++n) {
        const QString key = QStringLiteral("REGLEMENT_montant") + QString::number(n);
        if (key.compare(except, Qt::CaseInsensitive) != 0)
            total += amountOf(&body, key);
    }
    return total;
}

}  // namespace

void LoadBodyPayments(data::Connection& conn, ui::Panel& body, qint64 enr) {
    const SqlNames n(conn.dialect());
    QList<data::Record> lines;
    {
        data::Query q = conn.query(
            QStringLiteral(
                "SELECT * FROM %1 WHERE %2 = ? ORDER BY CASE WHEN %3 IS NULL THEN 0 ELSE "
                "1 END, %3, %4, %5")
                .arg(n.table(kBody), n.col(kBody, QStringLiteral("REGLEMENT_id")),
                     n.col(kBody, QStringLiteral("REGLEMENT_echeance_date")),
                     n.col(kBody, QStringLiteral("REGLEMENT_ligne")),
                     n.col(kBody, QStringLiteral("Enr"))),
            {enr});
        while (q.next()) lines.append(data::Record::fromQuery(bodyDef(), q));
    }
    const bool redraw = body.redraw();
    body.setRedraw(false);
    QVariantList carried;
    Money carriedTotal;
    QStringList filled;
    for (const data::Record& line : lines) {
        const QString type = line.value(QStringLiteral("REGLEMENT_type")).toString();
        const QVariant v = line.value(QStringLiteral("REGLEMENT_montant"));
        const Money amount = v.isNull() || !v.isValid() ? Money() : v.value<Money>();
        QString prefix;
        QString suffix;
        bool refund = false;
        if (type == QStringLiteral("AC")) {
            prefix = QStringLiteral("ACOMPTE_");
        } else if (type.startsWith(QStringLiteral("RB"))) {
            prefix = QStringLiteral("REMBOURSEMENT_");
            suffix = type.mid(2);
            refund = true;
        } else if (type.startsWith(QLatin1Char('R'))) {
            prefix = QStringLiteral("REGLEMENT_");
            suffix = type.mid(1);
        }
        const QString amountKey = prefix + QStringLiteral("montant") + suffix;
        if (prefix.isEmpty() || !body.exists(amountKey) || filled.contains(amountKey)) {
            // Kept aside, never dropped: the panel has no row for it.
            carried << line.enr();
            carriedTotal += amount;
            continue;
        }
        filled << amountKey;
        const Money shown = refund ? -amount : amount;
        body.setValue(prefix + QStringLiteral("date") + suffix,
                      shortDate(line.value(QStringLiteral("REGLEMENT_date")).toDate()));
        body.setValue(amountKey, prefix == QStringLiteral("REGLEMENT_") && shown.isZero()
                                     ? QString()
                                     : currencyText(shown));
        body.setValue(prefix + QStringLiteral("mode") + suffix,
                      line.value(QStringLiteral("REGLEMENT_mode")).toString());
        body.setValue(prefix + QStringLiteral("piece") + suffix,
                      line.value(QStringLiteral("REGLEMENT_piece")).toString());
    }
    ui::PanelItem* holder = body.item(kBodyCarriedKey);
    if (!carried.isEmpty()) {
        if (!holder)
            holder = body.add(PaymentItem::ReadOnly, kBodyCarriedKey,
                              QStringLiteral("Règlements conservés :"));
        holder->setValue(currencyText(carriedTotal));
        holder->setTag(carried);
    } else if (holder) {
        body.remove(holder);
    }
    body.setRedraw(redraw);
    RefreshBodyPayments(body);
}

void SaveBodyPayments(data::Connection& conn, qint64 enr, const ui::Panel& body) {
    const SqlNames n(conn.dialect());
    QList<data::Record> carried;
    if (const ui::PanelItem* holder = body.item(kBodyCarriedKey))
        for (const QVariant& key : holder->tag().toList())
            if (std::optional<data::Record> r =
                    data::Record::load(conn, bodyDef(), key.toLongLong());
                r && r->value(QStringLiteral("REGLEMENT_id")).toLongLong() == enr)
                carried.append(*r);
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                  .arg(n.table(kBody), n.col(kBody, QStringLiteral("REGLEMENT_id"))),
              {enr});
    int counter = 0;
    auto write = [&](const QString& type, const QString& prefix, const QString& suffix,
                     Money amount, bool always) {
        const QDate date = core::readDate(body.text(prefix + QStringLiteral("date") + suffix));
        if (amount.isZero() && !(always && date.isValid()))
            return;
        data::Record line(bodyDef());
        line.setValue(QStringLiteral("REGLEMENT_id"), enr);
        line.setValue(QStringLiteral("REGLEMENT_type"), type);
        line.setValue(QStringLiteral("REGLEMENT_ligne"), ++counter);
        if (!amount.isZero()) {
            line.setValue(QStringLiteral("REGLEMENT_echeance_montant"),
                          QVariant::fromValue(amount));
            line.setValue(QStringLiteral("REGLEMENT_montant"), QVariant::fromValue(amount));
            line.setValue(QStringLiteral("REGLEMENT_echeance_monnaie"), QStringLiteral("€"));
            line.setValue(QStringLiteral("REGLEMENT_montant_monnaie"), QStringLiteral("€"));
        }
        if (date.isValid()) {
            line.setValue(QStringLiteral("REGLEMENT_echeance_date"), date);
            line.setValue(QStringLiteral("REGLEMENT_date"), date);
        }
        const QString mode = body.text(prefix + QStringLiteral("mode") + suffix);
        const QString piece = body.text(prefix + QStringLiteral("piece") + suffix);
        if (!mode.isEmpty())
            line.setValue(QStringLiteral("REGLEMENT_mode"), mode.left(5));
        if (!piece.isEmpty())
            line.setValue(QStringLiteral("REGLEMENT_piece"), piece.left(25));
        line.insert(conn);
    };
    write(QStringLiteral("AC"), QStringLiteral("ACOMPTE_"), QString(),
          amountOf(&body, QStringLiteral("ACOMPTE_montant")), false);
    for (int i = 1; body.exists(QStringLiteral("REGLEMENT_montant") + QString::number(i)); ++i)
        write(QStringLiteral("R") + QString::number(i), QStringLiteral("REGLEMENT_"),
              QString::number(i),
              amountOf(&body, QStringLiteral("REGLEMENT_montant") + QString::number(i)), true);
    write(QStringLiteral("RB"), QStringLiteral("REMBOURSEMENT_"), QString(),
          -amountOf(&body, QStringLiteral("REMBOURSEMENT_montant")), false);
    for (const data::Record& source : carried) {
        data::Record line(bodyDef());
        for (const data::ColumnDef& c : source.table().columns)
            if (c.name != QStringLiteral("Enr"))
                line.setValue(c.name, source.value(c.name));
        line.setValue(QStringLiteral("REGLEMENT_ligne"), ++counter);
        line.insert(conn);
    }
}

void RefreshBodyPayments(ui::Panel& body) {
    const Money total = amountOf(&body, QStringLiteral("ACOMPTE_montant")) + paymentsOf(body) -
                        amountOf(&body, QStringLiteral("REMBOURSEMENT_montant")) +
                        amountOf(&body, kBodyCarriedKey);
    const Money cost = amountOf(&body, QStringLiteral("ORGANISME_cout"));
    body.setValue(QStringLiteral("ORGANISME_reglements"), total.toString(Money::Format::Standard));
    const Money balance = cost - total;
    if (ui::PanelItem* solde = body.item(QStringLiteral("ORGANISME_solde"))) {
        const bool redraw = body.redraw();
        body.setRedraw(false);
        solde->setValue(currencyText(balance));
        setBalanceState(*solde, balanceStateOf(balance));
        body.setRedraw(redraw);
    }
}

Money BodyPaymentBalance(const ui::Panel& body, const QString& key) {
    const Money cost = amountOf(&body, QStringLiteral("ORGANISME_cout"));
    const Money deposit = amountOf(&body, QStringLiteral("ACOMPTE_montant"));
    const Money refund = amountOf(&body, QStringLiteral("REMBOURSEMENT_montant"));
    const Money aside = amountOf(&body, kBodyCarriedKey);
    if (key.compare(QStringLiteral("ACOMPTE_montant"), Qt::CaseInsensitive) == 0)
        return cost - paymentsOf(body) + refund - aside;
    if (key.contains(QStringLiteral("REGLEMENT_montant"), Qt::CaseInsensitive))
        return cost - deposit - paymentsOf(body, key) + refund - aside;
    if (key.compare(QStringLiteral("REMBOURSEMENT_montant"), Qt::CaseInsensitive) == 0)
        return deposit + paymentsOf(body) + aside - cost;
    return cost;
}

}  // namespace qm::activity
