#pragma once

#include <memory>

#include "data/UserFullData.h"
#include "ui/UserUIItem.h"

namespace engine {
class GameObject;
}  // namespace engine

// The player card: the user item with the wallet's three counters and a
// change-avatar button shown while the player has no picture.
class DetailedUserUIItem : public UserUIItem {
public:
    static constexpr const char* kPermissionPopupTemplate = "TwoOptionsRedButtonPopup";

    using UserUIItem::SetData;
    void SetData(std::shared_ptr<UserFullData> data);
    void CurrenciesUpdated(std::shared_ptr<CurrenciesData> data);
    void OnTextureReady(engine::TexturePtr texture) override;
    void Dispose() override;

    // Button handlers.
    void ChangeAvatar();
    void PopupCallback(int buttonIndex);
    void CoinsButtonHandler();
    void FiftyFiftiesButtonHandler();
    void TimeExpansionButtonHandler();

    UserItemSelected CoinsClickDelegate;
    UserItemSelected FiftyFiftiesClickDelegate;
    UserItemSelected TimeExpansionClickDelegate;

    // Scene values.
    engine::Ref<toolkit::Text> coinsLabel;
    engine::Ref<toolkit::Text> fiftyFiftiesLabel;
    engine::Ref<toolkit::Text> timeExtensionsLabel;
    engine::Ref<engine::GameObject> changeAvatarButton;

    const std::shared_ptr<UserFullData>& player() const { return player_; }

private:
    void ShowCounters(const std::string& coins, const std::string& fiftyFifties,
                      const std::string& timeExtensions);
    void ShowChangeAvatarButton(bool show);
    static void StartAvatarChange();

    std::shared_ptr<UserFullData> player_;
};
