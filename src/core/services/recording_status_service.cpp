#include "core/services/recording_status_service.h"

#include <algorithm>

namespace qm::core {

void RecordingStatusService::showProgress(int value, const QString& caption) {
    progress_.push_back(value);
    if (!caption.isEmpty())
        captions_.push_back(caption);
}

void RecordingStatusService::showStatusMessage(const QString& text) {
    messages_.push_back(text);
}

void RecordingStatusService::setBusy(bool busy) {
    if (busy) {
        maxBusyDepth_ = std::max(maxBusyDepth_, ++busyDepth_);
    } else if (busyDepth_ > 0) {
        --busyDepth_;
    } else {
        ++unbalanced_;
    }
}

QString RecordingStatusService::currentStatus() const {
    if (messages_.empty() || messages_.back().isEmpty())
        return QStringLiteral("Prêt");
    return messages_.back();
}

void RecordingStatusService::clear() {
    *this = RecordingStatusService();
}

}  // namespace qm::core
