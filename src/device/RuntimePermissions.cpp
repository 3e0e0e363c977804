/*
 * Names a permission state as text.
 */
#include "device/RuntimePermissions.h"

namespace device {

const char* ToString(PermissionState state) {
    switch (state) {
        case PermissionState::Denied:
            return "Denied";
        case PermissionState::Granted:
            return "Granted";
        case PermissionState::ShouldAsk:
            return "ShouldAsk";
    }
    // Reached only by a value outside the enum, such as a cast 3.
    return "Denied";
}

}  // namespace device
