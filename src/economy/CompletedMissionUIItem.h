#pragma once

#include <memory>

#include "api/ServerResponse.h"
#include "economy/BaseMissionUIItem.h"
#include "engine/Math.h"
#include "toolkit/Sprite.h"

namespace toolkit {
class UIButton;
class UIView;
}  // namespace toolkit

// A completed mission: its row adds the claim button, which redeems the
// reward on the server and adds it to the wallet.
class CompletedMissionUIItem : public BaseMissionUIItem {
public:
    static constexpr const char* REDEEMING_MESSAGE = "Redeeming\nthe mission...";
    static constexpr const char* CLAIMED_TEXT = "Claimed!";
    static constexpr const char* CLAIM_TEXT = "Claim Reward";
    static constexpr const char* CURRENCIES_POPUP = "CurrenciesUpdatePopup";
    static constexpr const char* ALREADY_REDEEMED = "already_redeemed";

    void UpdateView() override;
    // The claim button's action.
    void Redeem();

    // Scene values.
    engine::Ref<toolkit::UIButton> uiButton;
    engine::Ref<toolkit::UIView> buttonUiView;
    toolkit::SpritePtr redeemedBgSprite;
    toolkit::SpritePtr redeemableBgSprite;
    engine::Ref<toolkit::Image> bgImage;
    engine::Color redeemedLabelColor;
    engine::Color redeemableLabelColor;

private:
    void Redeemed(const std::shared_ptr<MissionData>& mission, const ServerResponse& answer);
};
