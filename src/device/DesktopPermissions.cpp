/*
 * Answers permission queries from a table of states, and requests from a second table of scripted
 * answers that takes precedence.
 */
#include "device/DesktopPermissions.h"

#include "device/FrameCall.h"

namespace device {

std::shared_ptr<RuntimePermissions> RuntimePermissions::CreateDefault() {
    return std::make_shared<DesktopPermissions>();
}

PermissionState DesktopPermissions::GetState(std::string_view permission) const {
    auto it = states_.find(permission);
    return it != states_.end() ? it->second : PermissionState::Granted;
}

void DesktopPermissions::Request(std::string_view permission,
                                 std::function<void(PermissionState)> answer) {
    requests_.emplace_back(permission);
    auto scripted = answers_.find(permission);
    // A scripted answer stays in place for later requests; without one the request confirms the
    // current state.
    const PermissionState state =
        scripted != answers_.end() ? scripted->second : GetState(permission);
    // The new state is stored before the answer is posted, so GetState already returns it while
    // the callback is still waiting.
    states_[std::string(permission)] = state;
    FrameCall::Post([answer = std::move(answer), state] {
        if (answer)
            answer(state);
    });
}

void DesktopPermissions::ScriptState(std::string permission, PermissionState state) {
    states_[std::move(permission)] = state;
}

void DesktopPermissions::ScriptRequestAnswer(std::string permission, PermissionState answer) {
    answers_[std::move(permission)] = answer;
}

}  // namespace device
