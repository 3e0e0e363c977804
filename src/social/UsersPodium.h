#pragma once

#include "engine/Component.h"

// The users' podium of the statistics screen; it has nothing to show yet.
class UsersPodium : public engine::Component {};
