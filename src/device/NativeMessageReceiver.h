#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace device {

// Mixed into a scene component whose methods the phone's native layer may call
// by name through the NativeBridge. The component lists the methods it offers,
// each taking the one text argument the native side sends.
class NativeMessageReceiver {
public:
    using Method = std::function<void(const std::string& message)>;

    virtual ~NativeMessageReceiver() = default;

    // Runs the named method with the message; false when there is none.
    bool ReceiveNativeMessage(std::string_view method, const std::string& message);
    bool HasNativeMethod(std::string_view method) const;

protected:
    void ExposeNativeMethod(std::string name, Method method);

private:
    std::map<std::string, Method, std::less<>> methods_;
};

}  // namespace device
