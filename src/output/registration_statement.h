#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "activity/framework/statement_data.h"
#include "output/document.h"

namespace qm::output {

// The statements of registrations as one document, each from a new page: the header names the
// activity and that statement's own state; the title, the show line, the member's reference and
// registration data with the address beside them for a window envelope, the recap, the
// participants, the costs and the payments. Pages are numbered only when the document holds a
// single statement. `printedAt` is the date and time the pages carry.
Document registrationStatements(const QList<activity::framework::RegistrationStatement>& statements,
                                const QString& name, const QDateTime& printedAt);

}  // namespace qm::output
