#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Texture.h"

namespace engine {
class GameObject;
}
namespace toolkit {
class RectTransform;
class UIPopup;
}  // namespace toolkit

// The picture of a share card and its hand-over to the share sheet. The card
// is captured on its first share, and the same picture goes out on every
// further share until Release. A capture that completes after the card has
// gone is dropped.
class ShareCapture {
public:
    ShareCapture();

    // Shares the held picture, or hides the objects that must not be in the
    // picture, captures the popup's container cropped to the area and shares
    // the result under shareName.
    void Share(toolkit::UIPopup* popup, const std::string& shareName);
    // Destroys the held picture.
    void Release();
    const engine::TexturePtr& sharingTexture() const { return state_->texture; }

    // Writes the picture as "<shareName>.png" into the app's data folder and
    // hands the file to the share sheet with an empty message and subject.
    // A picture that cannot be written is logged and not shared.
    static void ShareTexture(const engine::Texture& texture, const std::string& shareName);

    // Scene values.
    std::vector<engine::Ref<engine::GameObject>> _gameObjectsToHideForScreenshot;
    engine::Ref<toolkit::RectTransform> _screenshotAreaRT;

private:
    struct State {
        engine::TexturePtr texture;
    };
    void SetHiddenObjectsActive(bool active) const;

    std::shared_ptr<State> state_;
};
