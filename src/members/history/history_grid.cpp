#include "members/history/history_grid.h"

#include <numeric>

#include "core/dates.h"
#include "core/money.h"
#include "core/services/macro_runner.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "data/query.h"
#include "members/queries/query_messages.h"
#include "rules/family.h"
#include "rules/member_history.h"
#include "rules/member_lookups.h"
#include "ui/model/list/french_collation.h"

namespace qm::members::history {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kGiftVouchers = QStringLiteral("Bons d'achat");

core::Money macroAmount(core::MacroRunner* macros, const QString& procedure, const QString& member,
                        const QString& fromText) {
    if (!macros || procedure.isEmpty())
        return {};
    QVariantList args{member, fromText};
    const core::MacroResult r = macros->run(u("Fonctions"), procedure, args);
    if (!r.ok)
        return {};
    bool number = false;
    const double value = r.value.toDouble(&number);
    if (number && r.value.typeId() != QMetaType::QString)
        return core::Money::fromDouble(value).rounded(2);
    return core::Money::tryParse(r.value.toString()).value_or(core::Money()).rounded(2);
}

}  // namespace

QString HistoryMember::label() const {
    return firstNames + QChar(' ') + name + u(" - ") + reference;
}

QList<ui::ListColumn> historyColumns(bool allowanceMode) {
    auto money = [](const char* key) {
        return ui::ListColumn::money(u(key), core::Money::Format::Standard);
    };
    ui::ListColumn points = ui::ListColumn::integer(u("Points"));
    points.groupDigits = true;
    QList<ui::ListColumn> cols = {
        ui::ListColumn::text(u("Activité")), ui::ListColumn::text(u("Libellé")),
        ui::ListColumn::text(u("Commission")), ui::ListColumn::text(u("Analytique")), points};
    if (allowanceMode)
        cols << money("Alloc. n-1") << money("Alloc. n");
    cols << money("Participation") << money("Coût adhérent") << money("Autres part.")
         << money("Coût total") << money("Reste");
    return cols;
}

HistoryResult queryHistory(data::Connection& conn, const core::Clock& clock,
                           const HistoryRequest& request, core::MacroRunner* macros,
                           core::MessageService* messages) {
    HistoryResult result;
    result.data = ui::ListData(historyColumns(request.allowanceMode));
    result.member = request.member;
    if (request.member.reference.isEmpty())
        return result;
    const QDate from = core::readDate(request.fromText), to = core::readDate(request.toText);
    if (!from.isValid() || !to.isValid()) {
        if (messages)
            messages->timedMsgBox(queries::kDateWrong, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                  queries::kDateTitle, 30);
        result.status = HistoryResult::Status::DateRefused;
        return result;
    }
    result.from = from;
    result.to = to;
    const QDate due = request.scheduleOn ? core::readDate(request.scheduleText) : QDate();
    // The member-number column compares without case on both engines, and its index serves it.
    const rules::SqlFragment filter{u("ACTIVITES.ACTIVITE_matricule = ? AND "
                                      "ACTIVITES.ACTIVITE_date_debut BETWEEN ? AND ?"),
                                    {request.member.reference, from, to}};
    const rules::SqlFragment sql = rules::memberHistoryQuery(conn, filter, due);

    struct Line {
        QDate start;
        qint64 enr = 0;
        QString activity, label, commission, analytic;
        QVariant points;
        core::Money allocPrevious, ce, family, total, rest;
        bool allocPreviousSet = false, allocation = false;
    };
    std::vector<Line> lines;
    if (!sql.isEmpty()) {
        data::Query q = conn.query(sql.sql, sql.binds);
        while (q.next()) {
            Line l;
            l.start = q.date(u("date_debut"));
            l.enr = q.integer(u("Enr"));
            l.activity = q.text(u("activite"));
            l.label = q.text(u("libelle"));
            l.commission = q.text(u("commission"));
            l.analytic = q.text(u("analytique"));
            l.points = q.value(u("points"));
            l.allocPreviousSet = !q.isNull(u("ALLOCATION_n_1"));
            l.allocPrevious = q.money(u("ALLOCATION_n_1"));
            l.ce = q.money(u("TOTAL_ce"));
            l.family = q.money(u("TOTAL_famille"));
            l.total = q.money(u("TOTAL_total"));
            l.rest = q.money(u("TOTAL_reste"));
            l.allocation = q.boolean(u("allocation"));
            lines.push_back(std::move(l));
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.start != b.start)
            return !a.start.isValid() || (b.start.isValid() && a.start < b.start);
        return a.enr < b.enr;
    });

    ui::ListData& d = result.data;
    const int cAlloc1 = d.columnIndex(u("Alloc. n-1")), cAlloc = d.columnIndex(u("Alloc. n"));
    const int cCe = d.columnIndex(u("Participation"));
    auto checked = [&](const char* key) { return request.checked.contains(u(key)); };
    for (const Line& l : lines) {
        const int r = d.appendRow(l.enr);
        d.setText(r, 0, l.activity);
        d.setText(r, 1, l.label);
        if (checked("Commission") && !l.commission.isEmpty())
            d.setText(r, 2, l.commission);
        if (checked("Analytique") && !l.analytic.isEmpty())
            d.setText(r, 3, l.analytic);
        if (checked("Points") && !l.points.isNull())
            d.setInteger(r, 4, l.points.toLongLong());
        if (request.allowanceMode) {
            if (l.allocPreviousSet && !l.allocPrevious.isZero())
                d.setMoney(r, cAlloc1, -l.allocPrevious);
            if (l.allocation && l.activity != kGiftVouchers)
                d.setMoney(r, cAlloc, -(l.ce - l.allocPrevious));
        }
        d.setMoney(r, cCe, l.ce);
        d.setMoney(r, cCe + 1, l.family);
        d.setMoney(r, cCe + 2,
                   l.activity == kGiftVouchers ? core::Money() : l.total - l.ce - l.family);
        d.setMoney(r, cCe + 3, l.total);
        d.setMoney(r, cCe + 4, l.rest);
    }
    if (request.allowanceMode) {
        const QString member = request.member.reference;
        auto line = [&](const QString& label, int column, core::Money amount) {
            if (amount.isZero())
                return;
            const int r = d.appendRow();
            d.setText(r, 0, u(" Allocations"));
            d.setText(r, 1, label);
            d.setMoney(r, column, amount);
        };
        line(u("Allocations non prises n-1"), cAlloc1,
             macroAmount(macros, request.procedureNotTaken, member, request.fromText));
        if (checked("Alloc. n")) {
            const QString year = rules::referenceYearForDate(conn, clock, request.fromText, true);
            line(u("Loisirs ") + year, cAlloc,
                 macroAmount(macros, request.procedureLeisure, member, request.fromText));
            line(u("Utilisés"), cAlloc,
                 -macroAmount(macros, request.procedureUsed, member, request.fromText));
        }
    }
    // The list shows the rows in the order of "Activité" (the allowance lines first).
    std::vector<int> order(static_cast<size_t>(d.rowCount()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ui::compareFrench(d.textAt(a, 0), d.textAt(b, 0)) < 0;
    });
    d.keepRows(order);
    result.status = HistoryResult::Status::Loaded;
    return result;
}

QString statementHeader(const HistoryResult& result, const QString& fromText,
                        const QString& toText) {
    return QStringList{u(" Historique des activités"), result.member.label(), u("du ") + fromText,
                       u("au ") + toText}
        .join(QChar('\n'));
}

QString historyMailBody() {
    return QStringList{u("Le Comité d'entreprise vous prie de bien vouloir prendre connaissance "
                         "du décompte ci-joint."),
                       QString(),
                       u("Restant à votre disposition pour tout complément "
                         "d'information."),
                       QString(),
                       u("Cordialement,"),
                       u("Le Comité d'entreprise")}
        .join(u("\r\n"));
}

QString historyMailSubject(const QString& organisation, const QString& fromText,
                           const QString& toText) {
    return organisation + u(" - Historique des activités du ") + fromText + u(" au ") + toText;
}

HistoryMailOutcome mailHistory(
    data::Connection& conn, const HistoryResult& shown,
    const std::function<std::optional<MailChoice>(const QString& defaultBody)>& ask,
    const std::function<bool(const QString& address, const MailChoice& choice)>& send,
    core::MessageService* messages) {
    if (shown.status != HistoryResult::Status::Loaded || shown.data.rowCount() == 0 ||
        shown.member.reference.isEmpty())
        return HistoryMailOutcome::NothingToSend;
    QString address;
    if (!rules::memberEmail(conn, shown.member.reference, address))
        return HistoryMailOutcome::NothingToSend;
    const std::optional<MailChoice> choice = ask(historyMailBody());
    if (!choice)
        return HistoryMailOutcome::Cancelled;
    if (!send(address, *choice))
        return HistoryMailOutcome::Failed;
    if (messages)
        messages->timedMsgBox(u("Un Courriel a été envoyé !"), core::MsgKind::Ok,
                              core::MsgAnswer::Ok, u("Envoi Courriels"), 30);
    return HistoryMailOutcome::Sent;
}

}  // namespace qm::members::history

namespace qm::members::history {

HistoryMember historyMemberOfRow(data::Connection& conn, qint64 enr) {
    HistoryMember m;
    if (enr == 0)
        return m;
    data::Query q = conn.query(
        QStringLiteral("SELECT OD_matricule, OD_prenoms, OD_nom FROM OD WHERE Enr = ?"), {enr});
    if (q.next()) {
        m.reference = q.value(0).toString();
        m.firstNames = q.value(1).toString();
        m.name = q.value(2).toString();
    }
    return m;
}

}  // namespace qm::members::history
