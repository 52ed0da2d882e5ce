#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "ui/model/panel/panel.h"

namespace qm::data {
class Connection;
}

namespace qm::payments {

// The numbering of one bank as LC_numeros keeps it: the last number printed, not the next.
struct ChequeNumbering {
    QString bank;
    QString mode;
    QString number;
};

// The numbering of `bank`, or of the default bank when `bank` is empty; nullopt when there is
// no such row or its number is Null (then bank and mode are not proposed either).
std::optional<ChequeNumbering> GetChequeNumbering(data::Connection& conn, const QString& bank);

// The number after `stored` (its leading digits plus one), padded with "0" on the left to the
// stored text's length: "000123" gives "000124", "0999" and "999" give "1000". Empty for none.
QString nextChequeNumber(const QString& stored);

// The cheque number `n` of a run whose first number was typed as a text of `width` characters:
// padded with "0" to that width, never cut.
QString chequeNumberText(qint64 n, int width);

// "Une Lettre Chèque à éditer", "3 Lettres Chèque à éditer".
QString chequeLettersCaption(int count);

// The four values of the dialog, read as the run reads them.
struct ChequeLetterRun {
    QString bank;
    QString mode;
    QString numberText;
    QString dateText;

    qint64 firstNumber() const;  // the numeric value of the number's leading digits
    QDate date() const;
    // Bank and mode given, a first number other than 0 and a real date.
    bool isComplete() const;
};

// The dialog "Lettres Chèque" (frmLettresChèque) without its window: its panel, filled at
// creation with the default bank, its mode, the next number and today's date; "Editer" accepts
// only a complete entry.
class ChequeLetterDialog {
public:
    ChequeLetterDialog(data::Connection& conn, const QDate& today);

    ui::Panel& panel() { return panel_; }
    // The item LC_SelectedRows, captioned by the caller with the count of letters.
    void setLetterCount(int count);
    ChequeLetterRun values() const;
    // "Editer": true (the dialog is confirmed) when the entry is complete; otherwise nothing
    // happens and the dialog stays open.
    bool confirm();
    bool isConfirmed() const { return confirmed_; }

private:
    data::Connection& conn_;
    ui::Panel panel_;
    bool confirmed_ = false;
};

// How many of the selected registrations would get a letter: those without any payment line
// whose payee (ACTIVITE_option) is filled. Keys of 0 are no registrations.
int countChequeLetterCandidates(data::Connection& conn, const QList<qint64>& keys);

}  // namespace qm::payments
