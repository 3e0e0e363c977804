#pragma once

#include <cstdint>
#include <memory>

#include "accounts/UserManager.h"
#include "api/ServerResponse.h"
#include "engine/Routine.h"
#include "ui/UIScreen.h"

class MissionData;
class MissionsPage;
class MissionsScrollAdapter;

// The player's missions from the server, in a recycling list: progress bars
// for missions under way, a claim button for completed ones. Page 1 loads
// each time the screen shows; everything held is let go when it has hidden.
class MissionsScreen : public UIScreen {
public:
    using ProgressStatus = UserManager::ProgressStatus;

    static constexpr const char* LOADING_MESSAGE = "Loading data...";
    static constexpr const char* MISSION_REDEEM_EVENT = "mission_redeem";

    void LoadData();
    void LoadData(std::int32_t page);
    // The close button's action.
    void Close();
    // Every held mission's OnRedeem: counts the mission off the dashboard.
    void MissionDataRedeemed(MissionData* mission);

    ProgressStatus loadingProgressStatus() const { return loadingProgressStatus_; }
    const std::shared_ptr<MissionsPage>& missionsPage() const { return missionsPage_; }

    // Scene value.
    engine::Ref<MissionsScrollAdapter> scrollAdapter;

protected:
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;
    void OnDestroy() override;

private:
    // Answers of an earlier visit, or after the hide began, change nothing.
    void DataLoaded(int visit, const ServerResponse& answer);
    void ReleaseOverlay();
    void PageRead(std::shared_ptr<MissionsPage> page);
    void FollowMissions(const MissionsPage& page);
    void Dispose();
    engine::Routine CloseRoutine();

    ProgressStatus loadingProgressStatus_ = ProgressStatus::None;
    std::shared_ptr<MissionsPage> missionsPage_;
    int visit_ = 0;
    // The busy overlay is up for this screen's first page.
    bool overlayUp_ = false;
};
