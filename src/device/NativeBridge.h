#pragma once

#include <string>
#include <string_view>

namespace device {

// The way in from the phone's native layer: it names a scene object, a method
// and one text argument, and the method runs on every component of that object
// that offers it (components mix in NativeMessageReceiver). On the desktop the
// native side lives in the same process and calls in on the main thread.
class NativeBridge {
public:
    // objectName is the name of an active scene object, or a path from the
    // scene root ("Root/Child"). Answers whether some component ran the
    // method; an unknown object or method is logged as an error and ignored,
    // as a phone's bridge does.
    static bool SendMessage(std::string_view objectName, std::string_view method,
                            const std::string& message = {});
};

}  // namespace device
