#pragma once

#include <memory>

#include "engine/StaticState.h"
#include "engine/World.h"

namespace toolkit {

// The one instance of a frame-driven service in the current world, made on
// first use. Its Update runs at the start of every frame, before the
// components' updates; a new world starts without it.
template <typename T>
class WorldService {
public:
    static T& Instance() {
        State& state = GetState();
        static const bool resetRegistered = [] {
            engine::StaticState::OnReset([] { GetState().service.reset(); });
            return true;
        }();
        (void)resetRegistered;
        if (!state.service) {
            state.service = std::make_unique<T>();
            engine::World::Require().AddTicker(engine::World::Phase::FrameStart, [] {
                if (GetState().service)
                    GetState().service->Update();
            });
        }
        return *state.service;
    }

private:
    struct State {
        std::unique_ptr<T> service;
    };
    static State& GetState() {
        static State state;
        return state;
    }
};

}  // namespace toolkit
