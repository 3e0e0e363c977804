#pragma once

#include <functional>

namespace engine {

// Classes with static, process-wide state register a reset here; creating a
// new World runs every reset, so that each test starts from a clean process
// state although the process is the same.
class StaticState {
public:
    static void OnReset(std::function<void()> reset);
    static void ResetAll();
};

// Registers a reset from a namespace-scope object in a .cpp file:
//   static engine::StaticReset reset{[] { counter = 0; }};
struct StaticReset {
    explicit StaticReset(std::function<void()> reset) { StaticState::OnReset(std::move(reset)); }
};

}  // namespace engine
