#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"

class RankData;
class RankingViewItem;

namespace toolkit {
class UIView;
}

// The league block of the statistics screen: the player's three ranks.
class LeagueRankingController : public engine::Component {
public:
    void SetData(const std::shared_ptr<RankData>& data);
    void Show();
    void Hide();
    void Dispose();

    // Scene values.
    engine::Ref<toolkit::UIView> _uiView;
    engine::Ref<RankingViewItem> _rankingViewItem;
};
