#include "activity/payment_lines.h"

#include <QList>
#include <QSet>

#include "activity/payment_panels.h"
#include "activity/sql_names.h"
#include "core/dates.h"
#include "core/french_format.h"
#include "core/text.h"
#include "data/catalogue/catalogue.h"
#include "rules/text_helpers.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

using core::Money;

namespace {

const QString kLines = QStringLiteral("ACTIVITES_reglements");
const QString kTill = QStringLiteral("CAISSES");

const data::TableDef& def(const QString& table) {
    return *data::Catalogue::instance().table(table);
}

// What a stored type maps to on the payments panel.
struct LineKind {
    enum Kind { Deposit, Payment, Refund, Schedule } kind = Schedule;
    QString suffix;  // payment number, refund number ("" for the first refund)
};

LineKind kindOf(const QString& type) {
    if (type == QStringLiteral("AC"))
        return {LineKind::Deposit, {}};
    if (type == QStringLiteral("RB"))
        return {LineKind::Refund, {}};
    if (type.size() == 3 && type.startsWith(QStringLiteral("RB")) && type[2] >= QLatin1Char('2') &&
        type[2] <= QLatin1Char('9'))
        return {LineKind::Refund, type.mid(2)};
    if (type.startsWith(QLatin1Char('R')) && type.size() >= 2) {
        bool ok = false;
        const int n = type.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 10 && type.mid(1) == QString::number(n))
            return {LineKind::Payment, QString::number(n)};
    }
    return {};
}

QString prefixOf(LineKind::Kind kind) {
    switch (kind) {
        case LineKind::Deposit:
            return QStringLiteral("ACOMPTE_");
        case LineKind::Payment:
            return QStringLiteral("REGLEMENT_");
        case LineKind::Refund:
            return QStringLiteral("REMBOURSEMENT_");
        case LineKind::Schedule:
            break;
    }
    return {};
}

Money moneyOf(const data::Record& r, const char* column) {
    const QVariant v = r.value(QString::fromLatin1(column));
    return v.isNull() || !v.isValid() ? Money() : v.value<Money>();
}

QString textOf(const data::Record& r, const char* column) {
    return r.value(QString::fromLatin1(column)).toString();
}

QString dateTextOf(const data::Record& r, const char* column) {
    return shortDate(r.value(QString::fromLatin1(column)).toDate());
}

qint64 referenceOf(const ui::Panel* panel, const QString& key) {
    return panel ? qint64(core::leadingNumber(panel->text(key))) : 0;
}

void setItem(ui::Panel& panel, const QString& key, const QString& text, int type, bool locked) {
    if (ui::PanelItem* item = panel.item(key)) {
        item->setValue(text);
        item->setItemType(locked ? PaymentItem::ReadOnly : type);
    }
}

QList<data::Record> readLines(data::Connection& conn, qint64 enr) {
    const SqlNames n(conn.dialect());
    const QString due = n.col(kLines, QStringLiteral("REGLEMENT_echeance_date"));
    data::Query q = conn.query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY CASE WHEN %3 IS NULL THEN 0 ELSE 1 "
                       "END, %3, %4, %5")
            .arg(n.table(kLines), n.col(kLines, QStringLiteral("REGLEMENT_id")), due,
                 n.col(kLines, QStringLiteral("REGLEMENT_ligne")),
                 n.col(kLines, QStringLiteral("Enr"))),
        {enr});
    QList<data::Record> lines;
    while (q.next()) lines.append(data::Record::fromQuery(def(kLines), q));
    return lines;
}

}  // namespace

void LoadPaymentLines(ActivityContext& ctx, const SheetPanels& sheet, qint64 enr, Money amountDue,
                      const QString& cancelReason, bool reversed, const SheetTraits& traits) {
    data::Connection& conn = ctx.conn;
    const SqlNames n(conn.dialect());
    Money balance = cancelReason.isEmpty() ? amountDue : Money();
    const QVariant allocation = conn.scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(n.col(QStringLiteral("ACTIVITES"), QStringLiteral("ACTIVITE_ventilation")),
                 n.table(QStringLiteral("ACTIVITES")),
                 n.col(QStringLiteral("ACTIVITES"), QStringLiteral("Enr"))),
        {enr});
    const bool allocated = allocation.isValid() && !allocation.isNull() && allocation.toInt() != 0;
    const QList<data::Record> lines = readLines(conn, enr);

    ui::Panel* payments = sheet.payments;
    ui::Panel& schedule = *sheet.schedule;
    const bool redraw = schedule.redraw();
    schedule.setRedraw(false);
    schedule.clear();

    QSet<QString> filled;
    QVariantList carried;
    Money carriedTotal;
    int k = 0;
    const int amountType = traits.plainTextAmounts ? PaymentItem::Text : PaymentItem::Amount;
    for (const data::Record& line : lines) {
        const Money paid = moneyOf(line, "REGLEMENT_montant");
        balance -= paid;
        QString reference;
        bool locked = false;
        const qint64 entry = line.value(QStringLiteral("REGLEMENT_compta")).toLongLong();
        if (!ctx.settings.withoutAccounting && entry != 0) {
            reference = QString::number(entry);
            locked = line.value(QStringLiteral("REGLEMENT_virement")).toBool() || allocated ||
                     ctx.accounting.GetEntryState(entry);
        }
        const LineKind kind = kindOf(textOf(line, "REGLEMENT_type"));
        if (kind.kind != LineKind::Schedule) {
            const QString prefix = prefixOf(kind.kind);
            const QString amountKey = prefix + QStringLiteral("montant") + kind.suffix;
            const bool refund = kind.kind == LineKind::Refund;
            const QString caption =
                kind.kind == LineKind::Deposit
                    ? QStringLiteral("Acompte")
                    : paymentCaption(refund,
                                     refund && kind.suffix.isEmpty() ? QString() : kind.suffix,
                                     isCouncilRefunds(payments));
            if (payments && payments->exists(amountKey) && !filled.contains(amountKey.toLower())) {
                filled.insert(amountKey.toLower());
                setItem(*payments, prefix + QStringLiteral("date") + kind.suffix,
                        dateTextOf(line, "REGLEMENT_date"), PaymentItem::Date, locked);
                setItem(*payments, amountKey, currencyText(refund ? -paid : paid), amountType,
                        locked);
                setItem(*payments, prefix + QStringLiteral("mode") + kind.suffix,
                        textOf(line, "REGLEMENT_mode"), PaymentItem::ModeList, locked);
                setItem(*payments, prefix + QStringLiteral("piece") + kind.suffix,
                        textOf(line, "REGLEMENT_piece"), PaymentItem::Text, locked);
                payments->setValue(prefix + QStringLiteral("compta") + kind.suffix, reference);
            } else {
                // No row of this sheet can show the line: it is kept as it is stored.
                carried << line.enr();
                carriedTotal += paid;
            }
            addRecapBlock(schedule, caption, paid.isZero() ? QString() : currencyText(paid),
                          dateTextOf(line, "REGLEMENT_date"), textOf(line, "REGLEMENT_mode"),
                          textOf(line, "REGLEMENT_piece"), true);
            continue;
        }
        const Money due = moneyOf(line, "REGLEMENT_echeance_montant");
        ScheduleLine s;
        s.dueDate = dateTextOf(line, "REGLEMENT_echeance_date");
        s.dueAmount = currencyText(due);
        s.reference = reference;
        // A payment made against an instalment keeps its date even when nothing was due.
        if (!due.isZero() || !paid.isZero())
            s.paidDate = dateTextOf(line, "REGLEMENT_date");
        if (!paid.isZero()) {
            s.paidAmount = currencyText(paid);
            s.mode = textOf(line, "REGLEMENT_mode");
            s.piece = textOf(line, "REGLEMENT_piece");
        }
        ui::PanelItem* group = addScheduleLine(schedule, ++k, s);
        setScheduleLineBalance(*group, due, paid);
    }

    if (payments) {
        ui::PanelItem* holder = payments->item(kCarriedKey);
        if (!carried.isEmpty()) {
            if (!holder)
                holder = payments->add(PaymentItem::ReadOnly, kCarriedKey,
                                       QStringLiteral("Règlements conservés :"));
            holder->setValue(currencyText(carriedTotal));
            holder->setTag(carried);
        } else if (holder) {
            payments->remove(holder);
        }
    }
    setScheduleResult(schedule, balance, reversed);
    if (ui::PanelItem* result = schedule.item(kResultKey))
        result->setSelected(true);
    schedule.setRedraw(redraw);
}

namespace {

struct LineWriter {
    ActivityContext& ctx;
    qint64 enr;
    QString tillCode;
    QString tillLabel;
    QString member;
    bool councilPays;
    int counter = 0;

    void till(const QString& date, const QString& mode, const QString& operation, Money stored,
              const QString& piece) {
        // Money received shows positive in the till; the other way round when the council pays.
        const Money amount = councilPays ? -stored : stored;
        WriteCashLine(ctx.conn, tillCode, enr, date, mode, member, operation, tillLabel,
                      core::formatGeneral(amount), piece);
    }

    // Payment, refund or deposit row of the payments panel.
    void row(const ui::Panel& p, const QString& prefix, const QString& suffix, const QString& type,
             bool refund, const QString& operation) {
        const Money typed = amountOf(&p, prefix + QStringLiteral("montant") + suffix);
        if (typed.isZero())
            return;
        const Money stored = refund ? -typed : typed;
        data::Record line(def(kLines));
        line.setValue(QStringLiteral("REGLEMENT_type"), type);
        line.setValue(QStringLiteral("REGLEMENT_id"), enr);
        line.setValue(QStringLiteral("REGLEMENT_ligne"), ++counter);
        line.setValue(QStringLiteral("REGLEMENT_echeance_montant"), QVariant::fromValue(stored));
        line.setValue(QStringLiteral("REGLEMENT_montant"), QVariant::fromValue(stored));
        line.setValue(QStringLiteral("REGLEMENT_echeance_monnaie"), QStringLiteral("€"));
        line.setValue(QStringLiteral("REGLEMENT_montant_monnaie"), QStringLiteral("€"));
        const QString dateText = p.text(prefix + QStringLiteral("date") + suffix);
        const QDate date = core::readDate(dateText);
        if (date.isValid()) {
            line.setValue(QStringLiteral("REGLEMENT_echeance_date"), date);
            line.setValue(QStringLiteral("REGLEMENT_date"), date);
        }
        const QString mode = p.text(prefix + QStringLiteral("mode") + suffix);
        const QString piece = p.text(prefix + QStringLiteral("piece") + suffix);
        if (!mode.isEmpty())
            line.setValue(QStringLiteral("REGLEMENT_mode"), mode.left(5));
        if (!piece.isEmpty())
            line.setValue(QStringLiteral("REGLEMENT_piece"), piece.left(25));
        const qint64 ref = referenceOf(&p, prefix + QStringLiteral("compta") + suffix);
        if (ref != 0)
            line.setValue(QStringLiteral("REGLEMENT_compta"), ref);
        line.insert(ctx.conn);
        if (!operation.isEmpty())
            till(dateText, mode, operation, stored, piece);
    }
};

}  // namespace

void SavePaymentLines(ActivityContext& ctx, qint64 enr, const QString& tillCode,
                      const SheetPanels& sheet, const QString& tillLabel, bool councilPays) {
    data::Connection& conn = ctx.conn;
    const SqlNames n(conn.dialect());
    const ui::Panel* payments = sheet.payments;

    // Lines held aside are read back before the rewrite deletes them.
    QList<data::Record> carried;
    if (const ui::PanelItem* holder = payments ? payments->item(kCarriedKey) : nullptr)
        for (const QVariant& key : holder->tag().toList())
            if (std::optional<data::Record> r =
                    data::Record::load(conn, def(kLines), key.toLongLong());
                r && r->value(QStringLiteral("REGLEMENT_id")).toLongLong() == enr)
                carried.append(*r);

    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 AND %3 = ?")
                  .arg(n.table(kTill),
                       conn.dialect().equalsNoCase(n.col(kTill, QStringLiteral("CAISSE_table"))),
                       n.col(kTill, QStringLiteral("CAISSE_enr"))),
              {tillCode, enr});
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                  .arg(n.table(kLines), n.col(kLines, QStringLiteral("REGLEMENT_id"))),
              {enr});

    LineWriter w{ctx,
                 enr,
                 tillCode,
                 tillLabel,
                 sheet.registration ? sheet.registration->text(QStringLiteral("ACTIVITE_matricule"))
                                    : QString(),
                 councilPays};
    if (payments) {
        // A loaded deposit goes back as it came: deposits are neither posted nor in the till.
        if (payments->exists(QStringLiteral("ACOMPTE_montant")))
            w.row(*payments, QStringLiteral("ACOMPTE_"), QString(), QStringLiteral("AC"), false,
                  QString());
        for (int i = 1; payments->exists(QStringLiteral("REGLEMENT_montant") + QString::number(i));
             ++i)
            w.row(*payments, QStringLiteral("REGLEMENT_"), QString::number(i),
                  QStringLiteral("R") + QString::number(i), false, QStringLiteral("Règlement"));
        for (int s = 1;; ++s) {
            const QString suffix = s == 1 ? QString() : QString::number(s);
            if (!payments->exists(QStringLiteral("REMBOURSEMENT_montant") + suffix))
                break;
            w.row(*payments, QStringLiteral("REMBOURSEMENT_"), suffix,
                  QStringLiteral("RB") + suffix, true, QStringLiteral("Remboursement"));
        }
    }
    for (const data::Record& source : carried) {
        data::Record line(def(kLines));
        for (const data::ColumnDef& c : source.table().columns)
            if (c.name != QStringLiteral("Enr"))
                line.setValue(c.name, source.value(c.name));
        line.setValue(QStringLiteral("REGLEMENT_ligne"), ++w.counter);
        line.insert(conn);
        const LineKind kind = kindOf(textOf(source, "REGLEMENT_type"));
        const Money stored = moneyOf(source, "REGLEMENT_montant");
        if (kind.kind == LineKind::Payment || kind.kind == LineKind::Refund)
            w.till(dateTextOf(source, "REGLEMENT_date"), textOf(source, "REGLEMENT_mode"),
                   kind.kind == LineKind::Payment ? QStringLiteral("Règlement")
                                                  : QStringLiteral("Remboursement"),
                   stored, textOf(source, "REGLEMENT_piece"));
    }
    if (const ui::Panel* k = sheet.schedule) {
        for (int i = 1; k->exists(QStringLiteral("REGLEMENT_ligne") + QString::number(i)); ++i) {
            const QString num = QString::number(i);
            const ui::PanelItem* group = k->item(QStringLiteral("REGLEMENT_ligne") + num);
            data::Record line(def(kLines));
            line.setValue(QStringLiteral("REGLEMENT_type"), QStringLiteral("EC"));
            line.setValue(QStringLiteral("REGLEMENT_id"), enr);
            line.setValue(QStringLiteral("REGLEMENT_ligne"), ++w.counter);
            line.setValue(QStringLiteral("REGLEMENT_ligne2"), i);
            const QDate due = core::readDate(group->caption());
            if (due.isValid())
                line.setValue(QStringLiteral("REGLEMENT_echeance_date"), due);
            line.setValue(QStringLiteral("REGLEMENT_echeance_montant"),
                          QVariant::fromValue(rules::parseAmountMoney(group->text())));
            line.setValue(QStringLiteral("REGLEMENT_echeance_monnaie"), QStringLiteral("€"));
            const QString dateText = k->text(QStringLiteral("REGLEMENT_date") + num);
            const QDate paidOn = core::readDate(dateText);
            if (paidOn.isValid())
                line.setValue(QStringLiteral("REGLEMENT_date"), paidOn);
            const Money paid = amountOf(k, QStringLiteral("REGLEMENT_montant") + num);
            if (!paid.isZero()) {
                line.setValue(QStringLiteral("REGLEMENT_montant"), QVariant::fromValue(paid));
                line.setValue(QStringLiteral("REGLEMENT_montant_monnaie"), QStringLiteral("€"));
            }
            const QString mode = k->text(QStringLiteral("REGLEMENT_mode") + num);
            const QString piece = k->text(QStringLiteral("REGLEMENT_piece") + num);
            if (!mode.isEmpty())
                line.setValue(QStringLiteral("REGLEMENT_mode"), mode.left(5));
            if (!piece.isEmpty())
                line.setValue(QStringLiteral("REGLEMENT_piece"), piece.left(25));
            const qint64 ref = referenceOf(k, QStringLiteral("REGLEMENT_compta") + num);
            if (ref != 0)
                line.setValue(QStringLiteral("REGLEMENT_compta"), ref);
            line.insert(conn);
            if (!paid.isZero())
                w.till(dateText, mode, QStringLiteral("Echéance"), paid, piece);
        }
    }
}

void WriteCashLine(data::Connection& conn, const QString& tillCode, qint64 enr, const QString& date,
                   const QString& mode, const QString& member, const QString& operation,
                   const QString& label, const QString& amount, const QString& piece) {
    const QDate d = core::readDate(date);
    if (!d.isValid())
        return;
    data::Record line(def(kTill));
    line.setValue(QStringLiteral("CAISSE_table"), tillCode.left(30));
    line.setValue(QStringLiteral("CAISSE_enr"), enr);
    line.setValue(QStringLiteral("CAISSE_monnaie"), QStringLiteral("€"));
    line.setValue(QStringLiteral("CAISSE_date"), d);
    line.setValue(QStringLiteral("CAISSE_mode"), mode.left(5));
    line.setValue(QStringLiteral("CAISSE_matricule"), member.left(15));
    line.setValue(QStringLiteral("CAISSE_operation"), operation.left(250));
    line.setValue(QStringLiteral("CAISSE_libelle"), label.left(250));
    line.setValue(QStringLiteral("CAISSE_piece"), piece.left(20));
    line.setValue(QStringLiteral("CAISSE_poste"), conn.identity().workstation.left(50));
    line.setValue(QStringLiteral("CAISSE_montant"),
                  QVariant::fromValue(rules::parseAmountMoney(amount)));
    line.insert(conn);
}

}  // namespace qm::activity
