#pragma once

#include <memory>

#include "accounts/UserManager.h"
#include "api/InternalResponse.h"
#include "data/GamePage.h"
#include "data/OverviewData.h"
#include "engine/Component.h"

class Badge;
class GamesScrollAdapter;

namespace toolkit {
class Text;
class UIView;
}  // namespace toolkit

// The games screen's show-more view: every game of one overview group, page
// by page in the paged games list, under the group's title and total. It
// shows once the first page has arrived; a failure on the first page leaves
// it hidden behind an error popup, one on a later page ends the paging.
class TurnPopup : public engine::Component {
public:
    using ProgressStatus = UserManager::ProgressStatus;

    // Scene values.
    engine::Ref<toolkit::Text> _counterLabel;
    engine::Ref<toolkit::Text> _titleLabel;
    engine::Ref<GamesScrollAdapter> _scrollAdapter;
    engine::Ref<toolkit::UIView> _uiView;

    // Opens on a group: heading, then its first page.
    void SetData(std::shared_ptr<OverviewData::OverviewGroup> group);
    void Show();
    void Hide();
    // Drops a game that the games screen declined.
    void RemoveGameFromList(const std::shared_ptr<GameData>& game);
    // The list's StartedFetching handler.
    void TryLoadNextStatsDataPageForUI();

    bool IsVisible() const;
    GamesScrollAdapter* ScrollAdapter() const;
    const std::shared_ptr<GamePage>& page() const { return _page; }
    ProgressStatus progressState() const { return _progressState; }

protected:
    // The scene has set the views by now.
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateView();
    void LoadPageData(int page);
    void PageDataLoaded(const InternalResponse& response);
    void ShowPage(const std::shared_ptr<GamePage>& answer);
    void PageFailed(const InternalResponse& response);
    void Dispose();

    engine::Ref<Badge> _badge;
    std::shared_ptr<GamePage> _page;
    std::shared_ptr<OverviewData::OverviewGroup> _overviewGroup;
    ProgressStatus _progressState = ProgressStatus::None;
    // The page of the request in flight: a failure is the first page's only
    // when that page was asked for.
    int _requestedPage = 0;
    bool _wired = false;
};
