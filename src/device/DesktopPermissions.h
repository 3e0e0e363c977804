#pragma once

#include <map>
#include <string>
#include <vector>

#include "device/RuntimePermissions.h"

namespace device {

// A desktop asks nobody: the user's own files are readable, so every
// permission is granted unless a test scripts another state. A request
// answers with the state one frame later and is recorded.
class DesktopPermissions : public RuntimePermissions {
public:
    PermissionState GetState(std::string_view permission) const override;
    void Request(std::string_view permission, std::function<void(PermissionState)> answer) override;

    void ScriptState(std::string permission, PermissionState state);
    // The state a request moves the permission to (by default the current).
    void ScriptRequestAnswer(std::string permission, PermissionState answer);
    const std::vector<std::string>& requests() const { return requests_; }

private:
    std::map<std::string, PermissionState, std::less<>> states_;
    std::map<std::string, PermissionState, std::less<>> answers_;
    std::vector<std::string> requests_;
};

}  // namespace device
