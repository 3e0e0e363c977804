#pragma once

#include "engine/Component.h"

// An empty component left on developer objects of the scene.
class Test : public engine::Component {};
