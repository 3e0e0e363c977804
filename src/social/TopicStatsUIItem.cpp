/*
 * Fills one topic's card from a statistics record and keeps it tied to the shared topic record
 * behind it. SetData stores the record and UpdateView redraws the widgets from it; the title waits
 * for the topic's event when the topic is not ready yet. One topic is followed at a time, so
 * DetachFromTopic runs before a new one is taken, and again on Dispose and OnDestroy. Clicks hand
 * the stored record to whatever callbacks the owner has set.
 */
#include "social/TopicStatsUIItem.h"

#include <utility>

#include "accounts/UserManager.h"
#include "core/SmartScreenshotMaker.h"
#include "core/StringExtension.h"
#include "data/TopicData.h"
#include "data/TopicStatsData.h"
#include "data/UserFullData.h"
#include "engine/CompositeFormat.h"
#include "engine/GameObject.h"
#include "game/TopicUIItem.h"
#include "game/TopicsManager.h"
#include "social/RankingViewItem.h"
#include "social/TopicStatsSharePopup.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/GlowAnimator.h"
#include "ui/MeasurementDeviceController.h"
#include "ui/UIPopupExtensions.h"
#include "ui/UIScreen.h"

namespace {
// Adding and removing both build their delegate here, so that -= names the same card and method
// that += did.
engine::Delegate<> InitializedHandler(TopicStatsUIItem* item, void (TopicStatsUIItem::*method)()) {
    return engine::Delegate<>::Bind(item, method);
}
}  // namespace

void TopicStatsUIItem::Awake() {
    // Reads the label while it still holds its designed text, before UpdateView writes a number
    // into it.
    InitialCorrectAnswerText();
    if (!_rankingItem)
        return;
    const engine::Ref<TopicStatsUIItem> self(this);
    _rankingItem->LeaderboardSelected = [self](LeaderboardType type) {
        if (self && self->TopicLeaderboardClickedDelegate)
            self->TopicLeaderboardClickedDelegate(self->Data, type);
    };
}

void TopicStatsUIItem::OnDestroy() {
    DetachFromTopic();
}

const std::string& TopicStatsUIItem::InitialCorrectAnswerText() {
    // The flag marks the capture, not an empty string, so a label designed without text is also
    // read just once. UpdateView comes through here too, which covers a SetData that runs ahead of
    // Awake.
    if (!_templateCaptured && _correctAnswersPercentageLabel) {
        _initialCorrectAnswerText = _correctAnswersPercentageLabel->text();
        _templateCaptured = true;
    }
    return _initialCorrectAnswerText;
}

void TopicStatsUIItem::SetData(std::shared_ptr<TopicStatsData> data, bool isPlayerStats) {
    Data = std::move(data);
    _isPlayerStats = isPlayerStats;
    UpdateView();
}

void TopicStatsUIItem::UpdateView() {
    // A null record leaves the widgets as they are; clearing them is the work of Dispose.
    if (!Data)
        return;
    // Without this the previous topic would keep the handler and could later call into a card that
    // shows another topic.
    DetachFromTopic();
    // The topic may still be a stub that the catalogue fills in later.
    _topicData = TopicsManager::GetGeneralTopic(Data->topic_id);
    if (_topicData) {
        if (_topicData->IsImageDataInitialized())
            TopicDataInitialized();
        else
            _topicData->OnImageDataInitialized +=
                InitializedHandler(this, &TopicStatsUIItem::TopicDataInitialized);
    }
    if (_topicUiItem)
        _topicUiItem->SetData(_topicData);
    if (_rankingItem)
        _rankingItem->SetData(Data->topic_rankings);

    // The gauge must get WasShown before it is set below: a fresh record passes false on its first
    // drawing and true on later ones. The flag lives in the record, so it holds across cards.
    if (_measurementDevice)
        _measurementDevice->SetData(Data->correctness, Data->WasShown);
    if (_correctAnswersPercentageLabel)
        _correctAnswersPercentageLabel->set_text(
            engine::CompositeFormat(InitialCorrectAnswerText(), {Data->questions_guessed}));
    Data->WasShown = true;

    if (_playButton) {
        _playButton->set_interactable(Data->eligible);
        _playButton->SetLabelText(_isPlayerStats ? PLAY_NOW_TEXT : CHALLENGE_TEXT);
    }
    if (_playButtonGlow) {
        if (Data->eligible)
            _playButtonGlow->StartGlow();
        else
            _playButtonGlow->StopGlow();
    }
}

void TopicStatsUIItem::TopicDataInitialized() {
    if (!_topicData)
        return;
    // Runs straight from UpdateView or through the event; one call is enough for a topic, so the
    // handler comes off here.
    _topicData->OnImageDataInitialized -=
        InitializedHandler(this, &TopicStatsUIItem::TopicDataInitialized);
    if (_topicTitleLabel)
        _topicTitleLabel->set_text(_topicData->title);
}

void TopicStatsUIItem::DetachFromTopic() {
    if (!_topicData)
        return;
    _topicData->OnImageDataInitialized -=
        InitializedHandler(this, &TopicStatsUIItem::TopicDataInitialized);
    _topicData.reset();
}

void TopicStatsUIItem::Dispose() {
    Data.reset();
    DetachFromTopic();
    if (_templateCaptured && _topicTitleLabel)
        _topicTitleLabel->set_text("");
    if (_playButtonGlow)
        _playButtonGlow->StopGlow();
    if (_topicUiItem)
        _topicUiItem->Dispose();
    if (_rankingItem)
        _rankingItem->Dispose();
    if (_measurementDevice)
        _measurementDevice->Dispose();
}

void TopicStatsUIItem::PlayClickHandler() {
    // A click before SetData or after Dispose finds no record and does nothing.
    if (PlayClickedDelegate && Data)
        PlayClickedDelegate(Data);
}

void TopicStatsUIItem::DetailsClickHandler() {
    if (DetailsClickedDelegate && Data)
        DetailsClickedDelegate(Data);
}

// The share card always carries the player's own record.
void TopicStatsUIItem::ShareClickHandler() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(TopicStatsSharePopup::TEMPLATE_NAME);
    if (popup == nullptr)
        return;
    UIScreen* screen = GlobalUIManager::CurrentScreen();
    const std::string screenName = screen != nullptr ? screen->GetAnalyticsName() : std::string();
    // Either part of the name may be empty: with no screen and no topic, the name passed on is
    // ":".
    const std::string topicName =
        _topicData ? StringExtension::ToSplitByUnderscore(_topicData->title) : std::string();
    UIPopupExtensions::SetPopupAnalyticsName(popup, screenName + ":" + topicName,
                                             TopicStatsSharePopup::TEMPLATE_NAME);
    if (auto* card = popup->gameObject()->GetComponentInChildren<TopicStatsSharePopup>(true)) {
        const auto& player = UserManager::PlayerData();
        card->SetData(player ? player->user : nullptr, _topicData, Data);
    }
    popup->Show();
}

void TopicStatsUIItem::CaptureScreenShot(std::function<void(engine::TexturePtr)> onComplete) {
    if (_smartScreenshotMaker)
        _smartScreenshotMaker->Capture(std::move(onComplete));
}
