#pragma once

#include <memory>

#include "data/GameData.h"
#include "engine/Component.h"

// The fight share card on its popup. So far it keeps the game it shows; the
// card itself comes with the share-card work.
class ChallengeSharePopup : public engine::Component {
public:
    static constexpr const char* TEMPLATE_NAME = "ChallengeSharePopup";

    void SetData(std::shared_ptr<GameData> game) { game_ = std::move(game); }
    const std::shared_ptr<GameData>& game() const { return game_; }

private:
    std::shared_ptr<GameData> game_;
};
