#pragma once

#include <functional>

namespace device {

// Hands a result back on the main thread at the start of the next frame, as
// the phone's services deliver their answers: never inside the call that
// asked for it.
class FrameCall {
public:
    static void Post(std::function<void()> call);
};

}  // namespace device
