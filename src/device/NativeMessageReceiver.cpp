#include "device/NativeMessageReceiver.h"

namespace device {

bool NativeMessageReceiver::ReceiveNativeMessage(std::string_view method,
                                                 const std::string& message) {
    auto found = methods_.find(method);
    if (found == methods_.end())
        return false;
    // A copy: the method may replace itself in the table while it runs.
    Method call = found->second;
    call(message);
    return true;
}

bool NativeMessageReceiver::HasNativeMethod(std::string_view method) const {
    return methods_.find(method) != methods_.end();
}

void NativeMessageReceiver::ExposeNativeMethod(std::string name, Method method) {
    methods_[std::move(name)] = std::move(method);
}

}  // namespace device
