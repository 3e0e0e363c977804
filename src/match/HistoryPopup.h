#pragma once

#include <memory>

#include "data/CategoryHistoryData.h"
#include "data/GameData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "match/HistoryGamesScrollAdapter.h"

namespace toolkit {
class Text;
class UIView;
}  // namespace toolkit

// The history screen's view-all panel: every game of one category in a
// recycling list under the category's title and its number of games. A
// row's replay is raised with the category; the list empties once the panel
// has finished hiding.
class HistoryPopup : public engine::Component {
public:
    using CategoryPtr = std::shared_ptr<CategoryHistoryData>;
    using GamePtr = std::shared_ptr<GameData>;

    // Scene values.
    engine::Ref<toolkit::Text> _counterLabel;
    engine::Ref<toolkit::Text> _titleLabel;
    engine::Ref<HistoryGamesScrollAdapter> _scrollAdapter;
    engine::Ref<toolkit::UIView> _uiView;

    engine::Event<CategoryPtr, GamePtr> OnReplayClick;

    HistoryGamesScrollAdapter* ScrollAdapter() const { return _scrollAdapter.get(); }
    const CategoryPtr& historyData() const { return _historyData; }

    // Fills the panel now, or once its list is ready.
    void SetData(CategoryPtr category);
    void UpdateView();
    void Show();
    void Hide();
    bool IsVisible() const;
    void ReplayClicked(GamePtr game);
    void Dispose();

protected:
    // The scene has set the views by now.
    void Start() override;
    void OnDestroy() override;

private:
    void ListInitialized();

    CategoryPtr _historyData;
    bool _waitingForList = false;
    bool _wired = false;
};
