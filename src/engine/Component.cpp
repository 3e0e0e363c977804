/*
 * Connects a component to its game object and to the current world. Changes of state are passed on
 * to the object, which refreshes activation, or to ScenePicture when there is no object yet.
 * Routines run in the world's scheduler with the component as their owner, which is how
 * StopAllRoutines finds them.
 */
#include "engine/Component.h"

#include <typeinfo>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ScenePicture.h"
#include "engine/World.h"

namespace engine {

// Needs an attached component: the object is used without a null check, as in name and set_name
// below.
Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }
void Component::set_name(std::string name) { gameObject_->set_name(std::move(name)); }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before RefreshActivation, because isActiveAndEnabled reads this flag. A detached or
    // destroyed component keeps the new value but refreshes nothing.
    enabled_ = enabled;
    ScenePicture::MarkStructureChanged();
    if (gameObject_ == nullptr || IsDestroyed()) return;
    gameObject_->MarkChanged();
    gameObject_->RefreshActivation();
}

void Component::MarkLayoutChanged() {
    if (gameObject_ != nullptr)
        gameObject_->MarkChanged();
    else
        ScenePicture::MarkChanged();
}

void Component::MarkPictureChanged() {
    if (gameObject_ != nullptr)
        gameObject_->MarkPictureChanged();
    else
        ScenePicture::MarkChanged();
}

void Component::ReportHookException(const char* hookName, const char* what) {
    const std::string object = gameObject_ != nullptr ? gameObject_->name() : std::string();
    // The typeid of the dereferenced object names the derived class, not Component.
    Debug::LogError("Exception in " + DemangledName(typeid(*this)) + "." + hookName + " on '" +
                        object + "': " + what,
                    this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The component's own enabled flag is not asked, so a disabled component on an active object
    // can still start routines.
    if (IsDestroyed() || gameObject_ == nullptr || !gameObject_->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() +
                            "' is inactive!",
                        this);
        return {};
    }
    return World::Require().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // With no current world this does nothing, whereas StartRoutine requires one.
    if (World* world = World::Current()) world->routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (World* world = World::Current()) world->routines().StopAllOwnedBy(this);
}

}  // namespace engine
