#pragma once

#include <memory>
#include <vector>

#include "data/DashboardData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace toolkit {
class UIView;
}  // namespace toolkit

class HomeScreenButton;
class TopicHomeScreenButton;

// The home tiles over one dashboard record: missions left, daily-challenge
// wins and the tournament, redrawn and shown again whenever the record is
// bound or announces a change.
class HomeScreenButtonsController : public engine::Component {
public:
    static constexpr float kLoopAnimationDelay = 1.0f;

    // Null draws the tiles without values and hides the tournament tile.
    void SetData(std::shared_ptr<DashboardData> data);
    void UpdateView();
    void Hide();
    void Dispose();

    const std::shared_ptr<DashboardData>& data() const { return data_; }

    // Scene values.
    std::vector<engine::Ref<toolkit::UIView>> tileViews;
    engine::Ref<HomeScreenButton> characterTile;
    engine::Ref<HomeScreenButton> dailyChallengeTile;
    engine::Ref<HomeScreenButton> missionsTile;
    engine::Ref<TopicHomeScreenButton> tournamentTile;

protected:
    void OnDestroy() override;

private:
    void DataUpdated(DashboardData* data);
    void Unsubscribe();
    engine::Routine ShowRoutine();
    void ShowTiles(bool show);

    std::shared_ptr<DashboardData> data_;
    // The record the controller listens to; at most one subscription, which
    // stays on the last record when a failed answer binds nothing.
    std::weak_ptr<DashboardData> subscribedTo_;
    engine::RoutineHandle showRoutine_;
};
