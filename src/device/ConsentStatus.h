#pragma once

namespace device {

// A data-privacy consent as the phone's consent store keeps it.
enum class ConsentStatus { Unknown = 0, Granted = 1, Revoked = 2 };

inline const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Granted:
            return "Granted";
        case ConsentStatus::Revoked:
            return "Revoked";
        case ConsentStatus::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace device
