#pragma once

#include <QDateTime>

#include "core/services/clock.h"
#include "core/services/macro_runner.h"
#include "core/services/mail_transport.h"
#include "core/services/navigator.h"
#include "core/services/recording_status_service.h"
#include "core/services/scripted_message_service.h"
#include "core/services/services.h"
#include "core/services/user_settings.h"

namespace qm::core {

// One of each test service, owned together. Not copyable: `services()` points into it.
struct FakeServices {
    explicit FakeServices(const QDateTime& now = QDateTime(QDate(2024, 3, 15), QTime(10, 0)))
        : clock(now) {}
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    ScriptedMessageService message;
    RecordingStatusService status;
    MemoryUserSettings settings{QStringLiteral("ADMIN")};
    FakeMacroRunner macros;
    FixedClock clock;
    RecordingMailTransport mail;
    FakeNavigator navigator;

    Services services() {
        return {&message, &status, &settings, &macros, &clock, &mail, &navigator};
    }
};

}  // namespace qm::core
