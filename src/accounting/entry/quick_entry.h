#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/money.h"
#include "core/services/services.h"

namespace qm::accounting {

class AccountingContext;

// The four guided entries: one header account against up to ten lines (receipts: 200).
enum class QuickKind { Sales, Receipts, Purchases, Payments };

struct QuickHeader {
    QString journal;
    QString date;  // as typed
    QString account;
    QString amount;  // "Standard", kept positive
    QString label;
    QString piece;
    QString analytic;  // sales and purchases
    QString pointage;  // sales and purchases
    QString dueDate;   // sales and purchases
};

struct QuickLine {
    QString account;
    QString amount;  // "Standard", kept positive
    QString label;   // empty: the header's
    QString analytic;
    QString pointage;  // receipts and supplier payments
};

// What the window is titled, the journal type it offers, the accounts of the header and of the
// lines, and how many lines it has.
struct QuickDef {
    QuickKind kind;
    QString form;
    QString caption;
    int navigatorId;
    QString journalType;
    QString headerAccountCaption;
    QString lineAccountCaption;
    int lineCount;
};
const QuickDef& quickDef(QuickKind kind);

// The controller of a quick entry: amounts read exactly, totals and balance, the balance of an
// account as it will stand, the checks, and the save as one entry with one key, numbered under
// the journal's numbering lock, after the question and never while it waits.
class QuickEntry {
public:
    QuickEntry(QuickKind kind, AccountingContext& context, core::Services services);

    const QuickDef& definition() const { return def_; }
    QuickHeader& header() { return header_; }
    QList<QuickLine>& lines() { return lines_; }
    bool isModified() const { return modified_; }
    void setModified() { modified_ = true; }

    // An amount typed in the header or a line: its absolute value in "Standard", empty for 0.
    static QString amountText(const QString& typed);
    void setHeaderAmount(const QString& typed);
    void setLineAmount(int line, const QString& typed);
    // Space: the amount still to share out; the header's label.
    void fillLineAmount(int line);
    void fillLineLabel(int line);

    struct Totals {
        core::Money debit;
        core::Money credit;
        bool balanced() const { return debit == credit && !debit.isZero(); }
    };
    Totals totals() const;

    struct AccountPanel {
        bool found = false;
        QString label;
        core::Money balance;  // debit positive, once this entry is written
        bool analytic = false;
        QString defaultAnalytic;
    };
    // `headerMode`: the header's account (with the header amount); otherwise a line's account
    // (with every line on it).
    AccountPanel accountPanel(const QString& account, bool headerMode) const;

    // The first header row that fails (0 journal, 1 date, 2 account, 3 amount, 4 label).
    std::optional<int> checkHeader() const;
    // The first line that fails and its column (1 account, 2 amount); blank lines are skipped.
    std::optional<std::pair<int, int>> checkLines() const;

    // The journals of the kind's type ("code -> label" pairs) and the accounts the header and the
    // lines offer, of the working exercice.
    QList<std::pair<QString, QString>> journals() const;
    QList<std::pair<QString, QString>> headerAccounts() const;
    QList<std::pair<QString, QString>> lineAccounts() const;

    struct SaveResult {
        bool saved = false;
        std::optional<int> headerRow;
        std::optional<std::pair<int, int>> lineCell;
        QString message;
        qint64 key = 0;  // ECRITURE_cle of the entry written
    };
    // Checks, asks whether to transfer the lines, then writes them in one short transaction. "Non"
    // writes nothing and keeps the entry.
    SaveResult save();
    void clear();

private:
    core::Money headerAmount() const;
    core::Money lineAmount(int line) const;
    bool headerIsDebit() const;
    QList<std::pair<QString, QString>> accounts(const QString& where,
                                                const QVariantList& binds) const;

    const QuickDef& def_;
    AccountingContext& context_;
    core::Services services_;
    QuickHeader header_;
    QList<QuickLine> lines_;
    bool modified_ = false;
};

}  // namespace qm::accounting
