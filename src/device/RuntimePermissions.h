#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace device {

enum class PermissionState { Denied = 0, Granted = 1, ShouldAsk = 2 };
const char* ToString(PermissionState state);

// The phone's runtime permissions ("android.permission.READ_EXTERNAL_STORAGE").
class RuntimePermissions {
public:
    virtual ~RuntimePermissions() = default;
    static std::shared_ptr<RuntimePermissions> CreateDefault();

    virtual PermissionState GetState(std::string_view permission) const = 0;
    // Asks the user; the answer comes on the main thread in a later frame.
    virtual void Request(std::string_view permission,
                         std::function<void(PermissionState)> answer) = 0;
};

}  // namespace device
