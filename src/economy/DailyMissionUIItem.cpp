/*
 * Shows one daily mission in one of three looks: the active step, completed, or still open with
 * its remaining wins. SetData stores the mission with its active mark and redraws; Dispose ends
 * the tween and lets the mission go.
 */
#include "economy/DailyMissionUIItem.h"

#include <utility>

#include "data/MissionData.h"
#include "engine/CompositeFormat.h"
#include "engine/GameObject.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"

namespace {
void SetShown(toolkit::Image* image, bool shown) {
    if (image != nullptr)
        image->gameObject()->SetActive(shown);
}

void Colour(toolkit::Text* label, engine::Color colour) {
    if (label != nullptr)
        label->set_color(colour);
}
}  // namespace

void DailyMissionUIItem::SetData(std::shared_ptr<MissionData> mission, bool activeState) {
    data_ = std::move(mission);
    hasActiveState_ = activeState;
    UpdateView();
}

void DailyMissionUIItem::UpdateView() {
    if (!data_)
        return;
    if (titleLabel)
        titleLabel->set_text(data_->title);
    if (rewardLabel)
        rewardLabel->set_text(engine::CompositeFormat(REWARD_FORMAT, {data_->reward_amount}));
    // All three backgrounds go off first because a view is refilled with other missions; the
    // branches below then turn on exactly one.
    SetShown(passedBgImage.get(), false);
    SetShown(currentBgImage.get(), false);
    SetShown(upcomingBgImage.get(), false);

    // Only a completed mission that is not the active step gets the completed colour; open
    // missions share the active colour.
    const engine::Color titleColour =
        hasActiveState_ || !data_->IsCompleted() ? activeColor : completedColor;
    Colour(titleLabel.get(), titleColour);
    Colour(rewardLabel.get(), titleColour);
    if (hasActiveState_) {
        if (resultLabel)
            resultLabel->set_text(ACTIVE_RESULT);
        SetShown(currentBgImage.get(), true);
    } else if (data_->IsCompleted()) {
        if (resultLabel)
            resultLabel->set_text(COMPLETED_RESULT);
        SetShown(passedBgImage.get(), true);
    } else {
        // The wins left are the difference of the two counters: a maximum of 5 with 2 reached
        // reads "3 wins to go".
        if (resultLabel)
            resultLabel->set_text(engine::CompositeFormat(
                WINS_TO_GO_FORMAT, {data_->progress_max - data_->progress_current}));
        if (textTween)
            textTween->Play();
        SetShown(upcomingBgImage.get(), true);
    }

    if (!rewardImage)
        return;
    switch (data_->reward_type) {
        case IAPType::coins:
            rewardImage->set_sprite(coinsSprite);
            break;
        case IAPType::time_extensions:
            rewardImage->set_sprite(timeExtensionsSprite);
            break;
        case IAPType::fifty_fifties:
            rewardImage->set_sprite(fiftyFiftiesSprite);
            break;
        default:
            break;
    }
}

void DailyMissionUIItem::Dispose() {
    // The tween is played only for open missions, but it is completed here whatever the look was.
    if (textTween)
        textTween->Complete();
    hasActiveState_ = false;
    data_.reset();
}
