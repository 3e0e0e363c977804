#pragma once

#include "core/Singleton.h"
#include "engine/Event.h"

// Brings the app-analytics, crash-report and push back-end up. So far the
// readiness flag and event that the analytics wrapper and the app root wait
// on, and a start that finds the desktop back-end ready; the back-end's
// asynchronous dependency test and its failure path come with the push work.
class CloudServicesManager : public Singleton<CloudServicesManager> {
public:
    // The back-end's dependency test succeeded (false until then, and for the
    // whole run when it failed).
    static bool IsCloudServicesInitialized;
    // Raised once when the back-end is ready.
    static engine::Event<> OnCloudServicesReady;

protected:
    void Start() override;
};
