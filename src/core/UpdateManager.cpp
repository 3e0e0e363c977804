/*
 * Runs the client's routines and passes frame and fixed-step calls on to registered plain objects.
 * One static state is shared by the static functions and the manager instances: Awake names the
 * host, and Update and FixedUpdate do nothing on an instance that is not the host. A catcher is
 * added at once, but a removal made while its own kind is being dispatched is queued until a later
 * pass begins. Starting a routine needs a host; catchers can register before there is one.
 */
#include "core/UpdateManager.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/StaticState.h"

namespace {

// Each kind has its own list, queue and flag, so a fixed-step catcher removed from within
// ReceiveUpdate leaves its list at once.
struct HostState {
    std::vector<IUpdateCatcher*> updateCatchers;
    std::vector<IFixedUpdateCatcher*> fixedUpdateCatchers;
    std::vector<engine::RoutineHandle> routines;
    std::vector<IUpdateCatcher*> updateCatchersToDelete;
    std::vector<IFixedUpdateCatcher*> fixedUpdateCatchersToDelete;
    bool updateInProgress = false;
    bool fixedUpdateInProgress = false;
    engine::Ref<UpdateManager> instance;
};

// Built on first use, so a call made during another file's static initialization still finds a
// ready state.
HostState& S() {
    static HostState state;
    return state;
}

// Assigning a fresh state replaces lists, flags and host together, so no in-progress flag is left
// set.
engine::StaticReset reset{[] { S() = HostState{}; }};

template <typename T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <typename T>
void RemoveFirst(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

template <typename T>
void ApplyDeferredRemovals(std::vector<T*>& list, std::vector<T*>& toDelete) {
    if (toDelete.empty())
        return;
    // An item queued twice does no harm: AddUnique keeps the list free of duplicates, so the
    // second search finds nothing.
    for (T* item : toDelete)
        RemoveFirst(list, item);
    toDelete.clear();
}

// While a dispatch of the list's kind runs, a removal waits for the next pass.
template <typename T>
void RemoveOrDefer(std::vector<T*>& list, std::vector<T*>& toDelete, bool inProgress, T* item) {
    // Erasing during a pass would shift the entries under the running index. With A, B, C and A
    // removing itself at index 0, B would slide to 0 and the loop would go on at 1 with C,
    // skipping B.
    if (inProgress)
        toDelete.push_back(item);
    else
        RemoveFirst(list, item);
}

// One pass over a catcher list: the deferred removals first, then every
// entry by index, re-reading the length each step so that a catcher added
// now is called in this pass.
template <typename T, typename Call>
void Dispatch(std::vector<T*>& list, std::vector<T*>& toDelete, bool& inProgress, Call call) {
    ApplyDeferredRemovals(list, toDelete);
    inProgress = true;
    // An index survives the reallocation that an added catcher may cause, where an iterator would
    // not. If a catcher empties the list through ClearAll, the length check ends the loop.
    for (std::size_t i = 0; i < list.size(); ++i)
        call(*list[i]);
    inProgress = false;
}

}  // namespace

engine::RoutineHandle UpdateManager::PerformRoutine(engine::Routine routine) {
    UpdateManager* host = S().instance.get();
    if (host == nullptr) {
        engine::Debug::LogError("UpdateManager: no routine host in the scene; routine not started");
        return {};
    }
    engine::RoutineHandle handle = host->StartRoutine(std::move(routine));
    // Finished routines leave the list here: it holds the running ones only,
    // so it stays as short as the requests in flight.
    std::erase_if(S().routines, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    // A routine that has already ended when StartRoutine returns is not recorded, though the
    // caller still gets its handle.
    if (handle.IsRunning())
        S().routines.push_back(handle);
    return handle;
}

void UpdateManager::CancelRoutine(const engine::RoutineHandle& handle) {
    if (UpdateManager* host = S().instance.get())
        host->StopRoutine(handle);
    std::erase_if(S().routines, [&handle](const engine::RoutineHandle& h) {
        return h == handle || !h.IsRunning();
    });
}

void UpdateManager::AddUpdateCatcher(IUpdateCatcher* c) {
    AddUnique(S().updateCatchers, c);
}
void UpdateManager::AddFixedUpdateCatcher(IFixedUpdateCatcher* c) {
    AddUnique(S().fixedUpdateCatchers, c);
}

void UpdateManager::RemoveUpdateCatcher(IUpdateCatcher* catcher) {
    HostState& s = S();
    RemoveOrDefer(s.updateCatchers, s.updateCatchersToDelete, s.updateInProgress, catcher);
}

void UpdateManager::RemoveFixedUpdateCatcher(IFixedUpdateCatcher* catcher) {
    HostState& s = S();
    RemoveOrDefer(s.fixedUpdateCatchers, s.fixedUpdateCatchersToDelete, s.fixedUpdateInProgress,
                  catcher);
}

void UpdateManager::ClearAll() {
    HostState& s = S();
    std::vector<engine::RoutineHandle> routines;
    // The list is moved out first, so a change to the shared list while a routine is being stopped
    // cannot disturb this loop. The clear after it drops whatever was recorded meanwhile.
    routines.swap(s.routines);
    for (const auto& handle : routines)
        StopRoutine(handle);
    s.routines.clear();
    s.updateCatchers.clear();
    s.fixedUpdateCatchers.clear();
    s.updateCatchersToDelete.clear();
    s.fixedUpdateCatchersToDelete.clear();
}

void UpdateManager::CheckUpdateCatchers() {
    // Call this between passes only: it erases at once, without looking at the in-progress flag.
    ApplyDeferredRemovals(S().updateCatchers, S().updateCatchersToDelete);
}

void UpdateManager::CheckFixedUpdateCatchers() {
    ApplyDeferredRemovals(S().fixedUpdateCatchers, S().fixedUpdateCatchersToDelete);
}

std::size_t UpdateManager::recordedRoutineCount() {
    return S().routines.size();
}
UpdateManager* UpdateManager::instance() {
    return S().instance.get();
}

void UpdateManager::Awake() {
    if (S().instance) {
        ClearAll();
        return;
    }
    S().instance = this;
}

void UpdateManager::Update() {
    HostState& s = S();
    // A second manager in the scene gets its own Update; without this check the catchers would be
    // called twice a frame.
    if (s.instance.get() != this)
        return;
    Dispatch(s.updateCatchers, s.updateCatchersToDelete, s.updateInProgress,
             [](IUpdateCatcher& catcher) { catcher.ReceiveUpdate(); });
}

void UpdateManager::FixedUpdate() {
    HostState& s = S();
    if (s.instance.get() != this)
        return;
    Dispatch(s.fixedUpdateCatchers, s.fixedUpdateCatchersToDelete, s.fixedUpdateInProgress,
             [](IFixedUpdateCatcher& catcher) { catcher.ReceiveFixedUpdate(); });
}

void UpdateManager::OnDestroy() {
    // Only the host's end stops the routines: a stray second manager going
    // away leaves every request in flight to its callback.
    if (S().instance.get() == this)
        ClearAll();
}
