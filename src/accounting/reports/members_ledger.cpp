#include "accounting/reports/members_ledger.h"

#include "core/dates.h"
#include "rules/member_history.h"

namespace qm::accounting::reports {

namespace {

const QColor kShade(200, 200, 250);
const QColor kRed(255, 0, 0);

// Columns of the member history, by position.
enum Column {
    Number = 0,
    Surname = 1,
    FirstNames = 2,
    Piece = 3,
    Activity = 4,
    Start = 5,
    Description = 7,
    Kind = 11,
    Paid = 13,
    Remaining = 14,
    FamilyShare = 15,
    CouncilShare = 16,
};

}  // namespace

QString memberRangeLine(const QString& caption, const QString& first, const QString& last) {
    if (first.trimmed().isEmpty() && last.trimmed().isEmpty())
        return {};
    QString line = caption + QStringLiteral(" :");
    if (!first.trimmed().isEmpty())
        line += QLatin1Char(' ') + first.trimmed();
    if (!last.trimmed().isEmpty())
        line += QStringLiteral(" - ") + last.trimmed();
    return line.trimmed();
}

output::ReportDocument printMembersLedger(data::Connection& conn, const MembersLedgerRequest& r,
                                          const ReportFrameInfo& frame,
                                          const RowObserver& observer) {
    Where w;
    w.add(periodCondition(QStringLiteral("ACTIVITES.ACTIVITE_date_debut"), r.from, r.to));
    w.add(equalityRangeCondition(QStringLiteral("OD.OD_agence"), r.agency1, r.agency2));
    w.add(equalityRangeCondition(QStringLiteral("OD.OD_service"), r.service1, r.service2));
    const rules::SqlFragment history =
        rules::memberHistoryQuery(conn, {w.sql(), w.binds()}, r.scheduleDate);
    if (history.isEmpty())
        return {};
    const QString sql = QStringLiteral(
                            "SELECT h.* FROM (%1) h ORDER BY h.OD_nom, h.OD_prenoms, "
                            "h.ACTIVITE_matricule, h.date_debut, h.Enr")
                            .arg(history.sql);

    output::ReportLayoutSpec spec = reportLayout(QStringLiteral("Edition du Grand Livre"),
                                                 {{1000, Qt::AlignLeft},
                                                  {1100, Qt::AlignLeft},
                                                  {1200, Qt::AlignLeft},
                                                  {4100, Qt::AlignLeft},
                                                  {1200, Qt::AlignRight},
                                                  {1200, Qt::AlignRight},
                                                  {1400, Qt::AlignRight}},
                                                 frame);
    spec.pageHeaderRows = {
        columnHeadingRow(
            {QStringLiteral("Date"), QStringLiteral("Activité"), QStringLiteral("N° Pièce"),
             QStringLiteral("Libellé écriture"), QStringLiteral("Coût adhérent"),
             QStringLiteral("Règlement"), QStringLiteral("Solde progressif")},
            kShade),
        emptyRow()};
    output::ReportBuilder b(spec);
    const QString title = QStringLiteral("Grand-Livre des Adhérents\nen Euro\n");
    b.setTitle(title);

    struct Sums {
        Money cost, paid, balance;
        bool isZero() const { return cost == Money() && paid == Money() && balance == Money(); }
    };
    Sums member, grand;
    auto amounts = [](const Sums& s) {
        return QStringList{amountText(s.cost), amountText(s.paid),
                           s.balance.toString(Money::Format::Standard)};
    };
    auto carry = [&](int) {
        output::CarryRows c;
        if (member.isZero())
            return c;
        c.atFoot = totalRow(QStringLiteral("à Reporter"), 4, amounts(member), false);
        c.atHead = totalRow(QStringLiteral("Report"), 4, amounts(member), false);
        return c;
    };
    auto closeMember = [&] {
        b.addRow(totalRow(QStringLiteral("Total Adhérents"), 4, amounts(member)));
        b.addRow(emptyRow());
        b.endBlock();
        grand.cost += member.cost;
        grand.paid += member.paid;
        grand.balance += member.balance;
        member = {};
    };

    data::Query q = streamQuery(conn, sql, history.binds);
    QString current;
    bool open = false;
    qint64 n = 0;
    while (q.next()) {
        ++n;
        if (observer && !observer(n))
            throw ReportStopped{};
        const Money remaining = q.money(Remaining);
        if (r.unsettledOnly && remaining == Money())
            continue;
        const QString number = q.value(Number).toString();
        if (!open || number != current) {
            if (open)
                closeMember();
            open = true;
            current = number;
            QString name = q.value(Surname).toString();
            const QString first = q.value(FirstNames).toString();
            if (!first.isEmpty())
                name = name.isEmpty() ? first : name + QLatin1Char(' ') + first;
            b.beginBlock((number + QLatin1Char(' ') + name).trimmed(), number, name, carry);
        }
        const bool council = q.value(Kind).toString() == QStringLiteral("R");
        const Money cost = council ? -q.money(CouncilShare) : q.money(FamilyShare);
        const Money paid = q.money(Paid);
        const QDate start = data::dateFromStorage(q.value(Start));
        Sums after = member;
        after.cost += cost;
        after.paid += paid;
        after.balance += remaining;
        b.addRow(textRow({start.isValid() ? core::formatFrenchDate(start) : QString(),
                          q.value(Activity).toString(), q.value(Piece).toString(),
                          q.value(Description).toString(), amountText(cost), amountText(paid),
                          after.balance.toString(Money::Format::Standard)},
                         {false, false, false, false, true, true, true}));
        member = after;  // after the row: a break before it carries the sums without it
    }
    if (!open)
        return {};
    closeMember();
    b.addRow(emptyRow());
    b.addRow(totalRow(QStringLiteral("Totaux Grand Livre OD"), 4, amounts(grand), true, kRed));
    b.addRow(emptyRow());
    return b.finish(r.toc, title + QStringLiteral("\nSommaire des Adhérents"));
}

}  // namespace qm::accounting::reports
