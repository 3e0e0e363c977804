#pragma once

#include <memory>
#include <vector>

#include "accounts/UserManager.h"
#include "api/ServerResponse.h"
#include "engine/Object.h"
#include "ui/UIScreen.h"

class DailyMissionUIItem;
class DateTimeTimer;
class MissionsPage;

namespace toolkit {
class RepeatingTimer;
class UIView;
}  // namespace toolkit

// The day's missions as a fixed column of views, with a countdown to the end
// of the period and a play button that leads to the games list. Rewards are
// not claimed here: a push message reports a completed daily challenge.
class DailyChallengeScreen : public UIScreen {
public:
    using ProgressStatus = UserManager::ProgressStatus;

    static constexpr const char* LOADING_MESSAGE = "Loading data...";
    static constexpr const char* PLAY_EVENT = "play";

    void LoadData();
    // The play button's action.
    void Play();
    // The close button's action.
    void Close();

    ProgressStatus loadingProgressStatus() const { return loadingProgressStatus_; }
    const std::shared_ptr<MissionsPage>& missionsPage() const { return missionsPage_; }

    // Scene values; the screen shows at most as many missions as it has views.
    std::vector<engine::Ref<DailyMissionUIItem>> uiItems;
    engine::Ref<toolkit::UIView> playButtonUIView;
    engine::Ref<toolkit::UIView> timerUIView;
    engine::Ref<DateTimeTimer> timer;

protected:
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    // Answers of an earlier visit, or after the hide began, change nothing.
    void DataLoaded(int visit, const ServerResponse& answer);
    void ReleaseOverlay();
    void UpdateView();
    void Dispose();

    ProgressStatus loadingProgressStatus_ = ProgressStatus::None;
    int visit_ = 0;
    // The busy overlay is up for this screen's load.
    bool overlayUp_ = false;
    std::shared_ptr<MissionsPage> missionsPage_;
};
