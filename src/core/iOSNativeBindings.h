#pragma once

namespace iOS {

// Stands for the bridge to native iOS code; this build has no operation
// behind it.
class NativeBindings {
public:
    NativeBindings() = default;
};

}  // namespace iOS
