/*
 * Runs a callback once, through a FrameStart ticker that removes itself first.
 */
#include "device/FrameCall.h"

#include <memory>

#include "engine/World.h"

namespace device {

void FrameCall::Post(std::function<void()> call) {
    engine::World& world = engine::World::Require();
    // The id is known only after AddTicker returns, so the ticker reads it through a shared cell.
    auto id = std::make_shared<int>(0);
    *id = world.AddTicker(engine::World::Phase::FrameStart, [id, call = std::move(call), &world] {
        world.RemoveTicker(*id);
        call();
    });
}

}  // namespace device
