#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/Image.h"
#include "toolkit/Sprite.h"
#include "toolkit/Text.h"
#include "toolkit/UIView.h"

// The bubble that shows what one player answered in a turn of the fight
// replay and how long it took.
class FightAnswerUIItem : public engine::Component {
public:
    // An empty answer stands for a question that ran out of time: "TIMED
    // OUT!" and no time. The time is in milliseconds, shown as mm:ss.
    void Show(const std::string& answer, float time, bool correct);
    void Hide();

    // The time label's text for milliseconds: whole minutes and seconds.
    static std::string FormatTime(float milliseconds);

    // Scene values.
    engine::Ref<toolkit::Text> _timerText;
    engine::Ref<toolkit::Text> _answerText;
    toolkit::SpritePtr _correctSprite;
    toolkit::SpritePtr _incorrectSprite;
    engine::Ref<toolkit::Image> _bgImage;
    engine::Ref<toolkit::UIView> _uiView;
};
