#pragma once

#include <string>
#include <typeinfo>

#include "api/InternalResponse.h"
#include "economy/AdsManager.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

namespace toolkit {
class Text;
class UIButton;
class UIView;
}  // namespace toolkit

class CharacterController;

// The result of a decided game: win, loss or tie with the score, the prize
// of coins and league points redeemed on the server and added to the wallet,
// the result added to the player's score, an optional share card and
// interstitial, a rewarded video and a rematch, then the next screen.
class ChallengeResultScreen : public UIScreen {
public:
    static constexpr const char* SHOW_SHARE_POPUP_KEY = "show_share_popup";

    // Scene values.
    engine::Ref<toolkit::Text> _resultLabel;
    engine::Ref<toolkit::Text> _scoreLabel;
    engine::Ref<toolkit::Text> _coinsLabel;
    engine::Ref<toolkit::Text> _pointsLabel;
    engine::Ref<toolkit::Text> _subTitleLabel;
    engine::Ref<toolkit::UIView> _buttonsUiView;
    engine::Ref<toolkit::UIView> _prizeUiView;
    engine::Ref<CharacterController> _character;
    engine::Ref<toolkit::UIButton> _watchAdUIButton;
    engine::Ref<toolkit::UIButton> _rematchUIButton;
    // Show the share card whatever the result and the player's preference.
    bool _alwaysShowSharePopup = false;

    // Bound to the buttons.
    void Continue();
    void PlayAgain();
    void ShowRewardedVideo();

    void TryRedeemThePrize();
    void UpdatePrizeData(InternalResponse response);
    bool TryShowSharePopup();
    void TryShowAd();
    void OnReadyToClose(AdsManager::AdResult adResult);
    void RewardedAdCompleted(AdsManager::AdResult result);

    // Where the screen goes when it closes.
    const std::type_info& nextScreenType() const { return *_nextScreenType; }

protected:
    void Awake() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    bool IsTournamentGame() const;
    void ShowButtons();
    void SendDesignEvent(const std::string& suffix);

    const std::type_info* _nextScreenType = nullptr;
    // Continue or Rematch has begun the way out; further taps wait for it.
    bool _leaving = false;
    std::string _initialCoinsText;
    std::string _initialPointsText;
};
