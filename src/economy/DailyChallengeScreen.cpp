/*
 * Loads the day's missions on each visit, lays them out in a fixed set of views and clears them
 * once the screen is hidden. ShowStarted begins a visit and calls LoadData; the answer reaches
 * DataLoaded, which opens an error popup or stores the page and calls UpdateView. HideStarted
 * takes down the overlay and HideCompleted disposes the rest. The visit number ties an answer to
 * the visit that asked for it, and a flag records whether this screen put up the shared overlay.
 */
#include "economy/DailyChallengeScreen.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "api/ApiManager.h"
#include "data/DateTime.h"
#include "data/JsonRecord.h"
#include "data/MissionsPage.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "economy/DailyMissionUIItem.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "game/GamesScreen.h"
#include "toolkit/UIView.h"
#include "ui/DateTimeTimer.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"

namespace {
void GoBack() {
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->ShowPreviousScreen();
}
}  // namespace

void DailyChallengeScreen::LoadData() {
    if (ProgressUIManager* overlay = ProgressUIManager::Instance()) {
        overlay->ShowInfinite(LOADING_MESSAGE);
        overlayUp_ = true;
    }
    loadingProgressStatus_ = ProgressStatus::Processing;
    const engine::Ref<DailyChallengeScreen> self(this);
    // Copied at request time; reading the member inside the callback would match every visit and
    // let late answers through.
    const int visit = visit_;
    ApiManager::RequestDailyMissions([self, visit](ServerResponse answer) {
        if (self)
            self->DataLoaded(visit, answer);
    });
}

void DailyChallengeScreen::ReleaseOverlay() {
    if (!overlayUp_)
        return;
    // DataLoaded and HideStarted may both get here in one visit. Clearing the flag makes the
    // second call do nothing, so it cannot hide an overlay that another user of the manager has
    // since shown.
    overlayUp_ = false;
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->Hide();
}

void DailyChallengeScreen::DataLoaded(int visit, const ServerResponse& answer) {
    // An answer for a visit that has begun to end is of no use any more.
    if (visit != visit_ || !IsVisible())
        return;
    ReleaseOverlay();
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (answer.Result != ServerResponse::ServerResult::Completed) {
        loadingProgressStatus_ = ProgressStatus::Error;
        if (screens == nullptr)
            return;
        if (answer.Result == ServerResponse::ServerResult::TimedOut) {
            const engine::Ref<DailyChallengeScreen> self(this);
            screens->ShowConnectionErrorNotification(
                "Quit", "Try again", [] { engine::Application::Quit(); },
                [self] {
                    if (self)
                        self->LoadData();
                });
        } else {
            screens->ShowInternalErrorNotification(&GoBack);
        }
        return;
    }
    // The block also covers UpdateView: an exception while filling the views is logged, opens the
    // error popup and turns the status from Completed to Error.
    try {
        std::shared_ptr<MissionsPage> page =
            JsonRecord::Parse<MissionsPage>(answer.Data.value_or(""));
        if (!page)
            throw std::runtime_error("the answer is not a missions page");
        // The older page is disposed only after the new one has parsed, so an unreadable answer
        // leaves it in place.
        if (missionsPage_)
            missionsPage_->Dispose();
        missionsPage_ = page;
        loadingProgressStatus_ = ProgressStatus::Completed;
        UpdateView();
    } catch (const std::exception& exception) {
        engine::Debug::LogError("Couldn't parse stats page data from: " + answer.Data.value_or("") +
                                ". Target: DataLoaded, Msg: " + exception.what());
        if (screens != nullptr)
            screens->ShowInternalErrorNotification(&GoBack);
        loadingProgressStatus_ = ProgressStatus::Error;
    }
}

// Missions go to the views in list order; only the first completed one is
// the active step.
void DailyChallengeScreen::UpdateView() {
    bool activeMet = false;
    // With 5 views and 3 missions the last 2 views stay hidden as ShowStarted left them; with 5
    // views and 7 missions the last 2 missions are not shown.
    const std::size_t shown = std::min(uiItems.size(), missionsPage_->items.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const std::shared_ptr<MissionData>& mission = missionsPage_->items[i];
        DailyMissionUIItem* item = uiItems[i].get();
        if (item == nullptr || !mission)
            continue;
        // Must be read before activeMet is updated: missions done, done, open give true, false,
        // false, while the reverse order would mark none.
        const bool active = !activeMet && mission->IsCompleted();
        activeMet = activeMet || mission->IsCompleted();
        item->SetData(mission, active);
        item->gameObject()->SetActive(true);
    }
    if (timer) {
        // An end time that cannot be parsed gives no value, and the countdown is not started.
        if (std::optional<DateTime> endsAt = DateTime::ParseIso8601(missionsPage_->ends_at))
            timer->StartTimer(*endsAt);
    }
    if (playButtonUIView)
        playButtonUIView->Show();
    if (timerUIView)
        timerUIView->Show();
}

void DailyChallengeScreen::Play() {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(GetAnalyticsName() + ":" +
                                                                       PLAY_EVENT);
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<GamesScreen>(true);
}

void DailyChallengeScreen::Close() {
    HideSelf(false);
}

void DailyChallengeScreen::ShowStarted() {
    UIScreen::ShowStarted();
    // Raised before LoadData, so the new request carries the new number and answers to earlier
    // visits fail the test in DataLoaded.
    ++visit_;
    for (const engine::Ref<DailyMissionUIItem>& item : uiItems) {
        if (item)
            item->gameObject()->SetActive(false);
    }
    LoadData();
}

void DailyChallengeScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
}

void DailyChallengeScreen::HideStarted() {
    UIScreen::HideStarted();
    // The answer may never come in time for this visit: its overlay goes now.
    ReleaseOverlay();
    if (timerUIView)
        timerUIView->Hide();
    if (playButtonUIView)
        playButtonUIView->Hide();
}

void DailyChallengeScreen::HideCompleted() {
    UIScreen::HideCompleted();
    Dispose();
}

void DailyChallengeScreen::Dispose() {
    // The views drop their shared missions first, before the page that lists them is disposed.
    for (const engine::Ref<DailyMissionUIItem>& item : uiItems) {
        if (item)
            item->Dispose();
    }
    if (missionsPage_) {
        missionsPage_->Dispose();
        missionsPage_.reset();
    }
    if (timer)
        timer->StopTimer();
}
