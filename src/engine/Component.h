#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

// A behaviour attached to a GameObject. The world calls its life-cycle hooks:
// Awake once when it first becomes active, OnEnable/OnDisable as its effective
// state changes, Start before its first Update, then FixedUpdate, Update and
// LateUpdate every step, and OnDestroy when it goes.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const override;
    void set_name(std::string name) override;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component: it stops when the component is
    // destroyed or its object deactivated. Starting on an inactive object is
    // refused with an error line and an empty handle, as the engine does.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

    // For setters of what layout reads (sizes, contents, layout settings):
    // marks the object changed, see GameObject::MarkChanged.
    void MarkLayoutChanged();
    // For setters of what only drawing reads (a colour, a fill amount).
    void MarkPictureChanged();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame hooks' own bodies do nothing but say so: the world leaves a
    // hook that no class of the component overrides out of its frames after
    // the first call. An override never calls them.
    virtual void FixedUpdate() { emptyFrameHooks_ |= kFixedUpdateHook; }
    virtual void Update() { emptyFrameHooks_ |= kUpdateHook; }
    virtual void LateUpdate() { emptyFrameHooks_ |= kLateUpdateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class GameObject;

    // Runs one of the hooks. An exception thrown from it is logged as the
    // engine's error, naming the component and the hook, and the caller goes
    // on as after a hook that returned: one broken component neither ends the
    // frame nor the app.
    template <typename... Args>
    void RunHook(const char* hookName, void (Component::*hook)(Args...), Args... args) {
        try {
            (this->*hook)(args...);
        } catch (const std::exception& e) {
            ReportHookException(hookName, e.what());
        } catch (...) {
            ReportHookException(hookName, "an exception of unknown type");
        }
    }
    void ReportHookException(const char* hookName, const char* what);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool liveEnabled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyHooksRun_ = false;
    std::size_t dispatchIndex_ = 0;
    enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
    // The frame hooks found to be the empty ones above.
    std::uint8_t emptyFrameHooks_ = 0;
};

}  // namespace engine
