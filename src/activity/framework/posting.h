#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

#include "activity/framework/registration.h"

namespace qm::data {
class Connection;
}

namespace qm::activity::framework {

// What the posting answers for one saved registration.
struct PostingOutcome {
    bool posted = false;
    QString message;  // why it was refused; may be empty
};

// Posts a saved registration into the accounting, inside the save's transaction (both databases
// share it). `previousReferences` are the entry references (REGLEMENT_compta) that the
// registration's payment lines held before the save rewrote them: the entry of a line the save
// dropped is cancelled. The accounting provides the implementation; tests record the calls.
class PostingService {
public:
    virtual ~PostingService() = default;
    virtual PostingOutcome post(data::Connection& conn, const Registration& registration,
                                const QString& label, const QString& piece,
                                const QList<qint64>& previousReferences) = 0;
};

// A posting refused inside a save: the save rolls back and the user reads `message` titled
// "Transfert en Comptabilité".
class PostingRefused : public std::runtime_error {
public:
    explicit PostingRefused(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

inline const QString kPostingTitle = QString::fromUtf8("Transfert en Comptabilité");
inline const QString kPostingFailed =
    QString::fromUtf8("Le transfert comptable ne peut être effectué !");

}  // namespace qm::activity::framework
