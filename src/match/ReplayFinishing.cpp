#include "match/ReplayFinishing.h"

#include "api/InternalResponse.h"
#include "core/AppManager.h"
#include "game/GameManager.h"
#include "toolkit/UIPopup.h"
#include "ui/ProgressUIManager.h"
#include "ui/ResponseErrorPopup.h"
#include "ui/UIPopupExtensions.h"

namespace {

constexpr const char* kSkipPopupTemplate = "TwoOptionsRedButtonPopup";
constexpr const char* kSkipPopupName = "skip_fight_popup";

}  // namespace

ReplayFinishing::ReplayFinishing() : state_(std::make_shared<State>()) {}

void ReplayFinishing::Reset() {
    state_->stage = Stage::Idle;
    ++state_->viewing;
}

bool ReplayFinishing::IsSent() const {
    return state_->stage != Stage::Idle;
}

bool ReplayFinishing::TrySend(Outcomes outcomes) {
    if (state_->stage != Stage::Idle)
        return false;
    state_->stage = Stage::InFlight;
    ProgressUIManager::BlockInput(true);
    std::weak_ptr<State> weakState = state_;
    const int viewing = state_->viewing;
    GameManager::FinishFighting([weakState, viewing, outcomes](InternalResponse response) {
        ProgressUIManager::UnblockInput();
        std::shared_ptr<State> state = weakState.lock();
        if (!state || state->viewing != viewing)
            return;
        if (response.Result == InternalResponse::InternalResult::Completed) {
            state->stage = Stage::Completed;
            if (outcomes.completed)
                outcomes.completed();
            return;
        }
        state->stage = Stage::Idle;
        ResponseErrorPopup::Show(response, outcomes.retry, outcomes.leaveHome, outcomes.leaveHome);
    });
    return true;
}

void ReplayFinishing::AskToSkip(const std::string& analyticsPath, Action onSkip) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kSkipPopupTemplate);
    if (popup == nullptr)
        return;
    AppManager::Pause();
    if (!analyticsPath.empty())
        UIPopupExtensions::SetPopupAnalyticsName(popup, analyticsPath, kSkipPopupName);
    popup->set_hideOnClickOverlay(false);
    popup->SetLabelsTexts(
        {"Skip fight", "Do you really want to skip this fight\nand go straight to the result?"});
    popup->SetButtonsLabels({"Cancel", "Skip"});
    popup->SetButtonsNames({"cancel", "skip"});
    UIPopupExtensions::SetButtonsCallbacks(popup,
                                           {[] { AppManager::Unpause(); }, std::move(onSkip)});
    // The back key closes the question as Cancel does: every way out of it lets
    // the replay go on.
    popup->OnHideStart += [] { AppManager::Unpause(); };
    popup->AddToQueue();
}
