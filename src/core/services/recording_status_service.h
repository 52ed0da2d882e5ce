#pragma once

#include <QString>
#include <vector>

#include "core/services/status_service.h"

namespace qm::core {

// Status service for tests: keeps everything it was told.
class RecordingStatusService : public StatusService {
public:
    void showProgress(int value, const QString& caption = {}) override;
    void showStatusMessage(const QString& text = {}) override;
    void setBusy(bool busy) override;

    const std::vector<int>& progressValues() const { return progress_; }
    // Captions given with a progress value, in order.
    const std::vector<QString>& progressCaptions() const { return captions_; }
    // Status texts as given; an empty one is the return to "Prêt".
    const std::vector<QString>& statusMessages() const { return messages_; }
    // What the status bar shows now.
    QString currentStatus() const;
    // Busy pointers still on; a BusyScope leaves it as it found it.
    int busyDepth() const { return busyDepth_; }
    int maxBusyDepth() const { return maxBusyDepth_; }
    // setBusy(false) without a matching setBusy(true).
    int unbalancedBusyEnds() const { return unbalanced_; }
    void clear();

private:
    std::vector<int> progress_;
    std::vector<QString> captions_;
    std::vector<QString> messages_;
    int busyDepth_ = 0;
    int maxBusyDepth_ = 0;
    int unbalanced_ = 0;
};

}  // namespace qm::core
