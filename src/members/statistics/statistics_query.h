#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "ui/model/list/list_data.h"

namespace qm::core {
class MessageService;
}
namespace qm::data {
class Connection;
}

namespace qm::members::statistics {

// A commission of rank 0 as the window offers it.
struct Commission {
    qint64 id = 0;
    QString name;
};
// Every commission, by number: one box each.
QList<Commission> listCommissions(data::Connection& conn);

struct StatisticsRequest {
    QString fromText, toText;   // the period as typed
    QList<qint64> commissions;  // the ticked boxes, in box order
    QString agency, sector, service;
    QString numberCaption = QStringLiteral("Réf. Adhérent");
    QString agencyCaption = QStringLiteral("Agence");
};

struct StatisticsResult {
    enum class Status { Loaded, DateRefused, Failed };
    Status status = Status::Failed;
    ui::ListData data;  // the fourteen columns, keys as the list shows them
};

// The fourteen columns of the statistics list.
QList<ui::ListColumn> statisticsColumns(const QString& numberCaption, const QString& agencyCaption);

// One statement for all ticked commissions: one SELECT per commission line whose activity the
// statistics list and whose product table exists, joined by UNION ALL, every value bound (the
// period, the member filter, the analytic codes); commission names and line labels are added
// after the fetch, as are the composed texts (names, months, rental days). Each commission
// starts with its own name ("Commission" and its number until its head row names it); a line
// without label takes its module's name. A period that is no date is refused (50901) and runs
// nothing; a failing statement says 53000.
StatisticsResult queryStatistics(data::Connection& conn, const StatisticsRequest& request,
                                 core::MessageService* messages);

}  // namespace qm::members::statistics
