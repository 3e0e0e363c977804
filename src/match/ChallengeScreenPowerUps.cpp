// The question screen's power-ups: the running-low dialog before the first
// question, and the use of a fifty-fifty or a time extension.
#include <algorithm>

#include "api/ApiManager.h"
#include "core/AppManager.h"
#include "data/JsonRecord.h"
#include "json/JsonText.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "economy/ShopScreen.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "match/ChallengeScreen.h"
#include "match/PowerUpButton.h"
#include "match/TimerAnimator.h"
#include "toolkit/SoundManager.h"
#include "toolkit/Text.h"
#include "toolkit/TimerService.h"
#include "toolkit/Toggle.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"

namespace {

using IAPType = VirtualGoodsManager::IAPType;
using Analytics = device::GameplayAnalytics;

// Inclusive: at 2 left a power-up counts as running low, at 3 it does not.
constexpr int kLowStock = 2;
// The HTTP status Conflict. OnPowerUpReply takes it as a second power-up in the same turn.
constexpr std::int64_t kConflict = 409;

// There is no matching test for fifty-fifties: a button of any other group is handled as one
// throughout.
bool IsTimeExtension(const PowerUpButton& button) {
    return button.Group() == static_cast<int>(IAPType::time_extensions);
}

std::string TypeName(const PowerUpButton& button) {
    return IsTimeExtension(button) ? "time_extensions" : "fifty_fifties";
}

}  // namespace

// Each stock is judged alone, while the popup itself opens whatever the numbers are, so whether to
// show it is for the caller to decide. With 1 fifty-fifty and 5 time extensions, only the
// fifty-fifty row shows and one event goes out, ending in ":1".
void ChallengeScreen::ShowPowerUpsDialog(int fiftyFifties, int timeExtensions) {
    if (_fiftyFiftiesPopupLabel)
        _fiftyFiftiesPopupLabel->set_text(std::to_string(fiftyFifties) + " left");
    if (_timeExtensionsPopupLabel)
        _timeExtensionsPopupLabel->set_text(std::to_string(timeExtensions) + " left");
    if (_fiftyFiftiesPopupRow)
        _fiftyFiftiesPopupRow->SetActive(fiftyFifties <= kLowStock);
    if (_timeExtensionsPopupRow)
        _timeExtensionsPopupRow->SetActive(timeExtensions <= kLowStock);
    if (_powerUpPopup)
        _powerUpPopup->Show();
    if (fiftyFifties <= kLowStock)
        SendDesignEvent(":running_low_popup:fifty_fifties:" + std::to_string(fiftyFifties));
    if (timeExtensions <= kLowStock)
        SendDesignEvent(":running_low_popup:time_extensions:" + std::to_string(timeExtensions));
}

// Loads no question itself: that waits for ShopScreenClosed. The subscription is made before the
// shop is shown, so its closing cannot be missed.
void ChallengeScreen::BuyPowerUpsDialogHandler() {
    _waitingForShop = true;
    ShopScreen::OnScreenClosed += engine::Delegate<>::Bind(this, &ChallengeScreen::ShopScreenClosed);
    ShopScreen::set_ShowAsPopup(true);
    if (_powerUpPopup)
        _powerUpPopup->Hide();
    GlobalUIManager::Instance()->TryShowObject<ShopScreen>(false);
}

void ChallengeScreen::ShopScreenClosed() {
    _waitingForShop = false;
    // Without this, the next closing of the shop, wherever it was opened from, would load a
    // question again.
    ShopScreen::OnScreenClosed -= engine::Delegate<>::Bind(this, &ChallengeScreen::ShopScreenClosed);
    LoadQuestion();
}

void ChallengeScreen::PlayPowerUpsDialogHandler() {
    // The toggle takes effect only here, on Play. Switching it and then going to the shop changes
    // no setting.
    if (_powerUpToggle && _powerUpToggle->isOn())
        AppManager::set_DisablePowerUpDialog(true);
    if (_powerUpPopup)
        _powerUpPopup->Hide();
    LoadQuestion();
    SendDesignEvent(":running_low_popup:play");
}

// The toggle switched on means the dialog is no longer wanted, so isOn is reported as "off".
void ChallengeScreen::ToggleShowHidePowerUpsDialogHandler(bool isOn) {
    SendDesignEvent(std::string(":running_low_popup:") + (isOn ? "off" : "on"));
}

// Starts the use of a power-up: locks the buttons, stops the clocks and asks the server. Nothing
// is spent or shown until OnPowerUpReply has the answer.
void ChallengeScreen::PowerUpButtonHandler(PowerUpButton* button) {
    DebugLog(engine::CompositeFormat("PowerUpButtonHandler. button: {0}, _powerUpUseWasRequested: {1}",
                                     {button->gameObject()->name(),
                                      std::string(_powerUpUseWasRequested ? "True" : "False")}));
    // One request at a time. The game and the question are both needed because their ids go into
    // the request.
    if (_powerUpUseWasRequested || !_currentGameData || !_currentQuestion)
        return;
    _powerUpUseWasRequested = true;
    // The whole set goes inactive, not just the pressed button, before the request leaves.
    for (const engine::Ref<PowerUpButton>& each : _powerUpButtons)
        if (each)
            each->SetActive(false);
    // Waiting for the server must not cost the player time. Each way out of OnPowerUpReply has to
    // restart the clocks or pass on the callback that does.
    SetClocksPaused(true);
    engine::Ref<ChallengeScreen> self(this);
    engine::Ref<PowerUpButton> pressed(button);
    // Copied, because _currentQuestion may be another one when the reply comes. OnPowerUpReply
    // compares the two ids.
    const std::string questionId = _currentQuestion->id;
    // The request takes singular names, unlike the plural ones TypeName gives to the analytics.
    ApiManager::RequestUsePowerUp(_currentGameData->id, questionId,
                                  IsTimeExtension(*button) ? "time_extension" : "fifty_fifty",
                                  [self, pressed, questionId](ServerResponse answer) {
                                      if (self && pressed)
                                          self->OnPowerUpReply(pressed.get(), questionId, answer);
                                  });
}

// Sorts the reply in a fixed order: too late, timed out, refused, unreadable, and only then used.
// The wallet and the question change only after all these checks, so a new check belongs above the
// sound.
void ChallengeScreen::OnPowerUpReply(PowerUpButton* button, const std::string& questionId,
                                     const ServerResponse& answer) {
    // Cleared before any return, so that no outcome leaves power-ups blocked.
    _powerUpUseWasRequested = false;
    // The same id is not enough: once the countdown was stopped, the reply counts as late even for
    // the question still showing.
    const bool questionOnScreen =
        _currentQuestion && _currentQuestion->id == questionId && !CountdownWasStopped();
    if (!questionOnScreen)
        return OnLatePowerUpReply(button, answer);
    engine::Ref<ChallengeScreen> self(this);
    // Handed to popups that may call it long after this method has returned, hence the check that
    // the screen still exists.
    auto resume = [self] {
        if (self)
            self->SetClocksPaused(false);
    };
    using ServerResult = ServerResponse::ServerResult;
    if (answer.Result == ServerResult::TimedOut)
        return ShowPowerUpFailedNotice(resume);
    if (answer.Result != ServerResult::Completed) {
        if (answer.ResponseApiData.Code == kConflict) {
            engine::Debug::LogWarning("User tried to use multiple PowerUps per turn and get 409 Conflict error!");
            return resume();
        }
        GlobalUIManager::Instance()->ShowApiErrorNotification(answer.ResponseApiData, resume);
        return;
    }
    std::string unreadable;
    // An array or a bare number parses too, but has no fields to read, so it is turned away like
    // broken text.
    if (std::optional<JsonDocument> reply = JsonText::TryParse(answer.Data.value_or(""), &unreadable);
        !reply || !reply->Root().is_object()) {
        // Nothing on screen may change on an answer nobody can read, and
        // whether the server spent the power-up is unknown: the wallet is
        // asked for again instead of guessed.
        engine::Debug::LogError("ChallengeScreen :: unreadable power-up answer: " +
                                (unreadable.empty() ? std::string("not an object") : unreadable));
        VirtualGoodsManager::UpdateUserBalance(nullptr);
        return ShowPowerUpFailedNotice(resume);
    }
    if (!_powerUpUsedClip.empty())
        toolkit::SoundManager::Play("UI", _powerUpUsedClip);
    // Done outside the try, so that an exception while the answer is applied cannot leave the
    // clocks stopped.
    SetClocksPaused(false);
    // If the try block throws before these are set, the button is given 0.
    int limit = 0;
    int stock = 0;
    try {
        if (IsTimeExtension(*button)) {
            // The second argument changes the time extensions, the first the fifty-fifties. The
            // wallet is charged before its stock is read below.
            VirtualGoodsManager::AddOrRemoveCurrency(0, -1, 0);
            const JsonDocument reply = JsonText::Parse(answer.Data.value_or(""));
            const JsonNode extra = reply.Root().Find("extra_time");
            // Without a numeric extra_time no seconds are added, yet the power-up still counts as
            // used.
            if (extra.is_number())
                AddExtraTime(static_cast<float>(extra.Double()));
            DebugLog(engine::CompositeFormat("AddExtraTime. button: {0}, _powerUpUseWasRequested: {1}",
                                             {button->gameObject()->name(), std::string("False")}));
            limit = _currentQuestion ? _currentQuestion->time_extensions_remaining : 0;
            stock = WalletTimeExtensions();
        } else {
            VirtualGoodsManager::AddOrRemoveCurrency(-1, 0, 0);
            if (_currentQuestion) {
                // The reply is read into the current question itself, so ShowIncorrectAnswers and
                // the limit below work on the updated record.
                JsonRecord::PopulateFromText(answer.Data.value_or(""), *_currentQuestion);
                ShowIncorrectAnswers(*_currentQuestion);
            }
            limit = _currentQuestion ? _currentQuestion->fifty_fifties_remaining : 0;
            stock = WalletFiftyFifties();
        }
    } catch (const std::exception& error) {
        engine::Debug::LogError("ChallengeScreen :: unreadable power-up answer: " + std::string(error.what()));
    }
    // The button gets whichever runs out first, the question's allowance or the wallet: a limit of
    // 1 with 4 in stock gives 1, a limit of 3 with none in stock gives 0.
    button->Set(std::min(limit, stock));
    button->SetActive(false);
    button->ShowParticles();
    device::Services::Get<Analytics>().SendResourceEvent(
        Analytics::ResourceFlowType::Sink, IsTimeExtension(*button) ? "TimeExtensions" : "FiftyFifties", 1,
        "PowerUpUsed", TypeName(*button));
    SendDesignEvent(":power_up_used:" + TypeName(*button));
}

// Resumes when the notice begins to hide, or at once when the popup cannot be had.
void ChallengeScreen::ShowPowerUpFailedNotice(const std::function<void()>& resume) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("OneOptionNoSubtitleShortPopup");
    if (popup == nullptr)
        return resume();
    popup->set_hideOnClickOverlay(true);
    popup->SetLabelsTexts({"Can\u2019t use powerup",
                           "Something went wrong\ntrying to use this feature.\n\nIf this keeps "
                           "happening,\nplease contact support..."});
    popup->SetButtonsLabels({"Ok"});
    // Closing the notice by its overlay resumes the clocks too, so the
    // question never stays frozen.
    popup->OnHideStart += resume;
    popup->Show();
}

// Settles the wallet only. The question, the button and the analytics are left alone, since the
// question the power-up was meant for is no longer in play.
void ChallengeScreen::OnLatePowerUpReply(PowerUpButton* button, const ServerResponse& answer) {
    DebugLog("A power-up reply for a question that has gone: " + TypeName(*button));
    // The clocks of whatever is on screen now never waited for this reply.
    SetClocksPaused(false);
    if (answer.Result != ServerResponse::ServerResult::Completed)
        return;
    if (std::optional<JsonDocument> reply = JsonText::TryParse(answer.Data.value_or(""));
        !reply || !reply->Root().is_object()) {
        VirtualGoodsManager::UpdateUserBalance(nullptr);
        return;
    }
    // The server has spent it all the same.
    if (IsTimeExtension(*button))
        VirtualGoodsManager::AddOrRemoveCurrency(0, -1, 0);
    else
        VirtualGoodsManager::AddOrRemoveCurrency(-1, 0, 0);
}

// The animation and the countdown are switched together, as otherwise they would run apart. Either
// may be absent.
void ChallengeScreen::SetClocksPaused(bool paused) {
    if (_timerAnimator)
        _timerAnimator->SetPaused(paused);
    if (_countdownTimer)
        _countdownTimer->set_paused(paused);
}
