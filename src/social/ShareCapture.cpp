/*
 * Produces the picture of a card, stores it and passes it on as a PNG file. The first Share starts
 * a capture whose callback stores the texture and shares it; later calls find the stored texture
 * and go straight to ShareTexture. The texture sits in a shared State, which lets the callback
 * outlive this object.
 */
#include "social/ShareCapture.h"

#include <filesystem>

#include "core/LocalFile.h"
#include "core/ScreenshotManager.h"
#include "device/Services.h"
#include "device/ShareSheet.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIPopup.h"

ShareCapture::ShareCapture() : state_(std::make_shared<State>()) {}

void ShareCapture::Share(toolkit::UIPopup* popup, const std::string& shareName) {
    if (state_->texture) {
        ShareTexture(*state_->texture, shareName);
        return;
    }
    ScreenshotManager* screenshots = ScreenshotManager::Instance();
    if (popup == nullptr || screenshots == nullptr)
        return;
    SetHiddenObjectsActive(false);
    // The callback holds only a weak pointer, so a pending capture doesn't keep the State alive;
    // lock() then returns null and the texture is ignored.
    std::weak_ptr<State> weakState = state_;
    // Copied because the callback must not reach the member list through this, which may be gone
    // by then.
    std::vector<engine::Ref<engine::GameObject>> hidden = _gameObjectsToHideForScreenshot;
    auto onTextureReady = [weakState, hidden, shareName](engine::TexturePtr texture) {
        std::shared_ptr<State> state = weakState.lock();
        if (!state || !texture)
            return;
        state->texture = std::move(texture);
        for (const auto& object : hidden)
            if (object)
                object->SetActive(true);
        ShareTexture(*state->texture, shareName);
    };
    screenshots->CreateScreenshot(popup->containerRect(), _screenshotAreaRT.get(),
                                  Helper::Padding{}, true, std::move(onTextureReady));
}

void ShareCapture::Release() {
    // Emptying the pointer makes a second Release do nothing and lets the next Share capture
    // afresh.
    if (state_->texture) {
        state_->texture->Destroy();
        state_->texture.reset();
    }
}

void ShareCapture::ShareTexture(const engine::Texture& texture, const std::string& shareName) {
    // The name depends on shareName alone, so sharing again under the same name targets the same
    // file.
    const std::filesystem::path path =
        std::filesystem::path(engine::Application::persistentDataPath()) / (shareName + ".png");
    std::string error;
    if (!LocalFile::WriteAtomically(path, texture.EncodeToPNG(), error)) {
        engine::Debug::LogError("Couldn't write the share picture " + path.string() + ": " + error);
        return;
    }
    device::Services::Get<device::ShareSheet>().ShareImageFile(path.string(), "", "");
}

void ShareCapture::SetHiddenObjectsActive(bool active) const {
    for (const auto& object : _gameObjectsToHideForScreenshot)
        if (object)
            object->SetActive(active);
}
