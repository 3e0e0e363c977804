/*
 * Fills one player's answer bubble and shows or hides its view, leaving out whichever scene
 * references are not set.
 */
#include "match/FightAnswerUIItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"

// Hours are dropped because minutes wrap at 60: 65400 ms gives 65 whole seconds and "01:05", while
// 3600000 ms gives "00:00". Negative input counts as zero.
std::string FightAnswerUIItem::FormatTime(float milliseconds) {
    const double seconds = std::max(0.0, static_cast<double>(milliseconds) / 1000.0);
    const auto whole = static_cast<long long>(std::floor(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", (whole / 60) % 60, whole % 60);
    return text;
}

void FightAnswerUIItem::Show(const std::string& answer, float time, bool correct) {
    if (_bgImage)
        _bgImage->set_sprite(correct ? _correctSprite : _incorrectSprite);
    if (answer.empty()) {
        if (_answerText)
            _answerText->set_text("TIMED OUT!");
        if (_timerText)
            _timerText->gameObject()->SetActive(false);
    } else {
        if (_answerText)
            _answerText->set_text(answer);
        if (_timerText) {
            // Switched on again because an earlier timed-out answer may have hidden it.
            _timerText->gameObject()->SetActive(true);
            _timerText->set_text(FormatTime(time));
        }
    }
    if (_uiView)
        _uiView->Show();
}

void FightAnswerUIItem::Hide() {
    if (_uiView)
        _uiView->Hide();
}
