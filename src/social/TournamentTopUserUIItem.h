#pragma once

#include "engine/GameObject.h"
#include "social/TournamentUserUIItem.h"
#include "toolkit/Sprite.h"

// One of the three large cards of the leaderboard's first places: the row's
// labels plus the place's border colour, container and icon.
class TournamentTopUserUIItem : public TournamentUserUIItem {
public:
    void UpdateView() override;

    // Scene values.
    engine::Ref<toolkit::Image> _borderImage;
    engine::Ref<toolkit::Image> _placeIconImage;
    engine::Color _firstBorderColor = engine::Color::white();
    engine::Color _secondBorderColor = engine::Color::white();
    engine::Color _thirdBorderColor = engine::Color::white();
    engine::Ref<engine::GameObject> _firstContainer;
    engine::Ref<engine::GameObject> _secondContainer;
    engine::Ref<engine::GameObject> _thirdContainer;
    toolkit::SpritePtr _firstPlaceSprite;
    toolkit::SpritePtr _secondPlaceSprite;
    toolkit::SpritePtr _thirdPlaceSprite;
};
