#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "accounting/ledger.h"
#include "accounting/processing/entry_numbering.h"
#include "core/money.h"
#include "output/document.h"

namespace qm::accounting::processing {

// A remittance of cheques to a bank: the rows of REMISES that share its day, bank and number.
struct RemittanceKey {
    QDate date;
    QString bank;  // COMPTE_id of the bank account
    int number = 1;
};

// A cheque waiting on the receipts account, as the remittance list shows it.
struct Cheque {
    qint64 enr = 0;
    QDate date;
    QString label;
    QString analytic;
    core::Money amount;
    QString piece;        // the cheque number
    bool ticked = false;  // part of the displayed remittance
    bool frozen = false;  // part of another remittance (remitted after the day): never changed
};

struct ChequeList {
    QList<Cheque> cheques;  // by date, then label, both descending
    // The label of the displayed remittance when it was validated; nullopt-like empty otherwise.
    bool validated = false;
    QString label;
};

// The receipts account of the settings (code, title): where cheques wait for their remittance.
QPair<QString, QString> ReceiptsAccount(Ledger& ledger);

// The banks a remittance can go to in `year` (COMPTE_id, COMPTE_intitule), accounts of class 5
// with a bank journal, by journal; and the one proposed (empty when none is the default).
QList<QPair<QString, QString>> RemittanceBanks(Ledger& ledger, const QString& year);
QPair<QString, QString> DefaultRemittanceBank(Ledger& ledger, const QString& year);

// The cheques of the working year that are not remitted at the key's day, and those of the
// remittance of the key; carry-forward and reversal lines are left out.
ChequeList LoadCheques(Ledger& ledger, const RemittanceKey& key);

// The ticks of a validation: the cheque lines ticked and those left unticked, in list order,
// frozen cheques left out of both.
struct RemittanceRequest {
    RemittanceKey key;
    QString label;
    QList<qint64> ticked;
    QList<qint64> unticked;
};

// What must be said or asked before a validation, found without writing anything.
struct RemittanceCheck {
    QString refusal;  // non-empty: told (titled `refusalTitle`) and nothing is done
    QString refusalTitle;
    bool silent = false;    // no bank or no bank journal: nothing is done, nothing is told
    QString nextYear;       // the entries go to that following year: to be confirmed
    bool modifies = false;  // the remittance was validated before: to be confirmed (40003)
    QString year;           // the year the entries go to
    QString journal;        // the bank's journal
};
RemittanceCheck CheckRemittance(Ledger& ledger, const RemittanceRequest& request);

// The question asked before a validated remittance is changed.
QString RemittanceChangeQuestion();
// The refusal of a change once a line of the remittance was reconciled on `day`.
QString RemittanceReconciledMessage(const QDate& day);
// "Attention ! Les écritures seront générées pour le dossier …".
QString RemittanceNextYearQuestion(const QString& year);

struct RemittanceConsent {
    bool nextYear = false;
    bool modification = false;
};

struct RemittanceOutcome {
    qint64 bankLine = 0;      // REMISE_ecriture1 (0: no new entry)
    qint64 clearingLine = 0;  // REMISE_ecriture2
    core::Money total;
    bool reversed = false;
};

// Validates a remittance in one transaction of its own, which checks again what was asked
// (Refused with the message to show, nothing written): reverses the former entry of a changed
// remittance, posts the bank line and the clearing line from one sum, that of the ticked cheques
// as stored, writes the REMISES rows of the ticked cheques and drops those of the unticked ones.
// A silent stop (no bank, no bank journal) answers nullopt.
std::optional<RemittanceOutcome> ValidateRemittance(Ledger& ledger,
                                                    const RemittanceRequest& request,
                                                    const RemittanceConsent& consent);

// The letter that goes to the bank with the cheques.
struct RemittanceLetter {
    QString organisation, town;  // LICENCE_nom, LICENCE_commune
    QString bankName, contact, address, postcode, city, rib;
    int number = 1;
    QString label;
    QString dateText;       // the remittance day as the window shows it
    QList<Cheque> cheques;  // the ticked cheques, frozen ones left out
};

// The bank's address of the working year into `letter`; false when the account is not in the
// year's chart.
bool LoadRemittanceBank(Ledger& ledger, const QString& bank, RemittanceLetter& letter);

// "Madame, Monsieur, …" with the table of cheques, their count and total.
output::Document RemittanceLetterDocument(const RemittanceLetter& letter);

// The issuer's name of a cheque: its label up to the first " - ", trimmed.
QString ChequeIssuer(const QString& label);

}  // namespace qm::accounting::processing
