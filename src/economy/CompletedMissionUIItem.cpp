/*
 * Draws the claim state of a finished mission's row and carries a claim from the button to the
 * wallet. Redeem sends the mission's id to the server behind a busy overlay; the answer goes to
 * Redeemed, which offers a retry, reports an error, or has ApplyReward credit the currency
 * difference and open the popup. The request's callback shares ownership of the mission but only
 * checks its reference to the row, since the row may be gone or show another mission by then.
 */
#include "economy/CompletedMissionUIItem.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "api/ApiManager.h"
#include "data/CurrenciesData.h"
#include "data/CurrencyMap.h"
#include "data/JsonRecord.h"
#include "data/MissionData.h"
#include "economy/CurrencyPopup.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/FormatLabel.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"

namespace {
using IAPType = VirtualGoodsManager::IAPType;

void ShowOverlay(const std::string& message) {
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->ShowInfinite(message);
}

void HideOverlay() {
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->Hide();
}

// Adds the reward to the wallet and shows what was added.
void ApplyReward(const std::string& body) {
    std::shared_ptr<CurrenciesData> wallet = JsonRecord::Parse<CurrenciesData>(body);
    // Thrown before AddOrRemoveCurrency runs, so a body without a difference leaves the wallet
    // untouched.
    if (!wallet || !wallet->currencyDiff)
        throw std::runtime_error("the answer holds no currency difference");
    const std::optional<CurrencyMap> applied =
        VirtualGoodsManager::AddOrRemoveCurrency(*wallet->currencyDiff);
    if (!applied)
        throw std::runtime_error("the currency difference lacks an amount");
    const CurrencyMap& diff = *applied;
    // The amounts are applied by now, so a missing popup costs the player only the message.
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(CompletedMissionUIItem::CURRENCIES_POPUP);
    if (popup == nullptr)
        return;
    popup->SetLabelsTexts({"Congratulations!", "was added to your balance"});
    if (auto* currencies = popup->gameObject()->GetComponent<CurrencyPopup>()) {
        // A good absent from the difference counts as 0, and CurrencyPopup hides a block at 0: a
        // difference of 50 coins alone shows just the coins block.
        currencies->SetData(diff.Amount(IAPType::fifty_fifties).value_or(0),
                            diff.Amount(IAPType::time_extensions).value_or(0),
                            diff.Amount(IAPType::coins).value_or(0));
    }
    wallet->Dispose();
    popup->Show();
}
}  // namespace

void CompletedMissionUIItem::UpdateView() {
    BaseMissionUIItem::UpdateView();
    if (!Data)
        return;
    const bool redeemed = Data->redeemed;
    if (uiButton) {
        uiButton->set_interactable(!redeemed);
        uiButton->SetLabelText(redeemed ? CLAIMED_TEXT : CLAIM_TEXT);
    }
    if (bgImage)
        bgImage->set_sprite(redeemed ? redeemedBgSprite : redeemableBgSprite);
    if (rewardLabel && rewardLabel->Label())
        rewardLabel->Label()->set_color(redeemed ? redeemedLabelColor : redeemableLabelColor);
}

void CompletedMissionUIItem::Redeem() {
    if (!Data)
        return;
    ShowOverlay(REDEEMING_MESSAGE);
    const engine::Ref<CompletedMissionUIItem> self(this);
    std::shared_ptr<MissionData> mission = Data;
    ApiManager::RequestRedeemMission(mission->id, [self, mission](ServerResponse answer) {
        // The overlay goes before the row is checked; otherwise a row destroyed during the request
        // would leave it up.
        HideOverlay();
        if (self)
            self->Redeemed(mission, answer);
    });
}

void CompletedMissionUIItem::Redeemed(const std::shared_ptr<MissionData>& mission,
                                      const ServerResponse& answer) {
    using Result = ServerResponse::ServerResult;
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (answer.Result == Result::TimedOut) {
        const engine::Ref<CompletedMissionUIItem> self(this);
        if (screens != nullptr)
            screens->ShowConnectionErrorNotification(
                "Quit", "Try again", [] { engine::Application::Quit(); },
                [self] {
                    if (self)
                        self->Redeem();
                });
        return;
    }
    if (answer.Result == Result::Completed) {
        // A failure to apply the reward is only logged. The server has already answered Completed,
        // so the mission is still marked redeemed below and the row stops offering the claim.
        try {
            ApplyReward(answer.Data.value_or(""));
        } catch (const std::exception& exception) {
            engine::Debug::LogWarning(
                "Mission UI item > Couldn't parse currency data from: " + answer.Data.value_or("") +
                ". Msg: " + exception.what() + ", target: CurrenciesData");
        }
        mission->Redeem();
        // The row may have been given another mission during the request; then only the mission's
        // record changes and the row is left alone.
        if (Data == mission)
            UpdateView();
        return;
    }
    const APIConstants::ApiResponseException& error = answer.ResponseApiData.ApiResponseException;
    if (!error.error.empty())
        engine::Debug::Log("Response exception error: " + error.error +
                           ", message: " + error.message);
    // An answer that the reward was claimed before ends quietly, with a log entry but no popup.
    if (error.error == ALREADY_REDEEMED)
        return;
    if (screens != nullptr)
        screens->ShowApiErrorNotification(answer.ResponseApiData, nullptr);
}
