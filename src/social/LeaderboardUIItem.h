#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class BaseUserUIItem;
class LeaderboardUserData;

namespace toolkit {
class Image;
class Text;
}  // namespace toolkit

// A row of a leaderboard: the user, the league points and the rank. The first
// three places wear a border of their medal colour; the other rows alternate
// their background. The player's own fixed row keeps its own look.
class LeaderboardUIItem : public engine::Component {
public:
    void SetData(std::shared_ptr<LeaderboardUserData> data);
    void UpdateView();
    void Dispose();

    const std::shared_ptr<LeaderboardUserData>& data() const { return _data; }

    // Scene values.
    bool _isCurrentPlayer = false;
    engine::Color _evenBgColor = engine::Color::white();
    engine::Color _oddBgColor = engine::Color::white();
    engine::Ref<toolkit::Image> _bgImage;
    engine::Ref<toolkit::Image> _borderImage;
    engine::Color _firstBorderColor = engine::Color::white();
    engine::Color _secondBorderColor = engine::Color::white();
    engine::Color thirdBorderColor = engine::Color::white();
    engine::Color _normalColor = engine::Color::white();
    engine::Ref<toolkit::Text> _pointsText;
    engine::Ref<toolkit::Text> _rankText;
    engine::Ref<BaseUserUIItem> _userUiItem;

private:
    void UpdateColors();

    std::shared_ptr<LeaderboardUserData> _data;
};
