/*
 * Holds the look of a finished game's row: one stripe sprite and one badge colour for each of win,
 * loss and tie, plus the scene images and label that carry them.
 */
#pragma once

#include <string>

#include "engine/Math.h"
#include "game/TurnUIItem.h"
#include "toolkit/Sprite.h"

namespace toolkit {
class Image;
class Text;
}  // namespace toolkit

// The row of a finished game, marked with the player's result.
class HistoryUIItem : public TurnUIItem {
public:
    // Scene values.
    engine::Ref<toolkit::Image> _resultStripeImage;
    engine::Ref<toolkit::Image> _resultBadgeImage;
    toolkit::SpritePtr _winSprite;
    toolkit::SpritePtr _lossSprite;
    toolkit::SpritePtr _tieSprite;
    // Colour components run from 0 to 1; here 0.8 in the second against 0.3 beside it gives green.
    engine::Color _winColor{0.3f, 0.8f, 0.3f, 1};
    engine::Color _lossColor{0.9f, 0.25f, 0.25f, 1};
    engine::Color _tieColor{0.95f, 0.75f, 0.2f, 1};
    engine::Ref<toolkit::Text> _resultLabel;

protected:
    void UpdateView() override;

private:
    void ShowResult(const toolkit::SpritePtr& stripe, const std::string& label,
                    engine::Color badgeColor);
};
