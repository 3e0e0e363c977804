/*
 * Fills a popup with one player's item and character, and asks for push access when the player
 * continues. SetData stores the player, passes it to the item and starts the character's idle;
 * Dispose clears the item and lets the stored player go.
 */
#include "game/FirstPostGamePopup.h"

#include "accounts/NotificationManager.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "toolkit/UIPopup.h"
#include "ui/UserUIItem.h"

void FirstPostGamePopup::SetData(std::shared_ptr<BaseUserData> player,
                                 std::shared_ptr<BaseUserData> /*opponent*/) {
    _playerData = std::move(player);
    if (!_playerData)
        return;
    if (_playerUIItem)
        _playerUIItem->SetData(_playerData);
    if (!_characterController)
        return;
    // When the lookup yields nothing, the controller is left as it was.
    if (CharacterAsset asset = CharacterAssetManager::GetCharacterAssetBySlug(_playerData->character)) {
        _characterController->Init(asset);
        _characterController->PlayFightIdle();
    }
}

void FirstPostGamePopup::Continue() {
    if (!NotificationManager::IsDevicePushEnabled() && !NotificationManager::PushWasRequested())
        NotificationManager::RequestPushNotificationServiceAccess();
    if (toolkit::UIPopup* popup = UIPopup())
        popup->Hide(false);
}

void FirstPostGamePopup::Dispose() {
    BasePopup::Dispose();
    if (_playerUIItem)
        _playerUIItem->Dispose();
    _playerData.reset();
}
