/*
 * Nothing is freed here: a request raises the count, then the event. A world reset zeroes the
 * count and drops the listeners.
 */
#include "engine/Resources.h"

#include "engine/StaticState.h"

namespace engine {

Event<> Resources::OnUnloadUnusedAssets;

namespace {
int unloads = 0;
StaticReset reset{[] {
    unloads = 0;
    Resources::OnUnloadUnusedAssets.Clear();
}};
}  // namespace

void Resources::UnloadUnusedAssets() {
    ++unloads;
    OnUnloadUnusedAssets();
}

int Resources::unloadCount() {
    return unloads;
}

}  // namespace engine
