#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include "accounting/ledger.h"

namespace qm::accounting {

// The accounts a sheet shows for its product: the product and charge accounts with their labels,
// and the outside body's account. An empty code is an account the sheet does not have.
struct ProductAccounts {
    QString product, productLabel;
    QString charge, chargeLabel;
    QString body, bodyLabel;
};

// A payment mode's two sides: [0] receipts (set "1"), [1] disbursements (set "2").
struct PaymentMode {
    bool exists = false;
    QString account[2];
    QString label[2];  // "X" when the mode leaves it empty
    QString journal[2];
};

// Makes sure that the journals and accounts a posting needs exist in its year, creating what is
// missing with its defaults and creation stamps (and, for customer and supplier accounts, its
// third party), and answers their codes; an empty code means that none could be made sure of.
// What it creates is remembered for the work at hand (one save, one batch): it lives inside one
// transaction; what it finds already in the ledger, for the connection (Ledger::lookups).
class LedgerAccounts {
public:
    explicit LedgerAccounts(Ledger& ledger) : l_(ledger) {}

    // `label` in and out: the stored label of an existing journal; the given one is stored when
    // the journal is created.
    QString ensureJournal(const QString& year, const QString& code, QString* label,
                          const QString& type);
    QString ensureAccount(const QString& year, const QString& code, QString* label);
    // Root and length of the kind (supplier or customer) applied to the code.
    QString ensureThirdPartyAccount(const QString& year, const QString& code, const QString& label,
                                    bool supplier);
    // The member's own customer account, root, a space (none with `noSpace`) and the member
    // number. Two members never share one: a number too long for the account code leaves the
    // account unmade (empty) rather than cut.
    QString ensureMemberAccount(const QString& year, const QString& member, bool noSpace);
    // A member account for a code under the customer root, a general account otherwise.
    QString ensureEntryAccount(const QString& year, const QString& code, const QString& label,
                               bool noSpace);
    // The counterpart of a sheet's posting: the product or charge account on the cash basis, the
    // member's account with one account per member, the body's account otherwise.
    QString counterpartAccount(const QString& year, const ProductAccounts& accounts,
                               const QString& member, bool charge);
    // The code a member account has (or would have); empty when the number cannot make one.
    QString memberAccountCode(const QString& member, bool noSpace) const;

    const PaymentMode& mode(const QString& code);
    // A mode read along with the lines that use it.
    void knowMode(const QString& code, const PaymentMode& mode);

private:
    bool accountExists(const QString& year, const QString& code, QString* label);
    qint64 addAccount(const QString& year, const QString& code, const QString& label,
                      bool thirdParty, bool customer, bool supplier);

    Ledger& l_;
    QSet<QString> journals_;
    QHash<QString, QString> accounts_;  // year + code: label
    QHash<QString, PaymentMode> modes_;
};

}  // namespace qm::accounting
