#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {

// The one scene and its frame loop. Creating a world resets every class's
// static state and makes it the current world; there is one at a time.
//
// A frame (Step) runs: frame-start tickers (network polling), Start of new
// components, zero or more fixed steps, Update, routines, LateUpdate, render
// tickers, end-of-frame routines, then the destructions asked for.
class World {
public:
    explicit World(std::unique_ptr<Clock> clock);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    static World* Current();
    static World& Require();

    Clock& clock() { return *clock_; }

    void Step();
    // Sends OnApplicationQuit to every component, then destroys the scene.
    void Quit();
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    std::size_t rootCount() const { return roots_.size(); }
    GameObject* GetRoot(std::size_t index) const { return roots_.at(index).get(); }
    // A scene object by its path from the root ("Canvas/Home/Play").
    GameObject* Find(std::string_view path) const;

    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : roots_) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), part.begin(), part.end());
        }
        return found;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    RoutineScheduler& routines() { return routines_; }

    enum class Phase { FrameStart, Render, Quit, End };
    // Platform services hook into the frame here (the HTTP client polls at
    // FrameStart, the renderer draws at Render), into Quit, after every
    // component's OnApplicationQuit (the preference store saves there), and
    // into End, when the world goes away with its scene already gone (the
    // HTTP client withdraws the world's transfers there).
    // Returns an id for removal.
    int AddTicker(Phase phase, std::function<void()> tick);
    void RemoveTicker(int id);

    // Frame clock state, read through Time.
    struct FrameTime {
        double startReal = 0;
        double lastReal = 0;
        double time = 0;
        double deltaTime = 0;
        double unscaledTime = 0;
        double unscaledDeltaTime = 0;
        double fixedTime = 0;
        double fixedAccumulator = 0;
        double timeScale = 1;
        long long frameCount = 0;
        bool inFixedStep = false;
    };
    FrameTime& frameTime() { return time_; }

private:
    friend class Object;
    friend class GameObject;
    friend class Component;

    void Register(Component* component);
    void Unregister(Component* component);
    void ScheduleDestroy(Object* object);
    void DestroyNow(Object* object);
    void DestroyGameObject(GameObject* go);
    void RunDestroyHooks(GameObject* go);
    void ProcessPendingDestroys();
    void RunTickers(Phase phase);
    template <typename F>
    void ForEachLive(F&& f);
    // Calls one frame hook on every live, started component that may
    // override it, in registration order.
    // A component became live or stopped being live; one not started yet
    // waits for the next Start pass.
    void NoteLivenessChanged(bool started);
    void RunFrameHook(std::uint8_t hookBit, const char* hookName, void (Component::*hook)());

    std::unique_ptr<Clock> clock_;
    FrameTime time_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<Component*> dispatch_;
    bool dispatchHasHoles_ = false;
    // Moves on when a component is added, becomes live or stops being live,
    // or dispatch_'s holes close.
    std::uint64_t frameHookVersion_ = 0;
    // Per frame hook, where in dispatch_ the live components lie that are not
    // known to leave it empty: a frame walks these, not every component.
    struct FrameHookList {
        std::vector<std::uint32_t> indexes;
        std::uint64_t version = 0;
        bool stale = true;
    };
    FrameHookList frameHookLists_[3];
    // A component became live that has not started: the next frame's Start
    // pass has work.
    bool startPending_ = false;
    std::vector<std::weak_ptr<Object>> pendingDestroy_;
    // Destroyed objects stay allocated until the next frame begins, so that a
    // caller still on the stack (a component destroying its own object at
    // once) never touches freed memory.
    std::vector<std::shared_ptr<Object>> graveyard_;
    RoutineScheduler routines_;
    struct Ticker {
        int id;
        Phase phase;
        // Shared, so that a tick that removes its own ticker runs on to its end.
        std::shared_ptr<const std::function<void()>> tick;
    };
    std::vector<Ticker> tickers_;
    // The ids a phase runs, kept between frames so that a frame allocates none.
    std::vector<int> tickerIdsScratch_;
    int nextTickerId_ = 1;
    bool shutDown_ = false;
};

}  // namespace engine
