#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "accounting/ledger.h"
#include "accounting/processing/entry_numbering.h"
#include "core/money.h"

namespace qm::accounting::processing {

// What a closing of an accounting year into the next needs, as the closing window's sheet holds
// it (the user may type over every proposal).
struct YearClosingRequest {
    QString year;      // the year to close (DOSSIER_exercice)
    QString nextYear;  // the next year's code
    QString journal;   // the carry-forward journal
    QDate nextStart, nextEnd;
    QString nextOverlap;  // months, as typed
    // The next year's identity and account settings by DOSSIERS column (DOSSIER_nom_CE,
    // DOSSIER_adresse, DOSSIER_code_postal, DOSSIER_commune, DOSSIER_siret, DOSSIER_ape,
    // DOSSIER_longueur_*, DOSSIER_racine_fournisseurs, DOSSIER_racine_clients), as typed.
    QMap<QString, QString> identity;
};

// The DOSSIERS columns the closing carries into the next year, in the sheet's order.
const QStringList& YearClosingIdentityColumns();

// What the closing window shows when it opens on `year`.
struct YearClosingProposal {
    bool found = false;  // the year has a DOSSIERS row
    QDate start, end;    // the year's own dates
    int overlap = 0;
    YearClosingRequest request;
};
YearClosingProposal ProposeYearClosing(Ledger& ledger, const QString& year);

// Every year code, ascending.
QStringList YearCodes(Ledger& ledger);

// The captions of the processing windows that must not run while a year is closed.
const QStringList& ClosingExcludedModules();

// Why the closing may not run, in French; empty when it may. Reads only: the year, the next
// year's code and dates, the carry-forward journal, the drafts, the result accounts, the
// lettering (each code of each account balances) and the other processing modules.
QString CheckYearClosing(Ledger& ledger, const YearClosingRequest& request);

// True when the next year already has its DOSSIERS row (the closing then completes it).
bool NextYearExists(Ledger& ledger, const QString& nextYear);

struct YearClosingOutcome {
    int carried = 0;     // carry-forward lines written
    int moved = 0;       // lines dated after the end moved into the next year
    core::Money result;  // charges less revenue: positive a loss
};

// Closes the year in one transaction of its own, after every question was asked: checks again
// (Refused, nothing written), holds the other processing modules and, on the server, the year's
// row; opens or completes the next year; writes the carry-forward entry (one entry, numbered in
// the next year, validated on `day`); moves the lines dated after the end; marks the year closed
// and makes the next one current. Refused and rolled back when the carried lines do not balance
// or do not give every balance-sheet account its balance. `progress` hears 0..100.
YearClosingOutcome CloseYear(Ledger& ledger, const YearClosingRequest& request, const QDate& day,
                             const std::function<void(int)>& progress = {});

}  // namespace qm::accounting::processing
