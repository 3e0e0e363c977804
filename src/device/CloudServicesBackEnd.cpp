/*
 * Supplies the desktop back-end as the default and turns dependency statuses into their enumerator
 * names for text output.
 */
#include "device/CloudServicesBackEnd.h"

#include "device/DesktopCloudServicesBackEnd.h"

namespace device {

std::shared_ptr<CloudServicesBackEnd> CloudServicesBackEnd::CreateDefault() {
    return std::make_shared<DesktopCloudServicesBackEnd>();
}

std::string CloudServicesBackEnd::StatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    // Leaves the switch for the final return, which also covers a value outside the enumerators.
    // With no default case, compilers can warn when a new status isn't handled here.
    case DependencyStatus::UnavailableOther: break;
    }
    return "UnavailableOther";
}

}  // namespace device
