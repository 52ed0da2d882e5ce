#pragma once

#include <QString>

namespace qm::core {

// Why an entry is refused: the message the user reads, the item to put the focus on and, on a
// sheet of several record pages, the page that holds that item.
//
// How the layers report what goes wrong:
// - A check of what the user entered is no error: it returns std::optional<CheckFailure>,
//   nothing when the entry passes. A failure may carry no message when the user was already
//   told (the focus still moves).
// - The data layer throws data::DbError, its message French and ready to show.
// - A business operation that checks, then writes, catches the DbError and answers with a
//   result that carries the CheckFailure or the error's text, so its caller reads one shape for
//   "refused" and "failed"; it takes no `bool` plus `QString*` out-parameter.
// - A call out of order (a save without an edit) is a programming fault: std::logic_error.
struct CheckFailure {
    QString message;
    QString focusKey;
    int page = 0;  // from 1; 0 on forms without pages, or for the page shown
};

}  // namespace qm::core
