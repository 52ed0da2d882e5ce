#pragma once

#include <QDate>
#include <QString>

#include "core/money.h"
#include "core/services/macro_runner.h"
#include "data/connection.h"

namespace qm::activity {

// The lookups of the shared business rules that the registration operations call. They go through
// this interface so that a test can stand in for them; DatabaseSharedRules forwards to the rules
// layer and reads the family situations itself.
class SharedRules {
public:
    virtual ~SharedRules() = default;

    // The next invoice ("FA") or credit-note ("AV") counter of a year, advanced atomically inside
    // the caller's transaction; never 0.
    virtual int nextPieceNumber(int year, const QString& type) = 0;
    // REFERENCE_annee of the reference year covering `date` (an invalid date stands for no date);
    // empty when none covers it.
    virtual QString referenceYearForDate(const QDate& date) = 0;
    // REVENU_ad_non_a_charge of the member's income row of the year.
    virtual bool incomeAdultNotDependant(const QString& member, const QString& year) = 0;
    // True when the spouse ("CONJOINTS") or child ("ENFANTS") row must not be shown as a
    // participant at the date.
    virtual bool familyMemberEligible(const QString& table, qint64 enr, const QDate& date) = 0;
    virtual QString childSituationLabel(const QString& code) = 0;
    virtual QString dependantLabel(const QString& code) = 0;
    // Sum of TOTAL_ce of the accepted registrations of `year` whose product carries the analytic
    // code, for one member (empty: all), leaving out registration `excludeEnr`.
    virtual core::Money ceTotalByAnalytic(const QString& member, const QString& year,
                                          const QString& code, qint64 excludeEnr) = 0;
};

class DatabaseSharedRules : public SharedRules {
public:
    explicit DatabaseSharedRules(data::Connection& conn, core::MacroRunner* macros = nullptr)
        : conn_(conn), macros_(macros) {}

    int nextPieceNumber(int year, const QString& type) override;
    QString referenceYearForDate(const QDate& date) override;
    bool incomeAdultNotDependant(const QString& member, const QString& year) override;
    bool familyMemberEligible(const QString& table, qint64 enr, const QDate& date) override;
    QString childSituationLabel(const QString& code) override;
    QString dependantLabel(const QString& code) override;
    core::Money ceTotalByAnalytic(const QString& member, const QString& year, const QString& code,
                                  qint64 excludeEnr) override;

private:
    data::Connection& conn_;
    core::MacroRunner* macros_;
};

}  // namespace qm::activity
