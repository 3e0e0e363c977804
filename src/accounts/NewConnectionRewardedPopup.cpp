/*
 * Shows who connected and what it earned, and keeps the opponent's record from SetData until
 * PlayNow hands it to GameManager.
 */
#include "accounts/NewConnectionRewardedPopup.h"

#include "engine/CompositeFormat.h"
#include "game/FriendGamesScreen.h"
#include "game/GameManager.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/UserUIItem.h"

void NewConnectionRewardedPopup::SetData(std::shared_ptr<BaseUserData> playerData,
                                         std::shared_ptr<BaseUserData> opponentData,
                                         int coinsRewarded) {
    _playerData = std::move(playerData);
    _opponentData = std::move(opponentData);
    // Tests the members, since the parameters were emptied by the moves above.
    if (_playerData && _playerUiItem)
        _playerUiItem->SetData(_playerData);
    if (_opponentData && _opponentUiItem)
        _opponentUiItem->SetData(_opponentData);
    // A label "+{0}" with 50 coins becomes "+50". The result replaces the format, so the label
    // must still hold its placeholder when SetData is called.
    if (_rewardedText)
        _rewardedText->set_text(engine::CompositeFormat(_rewardedText->text(),
                                                        {static_cast<long long>(coinsRewarded)}));
}

void NewConnectionRewardedPopup::PlayNow() {
    // Set first, so the opponent is in place when the friend screen opens.
    GameManager::set_Opponent(_opponentData);
    if (GlobalUIManager* manager = GlobalUIManager::Instance())
        manager->TryShowObject<FriendGamesScreen>(false);
    if (toolkit::UIPopup* popup = UIPopup())
        popup->Hide();
}

void NewConnectionRewardedPopup::Dispose() {
    BaseNotificationPopup::Dispose();
    if (_playerUiItem)
        _playerUiItem->Dispose();
    if (_opponentUiItem)
        _opponentUiItem->Dispose();
}
