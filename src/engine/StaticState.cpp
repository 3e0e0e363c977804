#include "engine/StaticState.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void StaticState::OnReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void StaticState::ResetAll() {
    // A reset may register another (a template's first use); walk by index.
    auto& resets = Resets();
    for (std::size_t i = 0; i < resets.size(); ++i) resets[i]();
}

}  // namespace engine
