#pragma once

namespace qm::core {

class MessageService;
class StatusService;
class UserSettings;
class MacroRunner;
class Clock;
class MailTransport;
class Navigator;

// The outside services a piece of logic may call, passed as one object. The owner (the
// application, or a test's FakeServices) keeps them alive; a null pointer means "not available"
// (no macro project, no mail channel) and callers check before use.
struct Services {
    MessageService* message = nullptr;
    StatusService* status = nullptr;
    UserSettings* settings = nullptr;
    MacroRunner* macros = nullptr;
    Clock* clock = nullptr;
    MailTransport* mail = nullptr;
    Navigator* navigator = nullptr;
};

}  // namespace qm::core
