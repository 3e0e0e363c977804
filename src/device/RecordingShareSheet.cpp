/*
 * Makes the recording share sheet the one that ShareSheet::CreateDefault returns.
 */
#include "device/RecordingShareSheet.h"

namespace device {

std::shared_ptr<ShareSheet> ShareSheet::CreateDefault() {
    return std::make_shared<RecordingShareSheet>();
}

}  // namespace device
