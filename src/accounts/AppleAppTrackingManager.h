#pragma once

#include "core/Singleton.h"

// App-tracking authorisation. The app never asks the phone for it: the one
// operation does nothing, and nothing calls it.
class AppleAppTrackingManager : public Singleton<AppleAppTrackingManager> {
public:
    void RequestAuthorization() {}
};
