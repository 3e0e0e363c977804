#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

// Called once per frame by the routine host.
class IUpdateCatcher {
public:
    virtual ~IUpdateCatcher() = default;
    virtual void ReceiveUpdate() = 0;
};

// Called once per fixed step by the routine host.
class IFixedUpdateCatcher {
public:
    virtual ~IFixedUpdateCatcher() = default;
    virtual void ReceiveFixedUpdate() = 0;
};

// The routine host: the one scene component on which every step-wise routine
// of the client runs, and the dispatcher of per-frame and fixed-step calls to
// plain objects. Its state is static and shared by every instance; the first
// host created is the host, a later one only empties the shared lists when it
// wakes; only the host's own destruction empties them again.
//
// A catcher must remove itself before it is destroyed.
class UpdateManager : public engine::Component {
public:
    // Starts the routine on the host and records its handle while it runs.
    // Without a host in the scene nothing starts (an error line, an empty
    // handle).
    static engine::RoutineHandle PerformRoutine(engine::Routine routine);
    static void CancelRoutine(const engine::RoutineHandle& handle);

    static void AddUpdateCatcher(IUpdateCatcher* catcher);
    static void AddFixedUpdateCatcher(IFixedUpdateCatcher* catcher);
    static void RemoveUpdateCatcher(IUpdateCatcher* catcher);
    static void RemoveFixedUpdateCatcher(IFixedUpdateCatcher* catcher);

    // Stops every recorded routine and empties all five lists.
    void ClearAll();
    void CheckUpdateCatchers();
    void CheckFixedUpdateCatchers();

    static std::size_t recordedRoutineCount();
    static UpdateManager* instance();

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};
