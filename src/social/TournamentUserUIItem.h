#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/CurrencyMap.h"

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class BaseUserUIItem;
class FormatLabel;
class TournamentUserData;

namespace toolkit {
class Image;
class Text;
}  // namespace toolkit

// A place of the tournament's leaderboard: the user, league points, rank and
// the coins the place pays, on a background that alternates by row.
class TournamentUserUIItem : public engine::Component {
public:
    void SetData(std::shared_ptr<TournamentUserData> data, int index);
    virtual void UpdateView();
    virtual void UpdateLabels();
    virtual void UpdateColors();
    virtual void Dispose();

    // The coins amount of a prize as the server sent it; empty without coins.
    static std::string CoinsOf(const std::optional<CurrencyMap>& prize);

    const std::shared_ptr<TournamentUserData>& data() const { return _data; }
    int index() const { return _index; }

    // Scene values.
    engine::Color _evenBgColor = engine::Color::white();
    engine::Color _oddBgColor = engine::Color::white();
    engine::Ref<toolkit::Image> _bgImage;
    engine::Ref<toolkit::Text> _pointsText;
    engine::Ref<toolkit::Text> _rankText;
    engine::Ref<FormatLabel> _rewardText;
    engine::Ref<BaseUserUIItem> _userUiItem;

protected:
    std::shared_ptr<TournamentUserData> _data;
    int _index = 0;
};
