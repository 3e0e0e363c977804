/*
 * Lets the user pick a topic and starts a game with the opponent that GameManager holds. Showing
 * the screen requests the categories, whose answer comes back through a static TopicsManager event
 * and fills the scroll adapter. A tap there arrives in TopicSelectedInCategory, which starts the
 * game, and GameStartResponse then opens the challenge screen or reports the failure. Topic and
 * opponent live in GameManager, so they can change while a request is open and the answers read
 * them again.
 */
#include "game/FriendGamesScreen.h"

#include <algorithm>
#include <any>
#include <vector>

#include "accounts/BusyOverlay.h"
#include "accounts/UserManager.h"
#include "core/AnalyticsManager.h"
#include "core/StringExtension.h"
#include "core/WeakCallback.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "game/CategoriesScrollAdapter.h"
#include "game/GameManager.h"
#include "game/NoQuestionSetsNotice.h"
#include "game/OpponentKind.h"
#include "game/GamesScreen.h"
#include "game/TopicsManager.h"
#include "match/ChallengeScreen.h"
#include "match/HistoryScreen.h"
#include "social/BlockUserPopup.h"
#include "social/ChatManager.h"
#include "social/UserStatsScreen.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/GlobalUIManager.h"
#include "ui/ResponseErrorPopup.h"
#include "ui/UIPopupExtensions.h"
#include "ui/UserUIItem.h"

namespace {

using Internal = InternalResponse::InternalResult;
using ResponseHandler = engine::Delegate<InternalResponse>;

constexpr const char* kLoadingTopics = "Loading topics...";
constexpr const char* kLookingForMatch = "Looking for\nmatch...";
constexpr const char* kStartingGame = "Starting the game...";
constexpr const char* kProcessing = "Processing...";

constexpr const char* kIneligibleTemplate = "OneOptionNoSubtitlePopup";
constexpr const char* kIneligibleTitle = "Select different topic";
constexpr const char* kIneligibleText =
    "Between you and this opponent's\nprevious games,there are no more\nquestions available in "
    "this topic.\n\nSelect a different topic to\nstart a game...";

GlobalUIManager* Screens() {
    return GlobalUIManager::Instance();
}

void ShowPreviousScreen() {
    if (GlobalUIManager* screens = Screens())
        screens->ShowPreviousScreen();
}

std::string SafeForAnalytics(const std::string& title) {
    return StringExtension::ToAnalyticsWord(title);
}

}  // namespace

void FriendGamesScreen::Start() {
    UIScreen::Start();
    if (!_categoriesScrollAdapter)
        return;
    const engine::Ref<FriendGamesScreen> self(this);
    // The adapter keeps this callback, so it tests the Ref on each tap instead of relying on the
    // screen still being there.
    _categoriesScrollAdapter->TopicSelectedInScrollViewDelegate = [self](CategoryPtr category,
                                                                         TopicPtr topic) {
        if (self)
            self->TopicSelectedInCategory(std::move(category), std::move(topic));
    };
}

void FriendGamesScreen::OnDestroy() {
    // The event is static and the handler is bound to this object, so a subscription left behind
    // could call into a destroyed screen.
    SubscribeCategories(false);
    UIScreen::OnDestroy();
}

void FriendGamesScreen::ShowStarted() {
    UIScreen::ShowStarted();
    const std::shared_ptr<BaseUserData>& opponent = GameManager::Opponent();
    // A conversation alone is enough to offer blocking; without one the opponent must be both real
    // and among the user's connections.
    const bool blockable =
        opponent && ((opponent->IsRealOpponent() && UserManager::IsUserInConnections(opponent)) ||
                     ChatManager::HasConversation(opponent->id));
    if (_blockUserButton) {
        if (blockable)
            _blockUserButton->Show(true);
        else
            _blockUserButton->Hide(true);
    }
    if (_historyButton)
        _historyButton->SetActive(opponent && !opponent->IsRandomOpponent);
    if (_userUiItem && opponent)
        _userUiItem->SetData(opponent);
    // Asked for on each showing, because HideCompleted disposes the adapter's content and the
    // temporary topics.
    RequestCategories();
}

void FriendGamesScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
}

void FriendGamesScreen::HideCompleted() {
    UIScreen::HideCompleted();
    if (_userUiItem)
        _userUiItem->Dispose();
    if (_categoriesScrollAdapter)
        _categoriesScrollAdapter->Dispose();
    // The screen may be hidden before the categories arrive; a late answer must not fill the
    // adapter that was just disposed.
    SubscribeCategories(false);
    TopicsManager::DisposeTempTopicsCollection();
}

void FriendGamesScreen::SubscribeCategories(bool subscribe) {
    const auto handler = ResponseHandler::Bind(this, &FriendGamesScreen::CategoriesLoaded);
    // Removing before adding keeps at most one subscription, so a repeated request does not run
    // CategoriesLoaded twice for one answer. It works with a freshly bound delegate because
    // delegates for the same object and method compare equal.
    TopicsManager::OnCategoriesAndTopicsInitialize -= handler;
    if (subscribe)
        TopicsManager::OnCategoriesAndTopicsInitialize += handler;
}

void FriendGamesScreen::RequestCategories() {
    // Subscription and overlay come before the request, so that an answer raised inside
    // GetCategories would still be heard and would still find the overlay to hide.
    SubscribeCategories(true);
    BusyOverlay::Show(kLoadingTopics);
    TopicsManager::GetCategories();
}

void FriendGamesScreen::CategoriesLoaded(InternalResponse response) {
    // One answer per request: later raises of the event, caused by other users of TopicsManager,
    // do not refill this screen.
    SubscribeCategories(false);
    BusyOverlay::Hide();
    const std::shared_ptr<BaseUserData>& opponent = GameManager::Opponent();
    if (response.Result == Internal::Completed) {
        std::vector<CategoryPtr> categories;
        // The pointer form of any_cast gives null for a different content type instead of
        // throwing, so such an answer shows an empty list.
        if (const auto* read = std::any_cast<std::vector<CategoryPtr>>(&response.Data))
            categories = *read;
        // The vector is a copy but its pointers are shared, so this resets the scroll position on
        // the category objects themselves.
        for (const CategoryPtr& category : categories)
            if (category)
                category->LastScrollValue = 0;
        // The id stays empty for the random placeholder or a missing opponent, so the adapter gets
        // no opponent to narrow the topics by.
        const std::string opponentId =
            opponent && opponent->IsRealOpponent() ? opponent->id : std::string();
        if (_categoriesScrollAdapter)
            _categoriesScrollAdapter->SetItems(std::move(categories), opponentId);
        return;
    }
    AnalyticsManager::CrashReports::LogException(
        "Couldn't load categories with opponent id: " + (opponent ? opponent->id : std::string()) +
        "." + "\nError type: " + ::ToString(response.Result) +
        "\nError msg: " + response.MessageInReadableFormat.value_or(""));
    // The first action loads the categories again; the other two both leave the screen, which has
    // nothing to offer without topics.
    ResponseErrorPopup::Show(response, WeakCallback(this, &FriendGamesScreen::RequestCategories),
                             ShowPreviousScreen, ShowPreviousScreen);
}

void FriendGamesScreen::TopicSelectedInCategory(CategoryPtr categoryData, TopicPtr topicData) {
    if (!topicData)
        return;
    _selectedCategoryData = std::move(categoryData);
    // The topic becomes current before any check, so even an ineligible one replaces the previous
    // topic and raises OnTopicSelected.
    GameManager::set_Topic(topicData);
    // A copy, not a reference: the start may answer inside the call, and GameStartResponse can
    // clear the manager's opponent while its id is still in use here.
    const std::shared_ptr<BaseUserData> opponent = GameManager::Opponent();
    if (!topicData->eligible) {
        if (toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kIneligibleTemplate)) {
            UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(),
                                                     kIneligibleTemplate);
            popup->set_hideOnClickOverlay(true);
            popup->SetLabelsTexts({kIneligibleTitle, kIneligibleText});
            popup->SetButtonsLabels({"OK"});
            popup->AddToQueue();
        }
    } else if (!opponent) {
        // A start that found no question set let the opponent go; there is
        // nobody to play against until the screen opens again.
        DebugLog("No opponent to start a game with");
    } else if (opponent->IsRandomOpponent) {
        // Shown before the start, because a refused precondition answers at once; shown
        // afterwards, the overlay would stay up with no answer left to hide it.
        BusyOverlay::Show(kLookingForMatch);
        GameManager::StartNewGameWithRandomOpponent(
            topicData->id, WeakCallback(this, &FriendGamesScreen::GameStartResponse));
    } else {
        BusyOverlay::Show(kStartingGame);
        GameManager::StartNewGame(opponent->id, topicData->id,
                                  WeakCallback(this, &FriendGamesScreen::GameStartResponse));
    }
    // Sent for each tap with a topic, also when it was ineligible or no opponent was left. A topic
    // with id 12 gives "topic:12:" followed by the title as an analytics word.
    SendDesignEvent("topic:" + topicData->id + ":" + SafeForAnalytics(topicData->title));
}

void FriendGamesScreen::GameStartResponse(InternalResponse response) {
    BusyOverlay::Hide();
    if (response.Result == Internal::NotAvailable) {
        GameManager::set_Opponent(nullptr);
        ShowNoQuestionSetsNotice(GetAnalyticsName());
        return;
    }
    if (response.Result == Internal::Completed) {
        // The opponent is still set at this point, so the event can name its kind.
        SendDesignEvent(std::string(OpponentKind(GameManager::Opponent())));
        if (GlobalUIManager* screens = Screens())
            screens->TryShowObject<ChallengeScreen>(false);
        return;
    }
    const engine::Ref<FriendGamesScreen> self(this);
    // The topic is read when the retry runs, not now. After a connection error or InternalError it
    // is still set and the same start is repeated; once cleared below, TopicSelectedInCategory
    // returns at its null check.
    auto again = [self] {
        if (self)
            self->TopicSelectedInCategory(self->_selectedCategoryData, GameManager::Topic());
    };
    // A topic the server refused is not kept as the current one.
    if (!response.HasConnectionError() && response.Result != Internal::InternalError)
        GameManager::set_Topic(nullptr);
    ResponseErrorPopup::Show(response, again, nullptr, nullptr);
}

void FriendGamesScreen::ShowHistory() {
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<HistoryScreen>(false);
}

void FriendGamesScreen::TryBlockUser() {
    BlockUserPopup::Show(GetAnalyticsName(), WeakCallback(this, &FriendGamesScreen::BlockUser));
}

void FriendGamesScreen::BlockUser() {
    // Reached later, from the popup's confirmation or a retry, by which time the opponent may have
    // been released.
    if (!GameManager::Opponent())
        return;
    BusyOverlay::Show(kProcessing);
    UserManager::BlockUser(GameManager::Opponent(),
                           WeakCallback(this, &FriendGamesScreen::BlockAnswered));
}

void FriendGamesScreen::BlockAnswered(InternalResponse response) {
    BusyOverlay::Hide();
    if (response.Result == Internal::Completed) {
        ShowPreviousScreen();
        return;
    }
    // The retry goes straight to BlockUser, without asking for confirmation again.
    ResponseErrorPopup::Show(response, WeakCallback(this, &FriendGamesScreen::BlockUser), nullptr,
                             nullptr);
}

void FriendGamesScreen::Back() {
    // With no screen to return to, the games screen is opened instead, and the opponent stays set.
    if (previousScreens.empty()) {
        if (GlobalUIManager* screens = Screens())
            screens->TryShowObject<GamesScreen>(true);
        return;
    }
    // The statistics screen behind keeps showing that opponent.
    const bool fromStats = std::any_of(
        previousScreens.begin(), previousScreens.end(),
        [](const auto& screen) { return dynamic_cast<UserStatsScreen*>(screen.get()) != nullptr; });
    // The whole stack is searched, not just its top: a statistics screen anywhere in it keeps the
    // opponent.
    if (!fromStats)
        GameManager::set_Opponent(nullptr);
    HideSelf(false);
}

void FriendGamesScreen::SendDesignEvent(const std::string& part) {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(GetAnalyticsName() + ":" +
                                                                       part);
}
