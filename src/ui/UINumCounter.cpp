/*
 * Each Update moves the number by speed times frame time and clamps it at the target, where the
 * speed is set to zero to end the count. The direction comes from countType alone, so with a
 * positive speed a target lying the other way is reached in the first update.
 */
#include "ui/UINumCounter.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"

void UINumCounter::Awake() {
    if (!label)
        label = GetComponent<toolkit::Text>();
}

void UINumCounter::StartCounter(int startValue, int endValue, float speed) {
    if (!label)
        return;
    displayedNumber = static_cast<float>(startValue);
    destinationNumber = static_cast<float>(endValue);
    countSpeed = speed;
    Show();
}

void UINumCounter::Update() {
    if (countSpeed == 0 || !label)
        return;
    // At speed 50 a frame of 0.1 s gives a step of 5: counting up from 98 to 100 reaches 103 and
    // is set back to 100.
    const float step = countSpeed * static_cast<float>(engine::Time::deltaTime());
    if (countType == COUNT_TYPE::INCREASE) {
        displayedNumber += step;
        if (displayedNumber > destinationNumber) {
            displayedNumber = destinationNumber;
            countSpeed = 0;
        }
    } else {
        displayedNumber -= step;
        if (displayedNumber <= destinationNumber) {
            displayedNumber = destinationNumber;
            countSpeed = 0;
            // A count down below zero stops at zero on screen.
            if (destinationNumber < 0) {
                label->set_text("0");
                return;
            }
        }
    }
    Show();
}

void UINumCounter::Show() {
    // The cast drops the fraction, so 7.9 shows as 7.
    if (label)
        label->set_text(std::to_string(static_cast<long long>(displayedNumber)));
}
