#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "activity/product_settings_form.h"
#include "core/check_failure.h"

namespace qm::data {
class Connection;
}

namespace qm::activities::ticketing {

// One line of an establishment's shows: its SPECTACLES row (0 for a new show) and its columns by
// name, typed. A line counts when its label is not empty.
struct ShowLine {
    qint64 enr = 0;
    QHash<QString, QVariant> values;

    QString label() const;
};

// The shows of an establishment in their stored order, all of them (however many), numbered
// again from 1 when the stored numbers have gaps.
QList<ShowLine> loadShows(data::Connection& conn, qint64 establishment);

// Writes the lines of an establishment inside the caller's transaction. Line i of the lines that
// have a label is stored as line i; a line without key is a new show. A show that no line holds
// any more, or whose line's label was emptied, is deleted. Without the "Billetterie" tick
// (BILLETTERIE_ce) the ten prices and participations are stored as 0. A show that registrations
// point to (a ticket, a subscription's show) is not deleted: the refusal comes back and nothing is
// written (the caller rolls back).
std::optional<QString> writeShows(data::Connection& conn, qint64 establishment,
                                  const QList<ShowLine>& lines);

// The message refusing to delete a show that registrations point to.
QString showInUseMessage(const QString& label, int count);

// Registrations of the activity that use the establishment or one of its shows.
int establishmentRegistrations(data::Connection& conn, const QString& code, qint64 establishment);

// The establishments' table as their settings show it, for the activity `code`.
activity::ProductSettingsSetup establishmentSetup(const QString& code);

// The checks of the establishment's panel, by column: the name, a start date, an end date not
// before it.
std::optional<core::CheckFailure> checkEstablishment(const QHash<QString, QString>& panel);

}  // namespace qm::activities::ticketing
