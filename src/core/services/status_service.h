#pragma once

#include <QString>

namespace qm::core {

// Status bar, progress and busy pointer. Long work reports through it and lets the window breathe.
class StatusService {
public:
    virtual ~StatusService() = default;
    // With a caption: shows the progress item with that caption; without: only moves the value.
    virtual void showProgress(int value, const QString& caption = {}) = 0;
    // Empty text: back to "Prêt".
    virtual void showStatusMessage(const QString& text = {}) = 0;
    virtual void setBusy(bool busy) = 0;
};

// RAII busy pointer.
class BusyScope {
public:
    explicit BusyScope(StatusService& s) : s_(s) { s_.setBusy(true); }
    ~BusyScope() { s_.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    StatusService& s_;
};

}  // namespace qm::core
