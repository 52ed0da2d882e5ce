#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "core/services/message_service.h"

namespace qm::app {

inline const QString kQuitQuestion = QStringLiteral("Voulez-vous quitter l'application ?");
inline const QString kSaveChangesQuestion =
    QStringLiteral("Voulez-vous enregistrer les modifications ?");

// The idle countdown shown in the status bar: minutes left from the idle timeout (TIMEOUT) down
// to 0; the tick after 0 asks to quit. User input starts it again.
class IdleCountdown {
public:
    explicit IdleCountdown(int timeoutMinutes = 0) { setTimeout(timeoutMinutes); }
    void setTimeout(int minutes);
    // A timeout of 0 means never: no count, no tick.
    bool isActive() const { return timeout_ > 0; }
    int timeout() const { return timeout_; }
    int minutesLeft() const { return left_; }
    void restart() { left_ = timeout_; }
    // One minute passed. True when the count went below zero: time to quit (and again at every
    // later tick until input restarts the count).
    bool tick();
    // " 5 " as the status bar shows it; empty when not counting.
    QString caption() const;
    // "L'application sera automatiquement terminée dans 5 minutes".
    QString tooltip() const;

private:
    int timeout_ = 0;
    int left_ = 0;
};

// The quit-in-progress flag shared by the main window and the sheets.
struct QuitState {
    bool inProgress = false;
};

// A sheet in edit asked to cancel ("ID_Annuler"): Yes saves, No discards, Cancel keeps the edit.
// Only a No given by the countdown leaves a running quit going on; any answer of the user stops it.
enum class CancelEditChoice { Save, Discard, KeepEditing };
CancelEditChoice askCancelEdit(core::MessageService& messages, const QString& sheetCaption,
                               int seconds, QuitState& quit);

// What the quit needs of an open form.
class QuitForm {
public:
    virtual ~QuitForm() = default;
    virtual int navigatorId() const = 0;
    virtual bool isInEdit() const = 0;
    // The form's onMenuAction; it receives "ID_Annuler".
    virtual void onMenuAction(const QString& command) = 0;
};

// The main window's query-unload: the timed question, the macro host, then every open form in
// edit asked to cancel. Guarded against itself: a quit asked while one runs (by a sheet that
// discarded its edit, or by the idle countdown during a question) is ignored, and forms closed
// during the visit are not touched.
class QuitProtocol {
public:
    struct Hooks {
        // The macro host's part; true keeps the program open (the visit still happens).
        std::function<bool()> macroHostRefuses;
        std::function<void(int navigatorId)> selectNavigatorItem;
        // The open forms in load order, the home page excepted.
        std::function<QList<QuitForm*>()> openForms;
    };
    enum class Outcome { Quit, Cancelled, AlreadyRunning };

    QuitProtocol(core::MessageService& messages, QuitState& state, Hooks hooks);

    void setProgramTitle(const QString& title) { title_ = title; }
    // The seconds of the timed questions (TIMEOUT_app; 0 counts as 30).
    void setSeconds(int seconds) { seconds_ = seconds > 0 ? seconds : 30; }
    int seconds() const { return seconds_; }

    // `loggedIn`: a user is logged in (the question is asked); `accountingOnly`: no macro host.
    Outcome run(bool loggedIn, bool accountingOnly);
    bool isRunning() const { return running_; }

private:
    core::MessageService& messages_;
    QuitState& state_;
    Hooks hooks_;
    QString title_ = QStringLiteral("Quilmera");
    int seconds_ = 30;
    bool running_ = false;
};

// A message service that knows whether one of its boxes is open, so that the idle countdown does
// not open a question over another one.
class TrackedMessageService : public core::MessageService {
public:
    explicit TrackedMessageService(core::MessageService& inner) : inner_(inner) {}
    core::MsgResult ask(const core::MsgRequest& request) override;
    int openBoxes() const { return open_; }

private:
    core::MessageService& inner_;
    int open_ = 0;
};

// The minute timer of the main window.
class IdleQuitController {
public:
    enum class Tick { Counting, Quit, QuitCancelled, Deferred };

    IdleQuitController(IdleCountdown& countdown, QuitProtocol& quit,
                       const TrackedMessageService& messages);
    // When the count runs out the quit starts, unless a question is open or a quit is running:
    // it then waits for the next tick (the open box ends by its own countdown).
    Tick tick(bool loggedIn, bool accountingOnly);
    void userActivity() { countdown_.restart(); }

private:
    IdleCountdown& countdown_;
    QuitProtocol& quit_;
    const TrackedMessageService& messages_;
};

}  // namespace qm::app
