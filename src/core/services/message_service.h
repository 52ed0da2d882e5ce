#pragma once

#include <QString>

namespace qm::core {

// Box kinds and answers of the timed message box.
enum class MsgKind { Ok = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };
enum class MsgAnswer { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MsgRequest {
    QString text;
    QString title;
    MsgKind kind = MsgKind::Ok;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
    int seconds = 0;  // countdown; 0 = waits for the user
    bool yesIsDefaultButton = false;
    // A report that work was done: the box shows the information icon, not its kind's.
    bool success = false;
};

struct MsgResult {
    MsgAnswer answer = MsgAnswer::Ok;
    bool timedOut = false;
};

// Everything the program asks or tells the user goes through this service: the Qt box counts
// down and presses the default answer at zero; tests use a scripted one.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgResult ask(const MsgRequest& request) = 0;

    MsgAnswer timedMsgBox(const QString& text, MsgKind kind, MsgAnswer defaultAnswer,
                          const QString& title, int seconds, bool* timedOut = nullptr) {
        MsgResult r = ask({text, title, kind, defaultAnswer, seconds, false});
        if (timedOut) *timedOut = r.timedOut;
        return r.answer;
    }
    // Tells that work was done (OK box, information icon).
    void tellDone(const QString& text, const QString& title, int seconds) {
        ask({text, title, MsgKind::Ok, MsgAnswer::Ok, seconds, false, true});
    }
};

}  // namespace qm::core
