#pragma once

// Stands for the bridge to the phone's native code; this build has no
// operation behind it.
class NativeBindings {
public:
    NativeBindings() = default;
};
