#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "accounting/ledger.h"
#include "accounting/processing/entry_numbering.h"
#include "core/money.h"

namespace qm::accounting::processing {

// "à Lettrer " lists the account's lines without a code, "Lettrées " those bearing one.
enum class LetteringMode { ToLetter, Lettered };

struct LetteringLine {
    qint64 enr = 0;
    QString type;
    QDate date;
    QString journal;
    QString label;
    core::Money debit;   // the amount when positive
    core::Money credit;  // the amount with its sign reversed when negative
    QString pointage;
    QString storedCode;  // ECRITURE_lettrage as loaded
    QString piece;
    QString analytic;
    core::Money amount() const { return debit - credit; }
};

struct LetteringRequest {
    QString year;
    QString account;
    LetteringMode mode = LetteringMode::ToLetter;
    QDate from, to;       // optional bounds
    bool filter = false;  // only the lines of `filterCode` (no code: the unlettered ones)
    QString filterCode;
};

struct LetteringLoad {
    QList<LetteringLine> lines;  // by date, then Enr, then journal
    QString nextCode;            // NextLetteringCode of the account's last code; empty: no account
};

// The lettrable accounts of the year, (COMPTE_id, COMPTE_intitule) by account number.
QList<QPair<QString, QString>> LettrableAccounts(Ledger& ledger, const QString& year);

// The account's lines of the request, and the code proposed for a new lettering.
LetteringLoad LoadLettering(Ledger& ledger, const LetteringRequest& request);

// The ticks of one lettering, on the lines of one load. Lettering ticks lines with the code
// of the moment; in the "Lettrées " mode a code is undone whole, so unticking a line unticks
// every line of its code (and ticking one of them ticks them all back).
class LetteringSheet {
public:
    LetteringSheet(LetteringMode mode, QList<LetteringLine> lines, QString code);

    LetteringMode mode() const { return mode_; }
    const QList<LetteringLine>& lines() const { return lines_; }
    // The code the next ticked line takes (upper case); the user may type another.
    const QString& code() const { return code_; }
    void setCode(const QString& code) { code_ = code.trimmed().toUpper(); }

    // The code shown on a line: empty when unticked.
    const QString& shownCode(int row) const { return shown_[row]; }
    void toggle(int row);
    bool isModified() const { return modified_; }

    int tickedCount() const;
    core::Money tickedDebit() const;
    core::Money tickedCredit() const;
    // "0,00", "20,00 Db", "20,00 Cr": the balance of the ticked lines.
    QString tickedBalanceText() const;
    // The codes of the ticked lines whose lines do not cancel out.
    QStringList unbalancedCodes() const;
    // Lettering: at least one line ticked and every code balanced; unlettering: at least one
    // line unticked.
    bool canSave() const;

private:
    LetteringMode mode_;
    QList<LetteringLine> lines_;
    QStringList shown_;
    QString code_;
    bool modified_ = false;
};

// Saves a lettering in one transaction of its own, which checks again what the sheet showed:
// lettering writes each ticked line's code and today's lettering date on lines still unlettered
// on the account, and refuses a code whose lines (those already bearing it included) do not
// cancel out; unlettering clears the whole code of each unticked line, with its date. The
// account's COMPTE_lettre takes `storedCode`. Refused with the message to show; nothing written.
void SaveLettering(Ledger& ledger, const QString& year, const QString& account,
                   const LetteringSheet& sheet, const QString& storedCode);

}  // namespace qm::accounting::processing
