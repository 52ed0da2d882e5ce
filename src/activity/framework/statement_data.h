#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "activity/activity_context.h"
#include "activity/framework/sheet_descriptor.h"
#include "activity/statement_rows.h"
#include "core/money.h"

namespace qm::activity::framework {

// One registration's statement ("Décompte") as texts, read from the database: what the output
// layer lays out. Each statement carries the state of its own registration.
struct RegistrationStatement {
    qint64 enr = 0;
    QString activity;  // the first header line: the sheet's caption
    QString state;     // "Annulation" when cancelled, else the state label of ACCORD_etat
    QString title;     // "Décompte N° <piece> du <date>"; empty without a piece number
    QString headline;  // "Samedi 20 Avril 2024 - <label>"
    // Where the headline, the title and the section headings stand.
    Qt::Alignment titleAlignment = Qt::AlignHCenter;
    int topMargin = 1440;  // twips, the page's for the whole document
    QString memberCaption;
    QString member;
    QList<QPair<QString, QString>> rows;  // the registration data, caption and value
    QString addressName;                  // title, first names and name
    QString addressLine;
    QString townLine;  // postal code and town in capitals
    bool recapWanted = false;
    MemberHistoryTable recap;
    QStringList participantHeader;
    QList<QStringList> participants;
    bool showOption = false;  // a column only when some participant has a value in it
    bool showOrder = false;
    bool totalOnly = false;      // FACTURE_cout_activite: one box with the member's cost
    QList<QStringList> details;  // label, count, unit price, amount
    // With a heading, the details are numbered lines (the number in place of the count).
    QString detailsHeading;
    core::Money total;
    core::Money council;
    core::Money family;
    PaymentScheduleTable schedule;
};

struct StatementRequest {
    QList<qint64> keys;  // in the order of the selection; 0 (a group row) gives nothing
    bool recap = false;  // the list's "Récapitulatif" tick
};

// The statements of the selected registrations of the sheet's activity; a key that finds no
// registration gives none. The status bar's progress moves by the steps of the sheet's
// StatementProgress.
QList<RegistrationStatement> buildStatements(ActivityContext& ctx, const SheetDescriptor& sheet,
                                             const StatementRequest& request);

// "Samedi 20 Avril 2024": the day, the date and the month with capitals, as statements print them.
QString capitalisedLongDate(const QDate& date);

}  // namespace qm::activity::framework
