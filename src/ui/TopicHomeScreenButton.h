#pragma once

#include <memory>

#include "data/DateTime.h"
#include "data/TopicData.h"
#include "ui/HomeScreenButton.h"

class DateTimeTimer;
class TopicUIItem;

// The tournament tile: the tournament's topic and a countdown to its end,
// "Coming" without an end date and "Ended" once it is past.
class TopicHomeScreenButton : public HomeScreenButton {
public:
    static constexpr const char* kComingText = "Coming";
    static constexpr const char* kEndedText = "Ended";

    // A default (empty) end time means the tournament has no date yet.
    void SetTopic(std::shared_ptr<TopicData> data, const DateTime& endsAtDateTime);
    void TimerExpired();
    void Dispose() override;

    // Scene values.
    engine::Ref<TopicUIItem> topicItem;
    engine::Ref<DateTimeTimer> countdown;

    const DateTime& endsAt() const { return endsAt_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowPlain(const char* text);

    DateTime endsAt_;
    bool listening_ = false;
};
