/*
 * Binds one shared dashboard record to the tiles and redraws them when it changes. SetData stores
 * the record, moves the subscription to it, updates the tiles and restarts the show routine. A
 * change event returns through DataUpdated into SetData, so it takes the same path as a first
 * binding.
 */
#include "ui/HomeScreenButtonsController.h"

#include <string>

#include "engine/GameObject.h"
#include "toolkit/UIView.h"
#include "ui/HomeScreenButton.h"
#include "ui/TopicHomeScreenButton.h"

namespace {

using DataHandler = engine::Delegate<DashboardData*>;

}  // namespace

void HomeScreenButtonsController::SetData(std::shared_ptr<DashboardData> data) {
    data_ = std::move(data);
    // Binding the same record again, as DataUpdated does, keeps the existing subscription.
    if (data_ && subscribedTo_.lock() != data_) {
        Unsubscribe();
        data_->OnDataUpdate += DataHandler::Bind(this, &HomeScreenButtonsController::DataUpdated);
        subscribedTo_ = data_;
    }
    UpdateView();
    // Stopping the earlier routine means that two updates within the delay start the loop
    // animation once, a full delay after the second.
    StopRoutine(showRoutine_);
    showRoutine_ = StartRoutine(ShowRoutine());
}

void HomeScreenButtonsController::UpdateView() {
    const bool hasTournament = data_ && data_->tournament;
    if (data_) {
        if (missionsTile)
            missionsTile->SetText(std::to_string(data_->missions.missions_left));
        if (dailyChallengeTile)
            dailyChallengeTile->SetText(std::to_string(data_->daily_challenge.wins));
        if (hasTournament && tournamentTile)
            tournamentTile->SetTopic(data_->tournament->topic, data_->tournament->ends_at);
    } else {
        if (missionsTile)
            missionsTile->SetText(std::string());
        if (dailyChallengeTile)
            dailyChallengeTile->SetText(std::string());
    }
    if (tournamentTile)
        tournamentTile->gameObject()->SetActive(hasTournament);
}

engine::Routine HomeScreenButtonsController::ShowRoutine() {
    ShowTiles(true);
    co_await engine::WaitForSeconds(kLoopAnimationDelay);
    if (characterTile)
        characterTile->StartLoopAnimation();
}

void HomeScreenButtonsController::Hide() {
    ShowTiles(false);
    Dispose();
}

void HomeScreenButtonsController::ShowTiles(bool show) {
    for (const engine::Ref<toolkit::UIView>& view : tileViews) {
        if (!view || !view->gameObject()->activeSelf())
            continue;
        if (show)
            view->Show();
        else
            view->Hide();
    }
}

void HomeScreenButtonsController::Dispose() {
    if (!data_)
        return;
    Unsubscribe();
    data_.reset();
}

void HomeScreenButtonsController::Unsubscribe() {
    // If the lock fails, the record is gone together with its event, and there is nothing to
    // unbind.
    if (std::shared_ptr<DashboardData> record = subscribedTo_.lock())
        record->OnDataUpdate -= DataHandler::Bind(this, &HomeScreenButtonsController::DataUpdated);
    subscribedTo_.reset();
}

// The raw pointer only identifies the sender; the owning reference comes from subscribedTo_. An
// update from the last record therefore binds it again even after SetData was given null.
void HomeScreenButtonsController::DataUpdated(DashboardData* data) {
    std::shared_ptr<DashboardData> record = subscribedTo_.lock();
    if (record && record.get() == data)
        SetData(std::move(record));
}

// The record outlives the controller; its handler must not.
void HomeScreenButtonsController::OnDestroy() {
    Unsubscribe();
    data_.reset();
}
