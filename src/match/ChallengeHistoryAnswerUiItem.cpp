/*
 * Fills a history row with one player's answer. The base class handles the common part first, then
 * the timer, player, background and icon are set from the answer data.
 */
#include "match/ChallengeHistoryAnswerUiItem.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "ui/UserUIItem.h"

void ChallengeHistoryAnswerUiItem::SetData(std::shared_ptr<BaseChallengeHistoryData> row) {
    ChallengeHistoryBaseUiItem::SetData(row);
    // A row of another type gives null here, and UpdateView then stops after the base part.
    AnswerData = std::dynamic_pointer_cast<ChallengeHistoryAnswerData>(row);
    UpdateView();
}

void ChallengeHistoryAnswerUiItem::UpdateView() {
    ChallengeHistoryBaseUiItem::UpdateView();
    if (!AnswerData)
        return;
    // An empty title marks an answer that ran out of time: the label says so and the timer is
    // hidden.
    const bool timedOut = AnswerData->Title.empty();
    if (timedOut && mainLabel)
        mainLabel->set_text(TIMED_OUT_TEXT);
    if (timerLabel) {
        timerLabel->gameObject()->SetActive(!timedOut);
        if (!timedOut)
            timerLabel->set_text(FormatTime(AnswerData->Time));
    }
    if (userUiItem)
        userUiItem->SetData(AnswerData->UserData);
    if (bgImage)
        bgImage->set_sprite(AnswerData->IsCorrect ? correctBgImage : incorrectBgImage);
    if (iconImage)
        iconImage->set_sprite(AnswerData->IsCorrect ? correctIcon : incorrectIcon);
}

void ChallengeHistoryAnswerUiItem::Dispose() {
    ChallengeHistoryBaseUiItem::Dispose();
    if (userUiItem)
        userUiItem->Dispose();
    if (timerLabel)
        timerLabel->set_text({});
    AnswerData.reset();
}

std::string ChallengeHistoryAnswerUiItem::FormatTime(int milliseconds) {
    // 75900 ms becomes 75 seconds and then "01:15"; a negative time gives "00:00". Minutes wrap at
    // 100 to stay two digits wide.
    const int seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", (seconds / 60) % 100, seconds % 60);
    return text;
}
