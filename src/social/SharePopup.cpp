/*
 * Ties a share card to the popup it sits in. Awake finds that popup among the parents and listens
 * for the end of its hiding, which leads to the virtual Dispose, where derived cards clean up
 * their own widgets.
 */
#include "social/SharePopup.h"

#include <chrono>
#include <ctime>

#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/GameObject.h"
#include "toolkit/UIPopup.h"

void SharePopup::Awake() {
    _uiPopup = gameObject()->GetComponentInParent<toolkit::UIPopup>();
    if (_uiPopup)
        _uiPopup->OnHideFinished += engine::Delegate<>::Bind(this, &SharePopup::PopupHidden);
}

void SharePopup::OnDestroy() {
    if (_uiPopup)
        _uiPopup->OnHideFinished -= engine::Delegate<>::Bind(this, &SharePopup::PopupHidden);
    // Covers a card destroyed before its popup finished hiding; after a Dispose this does nothing
    // more.
    capture.Release();
}

void SharePopup::Share() {
    SendDesignEvent("share");
    capture.Share(_uiPopup.get(), ShareName());
}

void SharePopup::Continue() {
    SendDesignEvent("continue");
    if (_uiPopup)
        _uiPopup->Hide();
}

void SharePopup::Dispose() { capture.Release(); }

void SharePopup::SendDesignEvent(const std::string& parts) const {
    const std::string name = _uiPopup ? _uiPopup->analyticsName() : std::string();
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(name + ":" + parts);
}

std::string SharePopup::DateText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // strftime returns the length without the terminator, or 0 if the text doesn't fit, which
    // would give an empty string.
    const std::size_t length = std::strftime(text, sizeof text, "%b %d,\n%Y", &local);
    return std::string(text, length);
}
