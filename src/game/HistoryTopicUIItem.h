#pragma once

#include "data/BaseGameData.h"
#include "engine/Math.h"
#include "game/TopicUIItem.h"

namespace toolkit {
class Image;
}  // namespace toolkit

// A topic tile framed in the colour of a game's result, with that result's badge.
class HistoryTopicUIItem : public TopicUIItem {
public:
    using UserGameResult = BaseGameData::UserGameResult;

    // Scene values.
    engine::Ref<toolkit::Image> _contourImage;
    // The frame of a game not yet decided.
    engine::Color _neutralColor = engine::Color::white();
    engine::Color _wonColor{0.3f, 0.8f, 0.3f, 1};
    engine::Color _lostColor{0.9f, 0.25f, 0.25f, 1};
    engine::Color _tieColor{0.95f, 0.75f, 0.2f, 1};
    engine::Ref<engine::GameObject> _wonBadge;
    engine::Ref<engine::GameObject> _lostBadge;
    engine::Ref<engine::GameObject> _tieBadge;

    void SetState(UserGameResult result);
};
