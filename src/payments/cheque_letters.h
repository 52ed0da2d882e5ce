#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "output/document.h"
#include "payments/cheque_numbering.h"

namespace qm::core {
class Clock;
class MessageService;
}  // namespace qm::core
namespace qm::data {
class Connection;
}

namespace qm::payments {

// The printers as a cheque-letter run reaches them, so that tests see what would be printed.
class LetterPrinter {
public:
    virtual ~LetterPrinter() = default;
    virtual QStringList printerNames() const = 0;
    // Prints the whole document on that printer without a dialog; false with a French message
    // when it cannot.
    virtual bool print(const output::Document& document, const QString& printer,
                       QString* error) = 0;
};

// Which sheet the letters come from: the refunds (products REMBTS, posted on the product's
// charge and body accounts) or the multi-activity allowances (products MA, posted on the
// accounts of their detail lines).
enum class ChequeLetterKind { Refund, MultiActivity };

struct ChequeLetterContext {
    data::Connection& conn;
    core::MessageService& messages;
    const core::Clock& clock;
    QString dataFolder;                // where "Quilmera Reports.xml" lies
    LetterPrinter* printer = nullptr;  // the copy printer's side; null: no copy
};

struct ChequeLetterOutcome {
    enum class Status {
        NotRun,      // incomplete dialog values: nothing asked, nothing written
        Refused,     // layout missing, numbers overflowing, or nothing could be posted
        Committed,   // "Oui": letters, refunds and number recorded
        RolledBack,  // "Non" or the countdown: nothing recorded, the preview cleared
    };
    Status status = Status::NotRun;
    int printed = 0;
    QString lastNumber;
    // One line per registration whose refund could not be posted, with the engine's message.
    QStringList failures;
    // The letters for the preview; null when nothing stays to show.
    std::shared_ptr<output::Document> letters;
    bool copyPrinted = false;
};

// Prints the cheque letters of the selected registrations (keys in the list's selection order,
// 0 for rows that are no registration) after the dialog was confirmed with `run`.
//
// A registration gets a letter when it has no payment line and names a payee. Each refund is
// posted first (a payment line "RB", the letter state, the entry and a till line); only a posted
// refund gets its letter and the next number, so a number is never used by a letter whose refund
// is not recorded. The failures are listed with the posting's message. The last number is kept
// for the bank only when a letter was printed. Then "Voulez-vous enregistrer votre saisie ?":
// "Oui" commits and prints the copy on the copy printer (LC_CopyPrinter); "Non" or the countdown
// rolls everything back and clears the preview. A first number whose run would not fit the seven
// characters of the numbering, a missing layout file or report, is refused with a message before
// anything is written.
ChequeLetterOutcome PrintChequeLetters(ChequeLetterContext& context, ChequeLetterKind kind,
                                       const ChequeLetterRun& run, const QList<qint64>& selected);

}  // namespace qm::payments
