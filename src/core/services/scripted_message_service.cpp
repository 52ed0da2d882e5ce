#include "core/services/scripted_message_service.h"

namespace qm::core {

namespace {

// The countdown presses the default button; 0 designates OK as 1 does.
MsgAnswer countdownAnswer(const MsgRequest& request) {
    return request.defaultAnswer == MsgAnswer::None ? MsgAnswer::Ok : request.defaultAnswer;
}

}  // namespace

MsgResult ScriptedMessageService::ask(const MsgRequest& request) {
    MsgResult result{countdownAnswer(request), true};
    if (!script_.empty()) {
        const Step step = script_.front();
        script_.pop_front();
        if (!step.timesOut)
            result = {step.answer, false};
    }
    requests_.push_back(request);
    results_.push_back(result);
    return result;
}

ScriptedMessageService& ScriptedMessageService::answer(MsgAnswer answer) {
    script_.push_back({false, answer});
    return *this;
}

ScriptedMessageService& ScriptedMessageService::timeOut() {
    script_.push_back({true, MsgAnswer::None});
    return *this;
}

QString ScriptedMessageService::lastText() const {
    return requests_.empty() ? QString() : requests_.back().text;
}

void ScriptedMessageService::clear() {
    script_.clear();
    requests_.clear();
    results_.clear();
}

}  // namespace qm::core
