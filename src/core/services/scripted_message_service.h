#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "core/services/message_service.h"

namespace qm::core {

// Message service for tests: answers from a script, in order, and records every request. With
// the script used up, the countdown "runs out": the request's default answer, timed out.
class ScriptedMessageService : public MessageService {
public:
    MsgResult ask(const MsgRequest& request) override;

    // The next question is answered by the user with this answer.
    ScriptedMessageService& answer(MsgAnswer answer);
    // The next question is left alone until its countdown presses the default answer.
    ScriptedMessageService& timeOut();

    const std::vector<MsgRequest>& requests() const { return requests_; }
    const std::vector<MsgResult>& results() const { return results_; }
    int count() const { return int(requests_.size()); }
    // Text of the last request; empty when nothing was asked.
    QString lastText() const;
    // Answers scripted but not used yet.
    int pending() const { return int(script_.size()); }
    void clear();

private:
    struct Step {
        bool timesOut = false;
        MsgAnswer answer = MsgAnswer::None;
    };
    std::deque<Step> script_;
    std::vector<MsgRequest> requests_;
    std::vector<MsgResult> results_;
};

}  // namespace qm::core
