#pragma once

#include "core/Singleton.h"
#include "engine/Event.h"

// The consent and permission manager. So far only its consent-change
// broadcast, which the analytics wrapper listens to; the consent operations
// themselves (grant, revoke, the consent popup) come with the accounts work.
class PermissionManager : public Singleton<PermissionManager> {
public:
    // Raised after every grant or revoke that changed something, with whether
    // the general consent is now accepted.
    static engine::Event<bool> OnGeneralConsentChange;
};
