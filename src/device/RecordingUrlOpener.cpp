/*
 * Checks an address with IsOpenable, passes it on to Launch and notes the outcome.
 */
#include "device/RecordingUrlOpener.h"

#include "engine/Debug.h"

namespace device {

std::shared_ptr<UrlOpener> UrlOpener::CreateDefault() {
    return std::make_shared<RecordingUrlOpener>();
}

bool RecordingUrlOpener::OpenURL(std::string_view url) {
    std::string address(url);
    if (!IsOpenable(address)) {
        engine::Debug::LogError(
            "Not opening the address: only whole web and mail addresses are "
            "opened");
        refused_.push_back(std::move(address));
        return false;
    }
    // A failed launch returns false like a refusal, but the address then enters neither list.
    if (!Launch(address))
        return false;
    opened_.push_back(std::move(address));
    return true;
}

}  // namespace device
