#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "ui/model/list/list_data.h"

namespace qm::core {
class Clock;
class MacroRunner;
class MessageService;
}  // namespace qm::core
namespace qm::data {
class Connection;
}

namespace qm::members::history {

// The member the history is filled for, as read from the register's current row.
struct HistoryMember {
    QString reference;
    QString firstNames;
    QString name;
    // "Prénoms Nom - référence", the band's label.
    QString label() const;
};

struct HistoryRequest {
    HistoryMember member;
    QString fromText, toText;    // the period as the criteria bar holds it
    bool scheduleOn = false;     // "option3"
    QString scheduleText;        // "date3"
    bool allowanceMode = false;  // OD_allocationLoisirs
    QSet<QString> checked;       // the column items ticked
    QString procedureNotTaken, procedureLeisure, procedureUsed;  // CE_allocation…
};

struct HistoryResult {
    enum class Status { Loaded, NoMember, DateRefused };
    Status status = Status::NoMember;
    HistoryMember member;  // the member the rows belong to: statements and mail use this one
    QDate from, to;
    ui::ListData data;
};

// The columns of the grid: 12 in allowance mode, 10 otherwise.
QList<ui::ListColumn> historyColumns(bool allowanceMode);

// Fills the history of one member: the registrations starting in the period from the shared
// member history query, sorted in code, then in allowance mode the lines the macros compute,
// then everything on "Activité". Without a member nothing runs; a period that is no date shows
// 50901 and leaves the grid empty.
HistoryResult queryHistory(data::Connection& conn, const core::Clock& clock,
                           const HistoryRequest& request, core::MacroRunner* macros,
                           core::MessageService* messages);

// The statement's header: four lines.
QString statementHeader(const HistoryResult& result, const QString& fromText,
                        const QString& toText);

// The mail of a statement.
inline const QString kHistoryMailCaption = QStringLiteral("Un Courriel à envoyer");
QString historyMailBody();
QString historyMailSubject(const QString& organisation, const QString& fromText,
                           const QString& toText);

struct MailChoice {
    QString body;
    bool drafts = true, deliveryReceipt = false, readReceipt = false;
};
enum class HistoryMailOutcome { NothingToSend, Cancelled, Sent, Failed };

// Mails the statement of the member the grid was filled for (never the register's row of the
// moment): nothing without rows or a usable address; `ask` shows the dialog (nullopt when
// abandoned); `send` writes the PDF and hands it to the mail channel, true when it went. The
// confirmation "Un Courriel a été envoyé !" follows a mail that went, only.
HistoryMailOutcome mailHistory(
    data::Connection& conn, const HistoryResult& shown,
    const std::function<std::optional<MailChoice>(const QString& defaultBody)>& ask,
    const std::function<bool(const QString& address, const MailChoice& choice)>& send,
    core::MessageService* messages);

}  // namespace qm::members::history

namespace qm::members::history {

// The member of a register row (OD's Enr); an empty reference when there is none.
HistoryMember historyMemberOfRow(data::Connection& conn, qint64 enr);

}  // namespace qm::members::history
