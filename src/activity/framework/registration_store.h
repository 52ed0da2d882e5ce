#pragma once

#include <QList>
#include <optional>

#include "activity/activity_context.h"
#include "activity/framework/posting.h"
#include "activity/framework/registration.h"
#include "activity/framework/sheet_descriptor.h"
#include "activity/registration_save.h"

namespace qm::activity::framework {

// The one writer of the ACTIVITES tables for the activity sheets, and their reader.
class RegistrationStore {
public:
    RegistrationStore(ActivityContext& ctx, const SheetDescriptor& sheet)
        : ctx_(ctx), sheet_(sheet) {}

    // The registration with its product, formula, saved participants (ticked, in line order)
    // and tariff lines; nullopt when no row has that key.
    std::optional<Registration> load(qint64 enr);
    // A product row with the columns the sheet reads; an invalid row when `enr` names none.
    ProductRow loadProduct(const ProductSource& source, qint64 enr);

    struct SaveRequest {
        Registration* registration = nullptr;
        SheetPanels panels;  // costs, payments and schedule as the shared operations keep them
        RegistrationEditor* editor = nullptr;
        PostingService* posting = nullptr;  // null: the accounting cannot post
        QString label;
    };
    // The save protocol: one transaction with the row (and its stamps), its participants, tariff
    // lines, payment lines, audit copy and posting. A refused posting rolls everything back and
    // tells the user under "Transfert en Comptabilité"; the edit stays open.
    RegistrationSaveResult save(const SaveRequest& request);

    // Removes a registration without accounting entries and its children, in one transaction.
    void remove(qint64 enr);

private:
    void fill(data::Record& row, const Registration& r);
    void writeParticipants(qint64 enr, QList<Participant>& participants);
    void writeLines(qint64 enr, const QList<TariffLine>& lines);
    // The entry references that the stored payment lines of registration `enr` hold.
    QList<qint64> storedEntryReferences(qint64 enr);

    ActivityContext& ctx_;
    const SheetDescriptor& sheet_;
};

// The household (in row order) with the saved participants ticked back: a saved row matches its
// person by register table and Enr, and a row saved without them by type, name and first names.
// Saved participants that match nobody follow, ticked, as they were saved.
QList<Participant> matchSavedParticipants(QList<Participant> household,
                                          const QList<Participant>& saved);

}  // namespace qm::activity::framework
