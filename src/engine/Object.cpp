/*
 * Numbers scene objects and passes requests to destroy them to the current world; without a world,
 * such requests do nothing.
 */
#include "engine/Object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/Debug.h"
#include "engine/StaticState.h"
#include "engine/World.h"

namespace engine {

namespace {
int nextInstanceId = 1;
StaticReset reset{[] { nextInstanceId = 1; }};
}  // namespace

Object::Object() : instanceId_(nextInstanceId++) {}

void Object::Destroy(Object* object) {
    if (object == nullptr || object->destroyed_ || object->destroyPending_) return;
    World* world = World::Current();
    if (world == nullptr) return;
    // Set before scheduling, so a second Destroy returns early. DestroyImmediate ignores this flag
    // and can still destroy a waiting object at once.
    object->destroyPending_ = true;
    world->ScheduleDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr || object->destroyed_) return;
    if (World* world = World::Current()) world->DestroyNow(object);
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
    // The demangler allocates with malloc, so free releases it; null is fine.
    std::free(demangled);
    return name;
}

}  // namespace engine
