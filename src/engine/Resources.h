#pragma once

#include "engine/Event.h"

namespace engine {

// The engine's asset registry, as far as the client asks it for anything:
// releasing what nothing references any longer. Caches that hold assets
// listen to OnUnloadUnusedAssets.
class Resources {
public:
    static void UnloadUnusedAssets();
    static int unloadCount();
    static Event<> OnUnloadUnusedAssets;
};

}  // namespace engine
