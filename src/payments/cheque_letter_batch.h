#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "activity/activity_commands.h"
#include "payments/cheque_letters.h"
#include "ui/model/frame/payment_batches.h"

namespace qm::payments {

// The side-bar item "Lettres Chèque" of the refund and multi-activity lists. It counts the
// selected registrations that would get a letter (no payment line, a payee); with none it does
// nothing. Otherwise the dialog, captioned with that count, asks the bank, mode, first number and
// date; once confirmed the letters are printed and posted, and after a commit the list's bar
// shows the state "Lettres chèque" of the letters' date.
class ChequeLetterBatch : public ui::PaymentBatch {
public:
    // Shows the dialog modally over the form; true when it was confirmed.
    using ShowDialog = std::function<bool(ChequeLetterDialog& dialog, ui::SheetBase& form)>;
    // Hands the printed letters to the form's preview.
    using ShowLetters = std::function<void(const std::shared_ptr<output::Document>& letters)>;

    ChequeLetterBatch(activity::ActivityListForm& list, const ChequeLetterContext& context,
                      ChequeLetterKind kind, ShowDialog showDialog, ShowLetters showLetters = {});

    void run(const QString& itemKey, ui::SheetBase& form, ui::ActivityListState& state) override;

    const ChequeLetterOutcome& lastOutcome() const { return outcome_; }

private:
    void showCommittedState(const QString& dateText);

    activity::ActivityListForm& list_;
    ChequeLetterContext context_;
    ChequeLetterKind kind_;
    ShowDialog showDialog_;
    ShowLetters showLetters_;
    ChequeLetterOutcome outcome_;
};

}  // namespace qm::payments
