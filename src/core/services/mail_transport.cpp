#include "core/services/mail_transport.h"

namespace qm::core {

bool RecordingMailTransport::send(const MailMessage& message, QString* error) {
    ++attempts_;
    if (!failure_.isEmpty()) {
        if (error)
            *error = failure_;
        return false;
    }
    sent_.push_back(message);
    return true;
}

}  // namespace qm::core
