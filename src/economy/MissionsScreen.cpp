/*
 * Loads the missions list page by page, feeds it to the scroll adapter and reacts when a mission
 * is redeemed. ShowStarted starts a visit with page 1; DataLoaded drops stale answers, reports
 * failures and passes a parsed page to PageRead, which keeps the first page and merges later ones
 * into it. The screen subscribes to each mission it reads and unsubscribes in Dispose or
 * OnDestroy, because the missions hold a handler that points back to the screen.
 */
#include "economy/MissionsScreen.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "api/ApiManager.h"
#include "core/StringExtension.h"
#include "data/EnumNames.h"
#include "data/JsonRecord.h"
#include "data/MissionsPage.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "economy/MissionsScrollAdapter.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"

namespace {
// Built anew for both adding and removing. The two match because they bind the same screen and
// method, so any change to the binding must stay in this one place.
engine::Delegate<MissionData*> RedeemHandler(MissionsScreen* screen) {
    return engine::Delegate<MissionData*>::Bind(screen, &MissionsScreen::MissionDataRedeemed);
}

void GoBack() {
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->ShowPreviousScreen();
}

void ShowInternalError() {
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->ShowInternalErrorNotification(&GoBack);
}
}  // namespace

void MissionsScreen::LoadData() {
    LoadData(1);
}

void MissionsScreen::LoadData(std::int32_t page) {
    // Only the first page blocks the screen with the overlay; further pages load while the list
    // stays usable.
    if (page <= 1) {
        if (ProgressUIManager* overlay = ProgressUIManager::Instance()) {
            overlay->ShowInfinite(LOADING_MESSAGE);
            overlayUp_ = true;
        }
    }
    loadingProgressStatus_ = ProgressStatus::Processing;
    const engine::Ref<MissionsScreen> self(this);
    // Taken by value so that DataLoaded can compare the visit that asked with the one now running.
    const int visit = visit_;
    ApiManager::RequestMissions(page, [self, visit](ServerResponse answer) {
        if (self)
            self->DataLoaded(visit, answer);
    });
}

void MissionsScreen::ReleaseOverlay() {
    if (!overlayUp_)
        return;
    // Reset before hiding, so that the call from HideStarted after an answered load leaves the
    // shared overlay alone.
    overlayUp_ = false;
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->Hide();
}

void MissionsScreen::DataLoaded(int visit, const ServerResponse& answer) {
    // An answer for a visit that has begun to end is of no use any more.
    if (visit != visit_ || !IsVisible())
        return;
    ReleaseOverlay();
    if (answer.Result != ServerResponse::ServerResult::Completed) {
        loadingProgressStatus_ = ProgressStatus::Error;
        GlobalUIManager* screens = GlobalUIManager::Instance();
        if (screens == nullptr)
            return;
        if (answer.Result == ServerResponse::ServerResult::TimedOut) {
            const engine::Ref<MissionsScreen> self(this);
            screens->ShowConnectionErrorNotification(
                "Quit", "Try again", [] { engine::Application::Quit(); },
                [self] {
                    if (self)
                        self->LoadData(self->missionsPage_ ? self->missionsPage_->page : 1);
                });
        } else {
            screens->ShowInternalErrorNotification(&GoBack);
        }
        return;
    }
    std::shared_ptr<MissionsPage> page;
    try {
        page = JsonRecord::Parse<MissionsPage>(answer.Data.value_or(""));
        if (!page)
            throw std::runtime_error("the answer is not a missions page");
    } catch (const std::exception& exception) {
        engine::Debug::LogError("Couldn't parse stats page data from: " + answer.Data.value_or("") +
                                ". Target: DataLoaded, Msg: " + exception.what());
        // With a list already on screen, an unreadable further page is only logged and the list
        // stays; without one there is nothing to show, so the popup leads back.
        if (missionsPage_)
            engine::Debug::LogWarning("Couldn't fetch new page!");
        else
            ShowInternalError();
        loadingProgressStatus_ = ProgressStatus::Error;
        return;
    }
    PageRead(std::move(page));
    loadingProgressStatus_ = ProgressStatus::Completed;
}

void MissionsScreen::PageRead(std::shared_ptr<MissionsPage> page) {
    // Done before the page is stored or merged, while it still holds just the newly read missions;
    // following the merged list instead would subscribe to the earlier ones again.
    FollowMissions(*page);
    if (!missionsPage_) {
        missionsPage_ = std::move(page);
        if (!missionsPage_->items.empty() && scrollAdapter) {
            scrollAdapter->SetItems(missionsPage_->items);
            // Reaching the last page, such as page 3 of 3, tells the adapter that there is nothing
            // more to fetch.
            scrollAdapter->SetAllLoaded(missionsPage_->page == missionsPage_->pages);
        }
        return;
    }
    missionsPage_->Merge(*page);
    // The adapter gets only the new page's items, since it already has the earlier ones, while the
    // last-page test reads the merged record.
    if (!missionsPage_->items.empty() && scrollAdapter)
        scrollAdapter->AddFetchedItems(page->items, missionsPage_->page == missionsPage_->pages);
}

void MissionsScreen::FollowMissions(const MissionsPage& page) {
    for (const std::shared_ptr<MissionData>& mission : page.items) {
        if (mission)
            mission->OnRedeem += RedeemHandler(this);
    }
}

void MissionsScreen::MissionDataRedeemed(MissionData* mission) {
    if (mission == nullptr)
        return;
    auto& analytics = device::Services::Get<device::GameplayAnalytics>();
    analytics.SendDesignEvent(GetAnalyticsName() + ":" + MISSION_REDEEM_EVENT + ":" + mission->id);
    analytics.SendResourceEvent(
        device::GameplayAnalytics::ResourceFlowType::Source,
        StringExtension::FromSplitByUnderscoreToCamelCase(EnumName(mission->reward_type)),
        static_cast<float>(mission->reward_amount),
        EnumName(VirtualGoodsManager::SourceType::Mission), "coins");
    const auto& player = UserManager::PlayerData();
    // The dashboard's count is lowered locally and its update is announced, so the number follows
    // the claim without a new request. Without a loaded player or dashboard only the analytics
    // events are sent.
    if (player && player->Dashboard()) {
        player->Dashboard()->missions.missions_left -= 1;
        player->Dashboard()->CallDataUpdate();
    }
}

void MissionsScreen::Close() {
    // Input stays blocked for the frame that CloseRoutine waits, so no further press lands before
    // the hide begins; the routine lifts the block itself.
    ProgressUIManager::BlockInput(true);
    StartRoutine(CloseRoutine());
}

engine::Routine MissionsScreen::CloseRoutine() {
    co_await engine::NextFrame{};
    ProgressUIManager::UnblockInput();
    HideSelf(false);
}

void MissionsScreen::ShowStarted() {
    UIScreen::ShowStarted();
    // Must come before LoadData, which copies the number into its request.
    ++visit_;
    LoadData(1);
}

// The answer may never come in time for this visit: its overlay goes now.
void MissionsScreen::HideStarted() {
    UIScreen::HideStarted();
    ReleaseOverlay();
}

void MissionsScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
}

void MissionsScreen::HideCompleted() {
    UIScreen::HideCompleted();
    Dispose();
}

void MissionsScreen::OnDestroy() {
    // The records may outlive the screen.
    if (missionsPage_) {
        for (const std::shared_ptr<MissionData>& mission : missionsPage_->items) {
            if (mission)
                mission->OnRedeem -= RedeemHandler(this);
        }
    }
}

void MissionsScreen::Dispose() {
    if (scrollAdapter)
        scrollAdapter->Dispose();
    if (!missionsPage_)
        return;
    // The handlers come off while the page still lists its missions; after the page is disposed
    // and reset there would be no way to reach them.
    for (const std::shared_ptr<MissionData>& mission : missionsPage_->items) {
        if (mission)
            mission->OnRedeem -= RedeemHandler(this);
    }
    missionsPage_->Dispose();
    // An empty pointer makes PageRead treat the next visit's first page as a new list instead of
    // merging it into the old one.
    missionsPage_.reset();
}
