#pragma once

#include <QDate>
#include <QDateTime>

namespace qm::core {

// Today and now come from here, so that dated rules run in tests at a chosen day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual QDate today() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    QDate today() const override;
};

// A clock that stays where it is put.
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime& now) : now_(now) {}
    explicit FixedClock(const QDate& today) : now_(today.startOfDay()) {}

    QDateTime now() const override { return now_; }
    void set(const QDateTime& now) { now_ = now; }
    void set(const QDate& today) { now_ = today.startOfDay(); }
    void advanceSeconds(qint64 seconds) { now_ = now_.addSecs(seconds); }
    void advanceDays(qint64 days) { now_ = now_.addDays(days); }

private:
    QDateTime now_;
};

}  // namespace qm::core
