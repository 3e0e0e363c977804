/*
 * Runs the catalogue screen from request to choice. Showing it clears the opponent, subscribes to
 * the static category event of TopicsManager and asks for the list. The answer ends that
 * subscription and either fills the scroll adapter or is logged and offered for retry. A tile tap
 * comes back through the adapter's delegate, and the topic's eligibility decides between the
 * play-now popup and a notice. Listening stops as hiding starts, while the strips and the topic
 * cache are released only once hiding has finished.
 */
#include "game/TopicsScreen.h"

#include <vector>

#include "core/AnalyticsManager.h"
#include "core/Constants.h"
#include "core/StringExtension.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "device/UrlOpener.h"
#include "engine/GameObject.h"
#include "game/CategoriesScrollAdapter.h"
#include "game/GameManager.h"
#include "game/PlayNowPopup.h"
#include "game/TopicsManager.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIPopupExtensions.h"

namespace {

using Internal = InternalResponse::InternalResult;
using CategoriesHandler = engine::Delegate<InternalResponse>;

constexpr const char* kInfoTitle = "Good to know";
constexpr const char* kInfoText =
    "Each topic have hundreds\nof questions so you can play\na topic LOTS of times against\none "
    "or more opponents";
constexpr const char* kCompleteTitle = "Topic complete";
constexpr const char* kCompleteText =
    "You've answered all of the\nquestions in this topic.\n\nSelect a different topic to\nstart "
    "playing...";

// A topic title as one analytics word.
std::string EventWord(const std::string& title) {
    return StringExtension::ToAnalyticsWord(title);
}

}  // namespace

PlayNowPopup* TopicsScreen::playNowPopup() const {
    return _playNowPopup.get();
}

void TopicsScreen::Start() {
    UIScreen::Start();
    if (!_categoriesScrollAdapter)
        return;
    // The adapter keeps this callback, so it captures a Ref that can be tested instead of a bare
    // this; a tap after the screen is gone does nothing.
    const engine::Ref<TopicsScreen> self(this);
    _categoriesScrollAdapter->TopicSelectedInScrollViewDelegate =
        [self](std::shared_ptr<CategoryData> category, std::shared_ptr<TopicData> topic) {
            if (self)
                self->TopicSelectedInCategory(std::move(category), std::move(topic));
        };
}

// The event is static and outlives the screen, so the handler must also go when the screen is
// destroyed without having been hidden.
void TopicsScreen::OnDestroy() {
    StopListeningToCategories();
    UIScreen::OnDestroy();
}

void TopicsScreen::ShowStarted() {
    UIScreen::ShowStarted();
    GameManager::set_Opponent(nullptr);
    RequestCategories();
}

void TopicsScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
}

void TopicsScreen::HideStarted() {
    UIScreen::HideStarted();
    // An answer that arrives from now on is dropped.
    StopListeningToCategories();
    if (_playNowPopup)
        _playNowPopup->Hide(true);
    if (_suggestionView)
        _suggestionView->Hide(false);
}

// Released here and not in HideStarted, because the strips can still be seen while the screen is
// on its way out.
void TopicsScreen::HideCompleted() {
    UIScreen::HideCompleted();
    Dispose();
}

// Also the retry path, so it first removes any earlier subscription; otherwise one answer could
// call CategoriesLoaded twice. Subscribing comes before GetCategories so that an answer given
// during the call is heard too. If a request is already running, nothing new is sent and its
// answer serves this screen.
void TopicsScreen::RequestCategories() {
    ProgressUIManager::ShowBusy(LOADING_MESSAGE);
    StopListeningToCategories();
    TopicsManager::OnCategoriesAndTopicsInitialize +=
        CategoriesHandler::Bind(this, &TopicsScreen::CategoriesLoaded);
    TopicsManager::GetCategories();
}

// Builds a fresh delegate for the removal, which works because delegates bound to the same object
// and method count as equal. Object and method must therefore match those in RequestCategories.
void TopicsScreen::StopListeningToCategories() {
    TopicsManager::OnCategoriesAndTopicsInitialize -=
        CategoriesHandler::Bind(this, &TopicsScreen::CategoriesLoaded);
}

void TopicsScreen::CategoriesLoaded(InternalResponse response) {
    // One answer per request: lists requested later by other code no longer refill this screen.
    StopListeningToCategories();
    ProgressUIManager::HideBusy();
    using Categories = std::vector<std::shared_ptr<CategoryData>>;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a
    // Completed answer with other data takes the error branch below.
    const Categories* categories = std::any_cast<Categories>(&response.Data);
    if (response.Result == Internal::Completed && categories != nullptr) {
        // Every strip starts at its beginning.
        for (const std::shared_ptr<CategoryData>& category : *categories)
            category->LastScrollValue = 0;
        if (_categoriesScrollAdapter)
            _categoriesScrollAdapter->SetItems(*categories, "");
    } else {
        AnalyticsManager::CrashReports::LogException(
            std::string("Couldn't load topics categories.") + "\nError type: " +
            ::ToString(response.Result) +
            "\nError msg: " + response.MessageInReadableFormat.value_or(""));
        // Without a UI manager the failure is only logged.
        if (GlobalUIManager* screens = GlobalUIManager::Instance()) {
            const engine::Ref<TopicsScreen> self(this);
            // The notification can outlast the screen, so the retry checks its Ref before asking
            // again.
            auto retry = [self] {
                if (self)
                    self->RequestCategories();
            };
            screens->ShowErrorNotification(response, retry, retry);
        }
    }
    // Reached after success and failure alike, so the suggestion can be used even when no
    // categories came.
    if (_suggestionView)
        _suggestionView->Show(false);
}

// A null topic is ignored and sends no event. Any other tap is reported, whether the topic can be
// played or is finished, as the screen's analytics name, ":topic_" and the title's analytics word.
void TopicsScreen::TopicSelectedInCategory(std::shared_ptr<CategoryData> category,
                                           std::shared_ptr<TopicData> topic) {
    if (!topic)
        return;
    if (topic->eligible) {
        // The category is moved since this is its last use; the topic is copied because its title
        // is read again for the event at the end.
        _selectedCategoryData = std::move(category);
        _selectedTopicData = topic;
        ShowPlayNowPopup();
    } else if (toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("OneOptionNoSubtitlePopup")) {
        UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(),
                                                 "OneOptionNoSubtitlePopup");
        popup->SetLabelsTexts({kCompleteTitle, kCompleteText});
        popup->SetButtonsLabels({"OK"});
        popup->set_hideOnClickOverlay(true);
        popup->AddToQueue();
    }
    SendDesignEvent("topic_" + EventWord(topic->title));
}

void TopicsScreen::ShowPlayNowPopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(PLAY_NOW_POPUP);
    PlayNowPopup* playNow =
        popup != nullptr ? popup->gameObject()->GetComponentInChildren<PlayNowPopup>(true) : nullptr;
    // Covers both a missing popup and a popup without the script, as playNow is null in either
    // case.
    if (playNow == nullptr) {
        DebugLog("The play-now popup template has no popup script.");
        return;
    }
    // Kept so that HideStarted can close the popup together with the screen.
    _playNowPopup = playNow;
    playNow->SetData(nullptr, _selectedCategoryData, _selectedTopicData, true, true);
    playNow->Show(false);
    playNow->AnalyticsEvent += engine::Delegate<std::string>::Bind(
        this, &TopicsScreen::OpponentSelectionPopupAnalyticsEventCall);
}

void TopicsScreen::ShowInfoPopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup("SimpleMessagePopup");
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), "SimpleMessagePopup");
    popup->SetLabelsTexts({kInfoTitle, kInfoText});
    popup->set_hideOnClickOverlay(true);
    popup->Show(false);
}

void TopicsScreen::OpenSuggestion() {
    device::Services::Get<device::UrlOpener>().OpenURL(Constants::SUGGESTION_URL());
}

// Puts the popup's own event texts under this screen's analytics name.
void TopicsScreen::OpponentSelectionPopupAnalyticsEventCall(std::string eventText) {
    SendDesignEvent(eventText);
}

void TopicsScreen::SendDesignEvent(const std::string& eventText) {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(GetAnalyticsName() + ":" +
                                                                      eventText);
}

// The adapter lets go of its strips before the cached topics lose their image handles.
void TopicsScreen::Dispose() {
    if (_categoriesScrollAdapter)
        _categoriesScrollAdapter->Dispose();
    TopicsManager::DisposeTempTopicsCollection();
}
