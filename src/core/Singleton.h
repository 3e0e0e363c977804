#pragma once

#include <mutex>
#include <string>

#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "engine/World.h"

// Base of the manager components: one process-wide instance of T, found in the
// scene or created on first use, and none once T's object has been destroyed
// at quit. Managers that override OnDestroy call Singleton<T>::OnDestroy.
template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        State& s = GetState();
        if (s.applicationIsQuitting) {
            engine::Debug::LogWarning("[Singleton] Instance '" + engine::TypeName<T>() +
                                      "' already destroyed on application quit. Won't create "
                                      "again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(s.lock);
        if (!s.instance) {
            std::vector<T*> found = engine::World::Require().FindObjectsOfType<T>();
            s.instance = found.empty() ? nullptr : found.front();
            if (found.size() > 1) {
                engine::Debug::LogError(
                    "[Singleton] Something went really wrong  - there should never be more than 1 "
                    "singleton! Reopening the scene might fix it.");
                return s.instance.get();
            }
            if (!s.instance) {
                engine::GameObject* go =
                    engine::GameObject::Create("(singleton) " + engine::TypeName<T>());
                T* created = go->AddComponent<T>();
                // The manager's own creation step may already have stored it.
                if (!s.instance)
                    s.instance = created;
                go->DontDestroyOnLoad();
                engine::Debug::Log("[Singleton] An instance of " + engine::TypeName<T>() +
                                   " is needed in the scene, so '" + go->name() +
                                   "' was created with DontDestroyOnLoad.");
            }
        }
        return s.instance.get();
    }

    // Whether an instance exists now, without creating one.
    static bool HasInstance() { return static_cast<bool>(GetState().instance); }

protected:
    void OnDestroy() override { GetState().applicationIsQuitting = true; }

private:
    struct State {
        engine::Ref<T> instance;
        std::recursive_mutex lock;
        bool applicationIsQuitting = false;
    };
    static State& GetState() {
        static State state;
        static engine::StaticReset reset{[] {
            state.instance.reset();
            state.applicationIsQuitting = false;
        }};
        return state;
    }
};
