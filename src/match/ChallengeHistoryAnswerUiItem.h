#pragma once

#include <memory>
#include <string>

#include "data/ChallengeHistoryAnswerData.h"
#include "match/ChallengeHistoryBaseUiItem.h"
#include "toolkit/Sprite.h"

namespace toolkit {
class Image;
}  // namespace toolkit
class UserUIItem;

// The row view of one player's answer: the guess (or that time ran out),
// the time taken, the player and whether the guess was right.
class ChallengeHistoryAnswerUiItem : public ChallengeHistoryBaseUiItem {
public:
    static constexpr const char* TIMED_OUT_TEXT = "TIMED OUT!";

    // Scene values.
    engine::Ref<toolkit::Text> timerLabel;
    engine::Ref<UserUIItem> userUiItem;
    engine::Ref<toolkit::Image> bgImage;
    engine::Ref<toolkit::Image> iconImage;
    toolkit::SpritePtr correctBgImage;
    toolkit::SpritePtr incorrectBgImage;
    toolkit::SpritePtr correctIcon;
    toolkit::SpritePtr incorrectIcon;

    std::shared_ptr<ChallengeHistoryAnswerData> AnswerData;

    void SetData(std::shared_ptr<BaseChallengeHistoryData> row) override;
    void UpdateView() override;
    void Dispose() override;

    // Milliseconds taken as "mm:ss", the fraction of a second dropped.
    static std::string FormatTime(int milliseconds);
};
