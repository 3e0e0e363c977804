#pragma once

#include <memory>

#include "data/OverviewData.h"
#include "engine/Event.h"
#include "game/BaseBlock.h"
#include "game/TurnUIItem.h"

class Badge;

namespace toolkit {
class UIButton;
}  // namespace toolkit

// One status group of the games overview on the games screen: up to two
// rows, the group's count on a badge and a show-more button once the group
// holds more than the rows show.
class TurnBlock : public BaseBlock<std::shared_ptr<OverviewData::OverviewGroup>, TurnUIItem> {
public:
    using Group = std::shared_ptr<OverviewData::OverviewGroup>;
    static constexpr int MAXItems = 2;

    // Scene values.
    engine::Ref<toolkit::RectTransform> _content;
    engine::Ref<Badge> _notificationUiItem;
    engine::Ref<toolkit::UIButton> _showMoreButton;
    GameStatus GamesStatus = GameStatus::Undefined;

    TurnUIItem::ItemSelected PlaySelectDelegate;
    TurnUIItem::ItemSelected ReplaySelectDelegate;
    TurnUIItem::ItemSelected NudgeSelectDelegate;
    TurnUIItem::ItemSelected DeclineSelectDelegate;
    TurnUIItem::ItemSelected AcceptAndPlaySelectDelegate;

    engine::Event<Group> OnShowMoreClick;

    using BaseBlock::SetData;
    void SetData(Group group) override;
    void Dispose() override;
    void ShowMore();
    // Rebuilds from the current group; nothing in the client calls them.
    void ReloadData(const std::shared_ptr<GameData>& game);
    void TryUpdate(const std::shared_ptr<GameData>& game, GameStatus from, GameStatus to);

    const Group& overviewGroup() const { return _overviewGroup; }

protected:
    // The scene has set the button by now.
    void Start() override;

private:
    void UpdateView();
    void AddRow(int index);

    Group _overviewGroup;
};
