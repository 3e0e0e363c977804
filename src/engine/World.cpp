#include "engine/World.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/ScenePicture.h"
#include "engine/StaticState.h"
#include "engine/Time.h"

namespace engine {

namespace {
World* current = nullptr;
}

World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    assert(current == nullptr && "one world at a time");
    StaticState::ResetAll();
    current = this;
    time_.startReal = time_.lastReal = clock_->Now();
}

World::~World() {
    shutDown_ = true;
    while (!roots_.empty()) {
        std::shared_ptr<GameObject> root = roots_.back();
        DestroyGameObject(root.get());
    }
    routines_.StopAll();
    RunTickers(Phase::End);
    tickers_.clear();
    graveyard_.clear();
    current = nullptr;
}

World* World::Current() { return current; }

World& World::Require() {
    assert(current != nullptr && "no world");
    return *current;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto go = std::make_shared<GameObject>(*this, std::move(name));
    go->parent_ = parent;
    (parent != nullptr ? parent->children_ : roots_).push_back(go);
    if (parent != nullptr) parent->MarkChildrenChanged();
    // Made under an object destroyed already: it is freed with its parent, so
    // it counts as destroyed from the start and nothing of it ever runs.
    if (parent != nullptr && parent->IsDestroyed()) {
        Debug::LogError("'" + go->name() + "' was made under '" + parent->name() +
                        "', which has been destroyed");
        go->destroyed_ = true;
    }
    return go.get();
}

GameObject* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->IsDestroyed() || root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void World::Register(Component* component) {
    component->dispatchIndex_ = dispatch_.size();
    dispatch_.push_back(component);
    ++frameHookVersion_;
}

void World::NoteLivenessChanged(bool started) {
    ++frameHookVersion_;
    if (!started)
        startPending_ = true;
}

void World::Unregister(Component* component) {
    if (component->dispatchIndex_ < dispatch_.size() &&
        dispatch_[component->dispatchIndex_] == component) {
        dispatch_[component->dispatchIndex_] = nullptr;
        dispatchHasHoles_ = true;
    }
}

int World::AddTicker(Phase phase, std::function<void()> tick) {
    tickers_.push_back(
        {nextTickerId_, phase, std::make_shared<const std::function<void()>>(std::move(tick))});
    return nextTickerId_++;
}

void World::RemoveTicker(int id) {
    std::erase_if(tickers_, [id](const Ticker& t) { return t.id == id; });
}

void World::RunTickers(Phase phase) {
    // A tick may add or remove tickers: walk a copy of the ids. The copy's
    // storage is taken from the last run (a tick that runs a phase itself
    // gets storage of its own).
    std::vector<int> ids = std::move(tickerIdsScratch_);
    ids.clear();
    for (const Ticker& t : tickers_)
        if (t.phase == phase) ids.push_back(t.id);
    for (int id : ids) {
        auto it = std::find_if(tickers_.begin(), tickers_.end(), [id](const Ticker& t) { return t.id == id; });
        if (it != tickers_.end()) {
            const std::shared_ptr<const std::function<void()>> tick = it->tick;
            (*tick)();
        }
    }
    tickerIdsScratch_ = std::move(ids);
}

template <typename F>
void World::ForEachLive(F&& f) {
    const std::size_t n = dispatch_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = dispatch_[i];
        if (c != nullptr && c->liveEnabled_ && !c->IsDestroyed()) f(c);
    }
}

void World::RunFrameHook(std::uint8_t hookBit, const char* hookName,
                         void (Component::*hook)()) {
    FrameHookList& list = frameHookLists_[std::countr_zero(hookBit)];
    if (list.stale || list.version != frameHookVersion_) {
        list.indexes.clear();
        for (std::size_t i = 0; i < dispatch_.size(); ++i)
            if (dispatch_[i] != nullptr && dispatch_[i]->liveEnabled_ &&
                (dispatch_[i]->emptyFrameHooks_ & hookBit) == 0)
                list.indexes.push_back(static_cast<std::uint32_t>(i));
        list.version = frameHookVersion_;
        list.stale = false;
    }
    // Indexes, not pointers: a component destroyed meanwhile leaves a hole in
    // dispatch_. Components added meanwhile wait for the next pass, as they
    // would in a walk of dispatch_ itself.
    const std::size_t passEnd = dispatch_.size();
    const std::uint64_t version = frameHookVersion_;
    auto call = [&](Component* c) {
        if (c == nullptr || !c->liveEnabled_ || c->IsDestroyed() || !c->started_ ||
            (c->emptyFrameHooks_ & hookBit) != 0)
            return;
        c->RunHook(hookName, hook);
        if ((c->emptyFrameHooks_ & hookBit) != 0) list.stale = true;
    };
    for (const std::uint32_t index : list.indexes) {
        call(dispatch_[index]);
        if (frameHookVersion_ != version) {
            // A hook enabled or disabled components: the rest of the pass
            // walks dispatch_ itself, so that one enabled further on is
            // reached this frame as before.
            for (std::size_t i = index + 1; i < passEnd; ++i) call(dispatch_[i]);
            return;
        }
    }
}

void World::Step() {
    graveyard_.clear();
    FrameTime& t = time_;
    const double now = clock_->Now();
    const double unscaled = std::max(0.0, now - t.lastReal);
    t.lastReal = now;
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    t.deltaTime = std::min(unscaled, Time::kMaximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;

    RunTickers(Phase::FrameStart);

    if (startPending_) {
        // Cleared first: a Start that enables another component asks again.
        startPending_ = false;
        ForEachLive([](Component* c) {
            if (!c->started_) {
                c->started_ = true;
                c->RunHook("Start", &Component::Start);
            }
        });
    }

    t.fixedAccumulator += t.deltaTime;
    while (t.fixedAccumulator + 1e-9 >= Time::kFixedDeltaTime) {
        t.fixedAccumulator -= Time::kFixedDeltaTime;
        t.fixedTime += Time::kFixedDeltaTime;
        t.inFixedStep = true;
        RunFrameHook(Component::kFixedUpdateHook, "FixedUpdate", &Component::FixedUpdate);
        t.inFixedStep = false;
    }

    RunFrameHook(Component::kUpdateHook, "Update", &Component::Update);
    routines_.Resume(false);
    RunFrameHook(Component::kLateUpdateHook, "LateUpdate", &Component::LateUpdate);
    RunTickers(Phase::Render);
    routines_.Resume(true);

    ProcessPendingDestroys();
}

void World::Quit() {
    ForEachLive(
        [](Component* c) { c->RunHook("OnApplicationQuit", &Component::OnApplicationQuit); });
    RunTickers(Phase::Quit);
    while (!roots_.empty()) {
        std::shared_ptr<GameObject> root = roots_.back();
        DestroyGameObject(root.get());
    }
    ProcessPendingDestroys();
}

void World::SetApplicationPaused(bool paused) {
    ForEachLive([paused](Component* c) {
        c->RunHook("OnApplicationPause", &Component::OnApplicationPause, paused);
    });
}

void World::SetApplicationFocus(bool focused) {
    Application::set_isFocused(focused);
    ForEachLive([focused](Component* c) {
        c->RunHook("OnApplicationFocus", &Component::OnApplicationFocus, focused);
    });
}

void World::ScheduleDestroy(Object* object) { pendingDestroy_.push_back(object->weak_from_this()); }

void World::ProcessPendingDestroys() {
    // Destroy hooks may ask for more destructions; those run in this pass too.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        std::shared_ptr<Object> object = pendingDestroy_[i].lock();
        if (object && !object->IsDestroyed()) DestroyNow(object.get());
    }
    pendingDestroy_.clear();
    if (dispatchHasHoles_) {
        std::erase(dispatch_, nullptr);
        for (std::size_t i = 0; i < dispatch_.size(); ++i) dispatch_[i]->dispatchIndex_ = i;
        dispatchHasHoles_ = false;
        ++frameHookVersion_;
    }
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (c == nullptr || c->IsDestroyed()) return;
    std::shared_ptr<Object> keep = c->shared_from_this();
    if (c->liveEnabled_) {
        c->liveEnabled_ = false;
        NoteLivenessChanged(true);
        c->RunHook("OnDisable", &Component::OnDisable);
    }
    if (!c->destroyHooksRun_) {
        c->destroyHooksRun_ = true;
        if (c->awoken_) c->RunHook("OnDestroy", &Component::OnDestroy);
    }
    routines_.StopAllOwnedBy(c);
    graveyard_.push_back(keep);
    c->destroyed_ = true;
    ScenePicture::MarkStructureChanged();
    Unregister(c);
    auto& list = c->gameObject_->components_;
    std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    c->gameObject_->MarkChanged();
}

void World::RunDestroyHooks(GameObject* go) {
    std::shared_ptr<Object> keep = go->shared_from_this();
    go->tornDown_ = true;
    // A hook may destroy a component at once, which takes it off the list:
    // walk the components as they were, so that none is skipped.
    const std::vector<std::shared_ptr<Component>> components = go->components_;
    for (const std::shared_ptr<Component>& c : components) {
        if (c->liveEnabled_) {
            c->liveEnabled_ = false;
            NoteLivenessChanged(true);
            c->RunHook("OnDisable", &Component::OnDisable);
        }
    }
    auto tearDown = [this](const std::shared_ptr<Component>& c) {
        if (!c->destroyHooksRun_) {
            c->destroyHooksRun_ = true;
            if (c->awoken_) c->RunHook("OnDestroy", &Component::OnDestroy);
        }
        routines_.StopAllOwnedBy(c.get());
    };
    for (const std::shared_ptr<Component>& c : components) tearDown(c);
    // Components that a hook added meanwhile go with the object too.
    for (std::size_t i = 0; i < go->components_.size(); ++i)
        if (std::shared_ptr<Component> c = go->components_[i]; !c->destroyHooksRun_) tearDown(c);
    const std::vector<std::shared_ptr<GameObject>> children = go->children_;
    for (const std::shared_ptr<GameObject>& child : children) RunDestroyHooks(child.get());
    // Children that a hook made meanwhile go with the object too.
    for (std::size_t i = 0; i < go->children_.size(); ++i)
        if (std::shared_ptr<GameObject> child = go->children_[i]; !child->tornDown_)
            RunDestroyHooks(child.get());
}

void World::DestroyGameObject(GameObject* go) {
    if (go->IsDestroyed()) return;
    graveyard_.push_back(go->shared_from_this());
    RunDestroyHooks(go);
    ScenePicture::MarkStructureChanged();
    // Mark the whole subtree destroyed, so every Ref into it reads as null.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        node->destroyed_ = true;
        for (const auto& c : node->components_) {
            c->destroyed_ = true;
            Unregister(c.get());
        }
        for (const auto& child : node->children_) stack.push_back(child.get());
    }
    // What it drew is gone from the picture; what lay under it shows.
    if (go->parent_ != nullptr && !go->parent_->IsDestroyed())
        go->parent_->MarkChildrenChanged();
    else
        ScenePicture::Stamp();
    auto& siblings = go->parent_ != nullptr ? go->parent_->children_ : roots_;
    std::erase_if(siblings, [go](const auto& p) { return p.get() == go; });
}

}  // namespace engine
