/*
 * SetTopic hands the topic to its item and then shows a plain text for no end date, a running
 * countdown, or a plain text for a past end. When the countdown runs out, TimerExpired leads to
 * the same "Ended" text. Plain texts go through ShowPlain, which stops the countdown before it
 * writes.
 */
#include "ui/TopicHomeScreenButton.h"

#include <chrono>

#include "engine/Debug.h"
#include "game/TopicUIItem.h"
#include "ui/DateTimeTimer.h"
#include "ui/FormatLabel.h"

void TopicHomeScreenButton::Start() {
    if (!countdown)
        return;
    countdown->OnTimerExpire += engine::Delegate<>::Bind(this, &TopicHomeScreenButton::TimerExpired);
    listening_ = true;
}

void TopicHomeScreenButton::OnDestroy() {
    // listening_ is true only after Start has subscribed, so nothing is removed that was never
    // added.
    if (listening_ && countdown)
        countdown->OnTimerExpire -=
            engine::Delegate<>::Bind(this, &TopicHomeScreenButton::TimerExpired);
    listening_ = false;
    HomeScreenButton::OnDestroy();
}

void TopicHomeScreenButton::SetTopic(std::shared_ptr<TopicData> data,
                                     const DateTime& endsAtDateTime) {
    if (topicItem)
        topicItem->SetData(std::move(data));
    endsAt_ = endsAtDateTime;
    // The countdown measures from the current UTC time, so the comparison does too.
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    // The comparison is strict and in milliseconds: an end 1 ms ahead can start the countdown, an
    // end equal to now counts as ended.
    if (endsAt_ == DateTime{})
        ShowPlain(kComingText);
    else if (endsAt_.utc() > now && countdown)
        countdown->StartTimer(endsAt_);
    else
        ShowPlain(kEndedText);
}

void TopicHomeScreenButton::TimerExpired() {
    engine::Debug::Log("Tournament timer has expired!");
    ShowPlain(kEndedText);
}

void TopicHomeScreenButton::Dispose() {
    HomeScreenButton::Dispose();
    if (countdown)
        countdown->StopTimer();
    if (topicItem)
        topicItem->Dispose();
}

// A countdown of an earlier tournament would overwrite the text next second.
void TopicHomeScreenButton::ShowPlain(const char* text) {
    if (countdown)
        countdown->StopTimer();
    if (valueLabel)
        valueLabel->SetText(std::string(text), false);
}
