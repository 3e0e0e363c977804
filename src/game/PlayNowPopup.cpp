/*
 * Lets the player pick a topic and an opponent in one popup and starts a game once both are set.
 * SetData stores the preselection, showing the popup then loads connections and topics, and each
 * answer is parked in a pending member until its list is initialized. The lists report selections
 * back through TopicSelected and UserSelectedInPopup, which together decide whether the play
 * button works. A username search can supply the opponent instead and starts the game directly.
 * Handlers on the static events have to be removed on hide or destroy, because those events
 * outlive the popup.
 */
#include "game/PlayNowPopup.h"

#include <any>
#include <exception>

#include "accounts/BusyOverlay.h"
#include "api/ApiManager.h"
#include "core/AnalyticsManager.h"
#include "core/StringExtension.h"
#include "core/WeakCallback.h"
#include "data/JsonRecord.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "game/ChallengePopup.h"
#include "game/GameManager.h"
#include "game/NoQuestionSetsNotice.h"
#include "game/TopicsManager.h"
#include "game/TopicsScreen.h"
#include "game/TopicsToggleScrollAdapter.h"
#include "match/ChallengeScreen.h"
#include "social/FriendsToggleScrollAdapter.h"
#include "toolkit/UIButton.h"
#include "ui/GlobalUIManager.h"
#include "ui/ResponseErrorPopup.h"
#include "ui/SearchController.h"
#include "ui/UIAnimationController.h"
#include "ui/UIPopupExtensions.h"
#include "ui/UIScreen.h"

// Shared by all instances and kept after a popup is destroyed, until ResetShared empties it.
PlayNowPopup::CategoryPtr PlayNowPopup::_generalCategoryData;

namespace {

using Internal = InternalResponse::InternalResult;
using ServerResult = ServerResponse::ServerResult;

// Registers the clearing of the shared category with the engine's static-state reset, so that a
// category from before a reset isn't kept.
engine::StaticReset reset{[] { PlayNowPopup::ResetShared(); }};

constexpr const char* kLookingForMatch = "Looking for\nmatch...";
constexpr const char* kStartingGame = "Starting the game...";
constexpr const char* kSearchingUser = "Searching user...";

constexpr const char* kNotEligibleTemplate = "OneOptionNoSubtitlePopup";
constexpr const char* kNotEligibleTitle = "Select different opponent";
constexpr const char* kNotEligibleText =
    "Between you and this opponent's\nprevious games,there are no more\nquestions available in "
    "this topic.\n\nSelect a different topic or\na different opponent to\nstart a game...";
constexpr const char* kFacebookTemplate = "OneOptionNoSubtitleShortPopup";
constexpr const char* kFacebookTitle = "Can't connect to Facebook";
constexpr const char* kFacebookText = "Either there is already a user with this Facebook account.";
constexpr std::int64_t kNotFound = 404;

GlobalUIManager* Screens() {
    return GlobalUIManager::Instance();
}

void ShowPreviousScreen() {
    if (GlobalUIManager* screens = Screens())
        screens->ShowPreviousScreen();
}

// A missing player record or a record without a user counts as not linked.
bool PlayerLinkedToFacebook() {
    const auto& player = UserManager::PlayerData();
    return player && player->user && player->user->facebook_connected;
}

void SetActive(const engine::Ref<toolkit::UIButton>& button, bool active) {
    if (button)
        button->gameObject()->SetActive(active);
}

// A one-button notice that closes on its button or a tap beside it.
void Notice(const char* templateName, const std::string& analyticsName, const char* title,
            const char* text, const char* button, bool queued) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(templateName);
    if (popup == nullptr)
        return;
    popup->set_analyticsName(analyticsName);
    popup->set_hideOnClickOverlay(true);
    popup->SetLabelsTexts({title, text});
    popup->SetButtonsLabels({button});
    // A queued notice waits its turn among other popups, a direct one appears at once. The
    // ineligible-opponent notice is queued, the Facebook one is not.
    if (queued)
        popup->AddToQueue();
    else
        popup->Show(false);
}

}  // namespace

void PlayNowPopup::ResetShared() {
    _generalCategoryData.reset();
}

// ---- Life cycle ----

void PlayNowPopup::Awake() {
    BasePopup::Awake();
    // The handlers bound here are the same object and method pairs that OnDestroy removes; a
    // handler added to one list needs its counterpart in the other.
    if (toolkit::UIPopup* popup = UIPopup()) {
        popup->OnHideStart += engine::Delegate<>::Bind(this, &PlayNowPopup::OnHideStarted);
        popup->OnHideFinished += engine::Delegate<>::Bind(this, &PlayNowPopup::OnHideCompleted);
        popup->OnShowStart += engine::Delegate<>::Bind(this, &PlayNowPopup::OnShowStarted);
    }
    if (_friendsScrollAdapter) {
        // ShowInviteFriendPopup has two overloads, so the cast is needed to choose the one that
        // takes the row's user.
        _friendsScrollAdapter->UserInviteDelegate = WeakCallback(
            this,
            static_cast<void (PlayNowPopup::*)(UserPtr)>(&PlayNowPopup::ShowInviteFriendPopup));
        _friendsScrollAdapter->UserItemSelectDelegate =
            WeakCallback(this, &PlayNowPopup::UserSelectedInPopup);
    }
    if (_topicsToggleScrollAdapter)
        _topicsToggleScrollAdapter->ItemSelectDelegate =
            WeakCallback(this, &PlayNowPopup::TopicSelected);
    // Nothing is selected yet; UpdatePlayButton enables the button once both lists have reported a
    // choice.
    if (_playButton)
        _playButton->set_interactable(false);
}

void PlayNowPopup::OnDestroy() {
    if (toolkit::UIPopup* popup = UIPopup()) {
        popup->OnHideStart -= engine::Delegate<>::Bind(this, &PlayNowPopup::OnHideStarted);
        popup->OnHideFinished -= engine::Delegate<>::Bind(this, &PlayNowPopup::OnHideCompleted);
        popup->OnShowStart -= engine::Delegate<>::Bind(this, &PlayNowPopup::OnShowStarted);
    }
    // Normally dropped when the popup hides, but a popup destroyed while open never gets that far,
    // so the static subscriptions are removed here too.
    GlobalUIManager::OnScreenChange -=
        engine::Delegate<UIScreen*>::Bind(this, &PlayNowPopup::OnScreenChange);
    SubscribeCategories(false);
    SubscribeAuthentication(false);
    BasePopup::OnDestroy();
}

// Has to be called before the popup is shown, since OnShowStarted reads these values to choose
// what to load. OnHideCompleted clears the user, category and topic, so they must be set again for
// the next showing; the two flags stay until the next call.
void PlayNowPopup::SetData(UserPtr predefinedUserData, CategoryPtr predefinedCategoryData,
                           TopicPtr predefinedTopicData, bool requestTopicsInCategory,
                           bool showAllTopicsButton) {
    _predefinedUserData = std::move(predefinedUserData);
    _predefinedCategoryData = std::move(predefinedCategoryData);
    _predefinedTopicData = std::move(predefinedTopicData);
    _requestTopicsInCategory = requestTopicsInCategory;
    _showAllTopicsButton = showAllTopicsButton;
}

void PlayNowPopup::Show(bool force) {
    if (toolkit::UIPopup* popup = UIPopup())
        popup->Show(force);
    const bool linked = PlayerLinkedToFacebook();
    // Only an unlinked player can still connect, so login results are of interest only then.
    // OnHideCompleted ends the subscription.
    if (!linked)
        SubscribeAuthentication(true);
    // Without Facebook on this device there is nothing to link: the big
    // invite stands alone, as it does for a linked player.
    const bool offerLink = !linked && UserManager::FacebookOnThisDevice();
    // An unlinked player on a device with Facebook gets the small invite beside the connect
    // button; in the other cases offerLink is false and the big invite replaces both.
    SetActive(_inviteFriendButton, offerLink);
    SetActive(_facebookConnectButton, offerLink);
    SetActive(_inviteFriendBigButton, !offerLink);
    LoadConnections();
}

void PlayNowPopup::Hide(bool force) {
    if (toolkit::UIPopup* popup = UIPopup())
        popup->Hide(force);
}

void PlayNowPopup::OnShowStarted() {
    // Hidden until ConnectionsListReceived turns it on again, so it has to be switched off before
    // the request below is sent.
    if (_searchUserButton)
        _searchUserButton->SetActive(false);
    LoadConnections();
    // Has to come before the topics are requested: with only a predefined topic OnTopicsLoaded
    // runs within this very call and may switch the button on.
    if (_browseAllTopicsButton)
        _browseAllTopicsButton->SetActive(false);
    // A predefined category wins over the request for the general one, and that wins over a lone
    // topic, which becomes a list of one. Where a category is loaded, a predefined topic still
    // serves as the preselection. With none of the three no topics are loaded.
    if (_predefinedCategoryData)
        TopicsManager::GetTopicsInCategory(_predefinedCategoryData,
                                           WeakCallback(this, &PlayNowPopup::OnTopicsLoaded));
    else if (_requestTopicsInCategory)
        RequestCategories();
    else if (_predefinedTopicData)
        OnTopicsLoaded(std::vector<TopicPtr>{_predefinedTopicData});
    const auto changed = engine::Delegate<UIScreen*>::Bind(this, &PlayNowPopup::OnScreenChange);
    // Removing before adding keeps a single subscription if the popup is shown again without a
    // hide in between.
    GlobalUIManager::OnScreenChange -= changed;
    GlobalUIManager::OnScreenChange += changed;
}

// Dropped as soon as the hide begins, so a screen change during the closing doesn't ask for a
// second hide.
void PlayNowPopup::OnHideStarted() {
    GlobalUIManager::OnScreenChange -=
        engine::Delegate<UIScreen*>::Bind(this, &PlayNowPopup::OnScreenChange);
}

// The lists are emptied only when the popup is fully hidden, so their rows stay visible while it
// closes.
void PlayNowPopup::OnHideCompleted() {
    if (_friendsScrollAdapter)
        _friendsScrollAdapter->Dispose();
    if (_topicsToggleScrollAdapter)
        _topicsToggleScrollAdapter->Dispose();
    SubscribeCategories(false);
    SubscribeAuthentication(false);
    _predefinedUserData.reset();
    _predefinedTopicData.reset();
    _predefinedCategoryData.reset();
}

// The popup belongs to the screen it was opened on, so any change of screen closes it.
void PlayNowPopup::OnScreenChange(UIScreen* /*screen*/) {
    Hide(false);
}

// ---- Topics ----

void PlayNowPopup::SubscribeCategories(bool subscribe) {
    // Removal comes first in either case, so repeated calls with true still leave one handler, and
    // a call with false when nothing is subscribed is harmless.
    const auto handler =
        engine::Delegate<InternalResponse>::Bind(this, &PlayNowPopup::CategoriesLoaded);
    TopicsManager::OnCategoriesAndTopicsInitialize -= handler;
    if (subscribe)
        TopicsManager::OnCategoriesAndTopicsInitialize += handler;
}

void PlayNowPopup::RequestCategories() {
    BusyOverlay::BlockInput(true);
    // The categories arrive through the event, not through a return value, so the handler must be
    // in place before GetCategories: if the event were raised within that call, a later
    // subscription would miss it.
    SubscribeCategories(true);
    TopicsManager::GetCategories();
}

void PlayNowPopup::CategoriesLoaded(InternalResponse response) {
    // One answer per request: the event is static and can be raised for other requesters, so the
    // popup stops listening as soon as it has its result.
    SubscribeCategories(false);
    BusyOverlay::UnblockInput();
    BusyOverlay::Hide();
    if (response.Result == Internal::Completed) {
        // Null when the payload is of another type; there is then nothing to search and no topics
        // are requested.
        const auto* categories = std::any_cast<std::vector<CategoryPtr>>(&response.Data);
        if (categories == nullptr)
            return;
        for (const CategoryPtr& category : *categories) {
            if (!category)
                continue;
            category->LastScrollValue = 0;
            // The first category with the general title is taken and ends the loop. If none has
            // it, _generalCategoryData keeps its earlier value and no topics are requested from
            // here.
            if (category->title == GENERAL_CATEGORY_TITLE) {
                _generalCategoryData = category;
                RequestTopicsInDefaultCategory();
                break;
            }
        }
        return;
    }
    AnalyticsManager::CrashReports::LogException(
        std::string("Couldn't load topics categories.") +
        "\nError type: " + ::ToString(response.Result) +
        "\nError msg: " + response.MessageInReadableFormat.value_or(""));
    // The same retry fills all three callback slots, so whichever one the error popup calls sends
    // the request again. RequestCategories also renews the subscription dropped above.
    const auto retry = WeakCallback(this, &PlayNowPopup::RequestCategories);
    ResponseErrorPopup::Show(response, retry, retry, retry);
}

void PlayNowPopup::RequestTopicsInDefaultCategory() {
    TopicsManager::GetTopicsInCategory(_generalCategoryData,
                                       WeakCallback(this, &PlayNowPopup::OnTopicsLoaded));
}

// Without a list (a failed request) or with an empty one nothing is listed:
// the topics list needs a topic to fill.
void PlayNowPopup::OnTopicsLoaded(std::optional<std::vector<TopicPtr>> topics) {
    // Returning here also leaves the browse button hidden, because it is switched on only at the
    // end of this method.
    if (!topics || topics->empty() || !_topicsToggleScrollAdapter)
        return;
    // Parked in a member because the list may not be initialized yet; FillTopicsList takes them
    // from there, now or when Initialized fires.
    _pendingTopics = std::move(*topics);
    TopicsToggleScrollAdapter* list = _topicsToggleScrollAdapter.get();
    const auto ready = engine::Delegate<>::Bind(this, &PlayNowPopup::FillTopicsList);
    // If topics arrive twice before the list is ready, this leaves one handler, and the single
    // fill uses the later topics.
    list->Initialized -= ready;
    if (list->IsInitialized())
        FillTopicsList();
    else
        list->Initialized += ready;
    if (_browseAllTopicsButton && _showAllTopicsButton)
        _browseAllTopicsButton->SetActive(true);
}

// Once the list exists; it reports its preselection through TopicSelected.
void PlayNowPopup::FillTopicsList() {
    if (!_topicsToggleScrollAdapter)
        return;
    // Each load fills the list once, so a later Initialized event must not run this again with the
    // emptied vector.
    _topicsToggleScrollAdapter->Initialized -=
        engine::Delegate<>::Bind(this, &PlayNowPopup::FillTopicsList);
    _topicsToggleScrollAdapter->SetItems(std::move(_pendingTopics), _predefinedTopicData);
    // A moved-from vector is valid but its content is unspecified; clearing it makes sure that no
    // old topics remain.
    _pendingTopics.clear();
}

// A null topic is accepted and simply disables the play button again.
void PlayNowPopup::TopicSelected(TopicPtr topic) {
    _selectedTopic = std::move(topic);
    UpdatePlayButton();
}

// ---- Opponents ----

void PlayNowPopup::LoadConnections() {
    // Used for the first load and as the retry offered after an error.
    UserManager::GetConnections(WeakCallback(this, &PlayNowPopup::ConnectionsListReceived));
}

void PlayNowPopup::ConnectionsListReceived(InternalResponse response) {
    BusyOverlay::Hide();
    // Any answer brings the search button back, a failed one included, so the player can look for
    // an opponent even without a list.
    if (_searchUserButton)
        _searchUserButton->SetActive(true);
    // The whole list disappears here, the random opponent with it; a Completed answer without
    // connections still shows that one row.
    if (response.Result == Internal::NotAvailable) {
        if (_friendsScrollAdapter)
            _friendsScrollAdapter->gameObject()->SetActive(false);
        return;
    }
    if (response.Result == Internal::Completed) {
        std::vector<UserPtr> users;
        if (const auto* read = std::any_cast<std::vector<UserPtr>>(&response.Data))
            users = *read;
        // Judged on the real connections, so it must stay ahead of the insertion below, after
        // which the list always has at least one entry.
        if (_inviteButtonLoopAnimation) {
            if (users.empty())
                _inviteButtonLoopAnimation->PlayAnimation();
            else
                _inviteButtonLoopAnimation->StopAnimation(true);
        }
        // The random opponent goes first: three connections make four rows, none makes one.
        users.insert(users.begin(), UserManager::RandomOpponentUserData());
        if (!_friendsScrollAdapter)
            return;
        FriendsToggleScrollAdapter* list = _friendsScrollAdapter.get();
        list->gameObject()->SetActive(true);
        // Works as for the topics: the users wait in a member until the list is initialized, and
        // removing the handler before adding it prevents a double fill.
        _pendingUsers = std::move(users);
        const auto ready = engine::Delegate<>::Bind(this, &PlayNowPopup::FillFriendsList);
        list->Initialized -= ready;
        if (list->IsInitialized())
            FillFriendsList();
        else
            list->Initialized += ready;
        return;
    }
    // Only the first callback has a retry; the other two are left empty, so nothing further is
    // requested through them.
    ResponseErrorPopup::Show(response, WeakCallback(this, &PlayNowPopup::LoadConnections), nullptr,
                             nullptr);
}

// Once the list exists; it reports its preselection through UserSelectedInPopup.
void PlayNowPopup::FillFriendsList() {
    if (!_friendsScrollAdapter)
        return;
    // Taken off before the fill, so that each answer from the server fills the list only once.
    _friendsScrollAdapter->Initialized -=
        engine::Delegate<>::Bind(this, &PlayNowPopup::FillFriendsList);
    _friendsScrollAdapter->SetItems(std::move(_pendingUsers), _predefinedUserData);
    _pendingUsers.clear();
}

// Called for the list's preselection as well as for taps, so the analytics event is raised for
// both. An ineligible user gets a notice and leaves the earlier selection as it was.
void PlayNowPopup::UserSelectedInPopup(UserPtr user) {
    if (!user)
        return;
    if (user->IsRandomOpponent)
        Raise(std::string(AnalyticsManager::GAME_WITH_RANDOM_OPPONENT));
    else if (user->IsBot)
        Raise(std::string(AnalyticsManager::GAME_WITH_ROBOT));
    else if (user->IsRealOpponent())
        Raise(std::string(AnalyticsManager::GAME_WITH_FRIEND));
    else
        Raise("");
    if (user->IsEligible) {
        UserDataSelected(std::move(user));
        return;
    }
    Notice(kNotEligibleTemplate, PopupAnalyticsName(kNotEligibleTemplate), kNotEligibleTitle,
           kNotEligibleText, "OK", true);
}

// Stores the opponent without starting anything; the game waits for StartGame.
void PlayNowPopup::UserDataSelected(UserPtr user) {
    _selectedOpponent = std::move(user);
    UpdatePlayButton();
}

void PlayNowPopup::UpdatePlayButton() {
    // Both halves are needed: a topic with no opponent, or an opponent with no topic, keeps the
    // button disabled.
    if (_playButton)
        _playButton->set_interactable(_selectedTopic && _selectedOpponent);
}

// ---- Starting ----

void PlayNowPopup::StartGame() {
    // A search's challenge can come before any topic is chosen: nothing to start yet.
    if (!_selectedTopic || !_selectedOpponent) {
        // Both pointers are dereferenced below, so this check also covers the retry path, which
        // can run after the selection has changed.
        engine::Debug::LogWarning("PlayNowPopup :: A game needs a topic and an opponent");
        return;
    }
    // The overlay is this request's own: it goes with the answer even when
    // the popup is gone by then.
    const engine::Ref<PlayNowPopup> self(this);
    const auto answer = [self](InternalResponse response) {
        BusyOverlay::Hide();
        BusyOverlay::UnblockInput();
        if (self)
            self->GameStartResponse(std::move(response));
    };
    // The random opponent stands for nobody in particular, so its request has no opponent id and
    // the overlay speaks of looking for a match.
    if (_selectedOpponent->IsRandomOpponent) {
        BusyOverlay::Show(kLookingForMatch);
        GameManager::StartNewGameWithRandomOpponent(_selectedTopic->id, answer);
    } else {
        BusyOverlay::Show(kStartingGame);
        GameManager::StartNewGame(_selectedOpponent->id, _selectedTopic->id, answer);
    }
}

// Only a completed start closes the popup. After NotAvailable or an error it stays open beneath
// the message, so another topic or opponent can be chosen.
void PlayNowPopup::GameStartResponse(InternalResponse response) {
    if (response.Result == Internal::NotAvailable) {
        ShowNoQuestionSetsNotice(GetAnalyticsName());
        return;
    }
    if (response.Result == Internal::Completed) {
        // The popup closes itself before the new screen is requested, rather than leaving that to
        // OnScreenChange, which would call Hide(false).
        Hide(true);
        if (GlobalUIManager* screens = Screens())
            screens->TryShowObject<ChallengeScreen>(false);
        return;
    }
    // The first callback repeats StartGame with whatever is selected by then; the other two go
    // back to the previous screen.
    ResponseErrorPopup::Show(response, WeakCallback(this, &PlayNowPopup::StartGame),
                             ShowPreviousScreen, ShowPreviousScreen);
}

// ---- Search by username ----

void PlayNowPopup::SearchButtonHandler() {
    Raise(std::string(AnalyticsManager::SEARCH_FRIEND));
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(SEARCH_POPUP);
    if (popup == nullptr)
        return;
    popup->set_analyticsName(PopupAnalyticsName(SEARCH_POPUP));
    popup->set_hideOnClickOverlay(true);
    // Kept for later steps: SearchUser reads the analytics name from it, and accepting a found
    // user closes it.
    _searchPopup = popup;
    _searchController = popup->gameObject()->GetComponentInChildren<SearchController>(true);
    // The search field lives in the popup just fetched, not in this one, so its handler can be
    // attached only here, and it is attached before the popup is shown.
    if (_searchController)
        _searchController->OnSearchClick +=
            engine::Delegate<const std::string&>::Bind(this, &PlayNowPopup::SearchUser);
    popup->Show(false);
}

void PlayNowPopup::SearchUser(const std::string& username) {
    BusyOverlay::Show(kSearchingUser);
    ApiManager::RequestSearchByUsername(username,
                                        WeakCallback(this, &PlayNowPopup::SearchAnswered));
    // The event starts with the search popup's own name. If that popup is gone, the fallback
    // builds the same name that SearchButtonHandler gave it, so the event reads alike in both
    // cases.
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(
        (_searchPopup ? _searchPopup->analyticsName() : PopupAnalyticsName(SEARCH_POPUP)) + ":" +
        std::string(AnalyticsManager::SEARCH_FRIEND));
}

// A found user leads to a challenge popup and a 404 to a no-such-user popup; other failures are
// only logged.
void PlayNowPopup::SearchAnswered(ServerResponse answer) {
    BusyOverlay::Hide();
    if (answer.Result == ServerResult::Completed) {
        UserPtr found;
        // The body may not be a readable user, and a missing one is parsed as an empty string. A
        // parse failure is logged and ends the search without a popup.
        try {
            found = UserManager::AddUser(JsonRecord::Parse<BaseUserData>(answer.Data.value_or("")));
        } catch (const std::exception& exception) {
            engine::Debug::LogWarning(std::string("InternalError on user search: ") +
                                      exception.what());
            return;
        }
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(USER_FOUND_POPUP);
        if (popup == nullptr || !found)
            return;
        UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), USER_FOUND_POPUP);
        popup->SetButtonsNames({"challenge", "cancel"});
        // Lets the cancel button close the popup although its callback below is null.
        popup->set_hideOnAnyButton(true);
        if (auto* challenge = popup->gameObject()->GetComponentInChildren<ChallengePopup>(true))
            challenge->SetData(nullptr, found, nullptr, found->username, "");
        const engine::Ref<PlayNowPopup> self(this);
        // The callbacks follow the order of the button names: the first belongs to "challenge",
        // the null one to "cancel". The found user is captured by shared pointer and so stays
        // alive until the player answers.
        UIPopupExtensions::SetButtonsCallbacks(popup, {[self, found] {
                                                           if (!self)
                                                               return;
                                                           // Set directly, without the IsEligible test that a
                                                           // tap on a list row goes through. StartGame still
                                                           // checks that a topic is chosen.
                                                           self->_selectedOpponent = found;
                                                           if (self->_searchPopup)
                                                               self->_searchPopup->Hide(false);
                                                           self->StartGame();
                                                       },
                                                       nullptr});
        popup->AddToQueue();
        return;
    }
    if (answer.ResponseApiData.Code == kNotFound) {
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(NO_USER_FOUND_POPUP);
        if (popup == nullptr)
            return;
        UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), NO_USER_FOUND_POPUP);
        // Captured as its own Ref, because the search popup with its field may be closed before
        // this button is pressed.
        const engine::Ref<SearchController> search = _searchController;
        UIPopupExtensions::SetButtonsCallbacks(popup, {[search] {
                                                   if (search)
                                                       search->ResetInput();
                                               }});
        popup->AddToQueue();
        return;
    }
    engine::Debug::LogWarning("InternalError on user search: " + answer.Data.value_or(""));
}

// ---- Other buttons ----

void PlayNowPopup::ShowInviteFriendPopup() {
    Raise(std::string(AnalyticsManager::INVITE_FRIEND));
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(INVITE_POPUP);
    if (popup == nullptr)
        return;
    popup->set_analyticsName(PopupAnalyticsName(INVITE_POPUP));
    popup->set_hideOnClickOverlay(true);
    popup->AddToQueue();
}

// Matches the signature of the list's invite delegate; the row's user plays no part in the invite.
void PlayNowPopup::ShowInviteFriendPopup(UserPtr /*user*/) {
    ShowInviteFriendPopup();
}

// Only starts the attempt. Its outcome comes back through AuthenticationAttemptCompleted, which
// Show subscribes for players not yet linked.
void PlayNowPopup::ConnectToFacebook() {
    if (UserManager* users = UserManager::Instance())
        users->FacebookConnect();
}

void PlayNowPopup::SubscribeAuthentication(bool subscribe) {
    // Same pattern as SubscribeCategories: at most one handler, and removal can be repeated.
    const auto handler = engine::Delegate<UserManager::LoginType, InternalResponse>::Bind(
        this, &PlayNowPopup::AuthenticationAttemptCompleted);
    UserManager::OnAuthenticationAttemptComplete -= handler;
    if (subscribe)
        UserManager::OnAuthenticationAttemptComplete += handler;
}

void PlayNowPopup::AuthenticationAttemptCompleted(UserManager::LoginType loginType,
                                                  InternalResponse answer) {
    BusyOverlay::Hide();
    // The event reports every kind of login; the messages below apply to Facebook alone.
    if (loginType != UserManager::LoginType::Facebook)
        return;
    if (answer.Result == Internal::NotAvailable) {
        Notice(kFacebookTemplate, PopupAnalyticsName(kFacebookTemplate), kFacebookTitle,
               kFacebookText, "Ok", false);
        return;
    }
    // The player broke off the login themselves, so no message is needed.
    if (answer.Result == Internal::Canceled)
        return;
    if (answer.Result == Internal::Completed) {
        // Once linked there is nothing left to connect. The button is only disabled here; the next
        // Show works out which buttons to display.
        if (_facebookConnectButton)
            _facebookConnectButton->set_interactable(false);
        return;
    }
    // Other failures offer another go at the connection, and that result comes back to this same
    // handler.
    ResponseErrorPopup::Show(answer, "Cancel", nullptr,
                             WeakCallback(this, &PlayNowPopup::ConnectToFacebook), nullptr,
                             nullptr);
}

void PlayNowPopup::BrowseTopics() {
    // Closes this popup first, then opens the full topics screen in its place.
    Hide(false);
    if (GlobalUIManager* screens = Screens())
        screens->TryShowObject<TopicsScreen>(false);
}

// ---- Analytics ----

std::string PlayNowPopup::GetAnalyticsName() {
    // The default is filled in on first use, so a name assigned earlier is kept. Callers should
    // use this getter, as the field may still be empty.
    if (_analyticsName.empty())
        _analyticsName = DEFAULT_ANALYTICS_NAME;
    return _analyticsName;
}

std::string PlayNowPopup::PopupAnalyticsName(const std::string& templateName) {
    // Joins this popup's name and the split template name with a colon, which nests the child
    // popup's events under this one.
    return GetAnalyticsName() + ":" + StringExtension::ToSplitByUnderscore(templateName);
}

// Prefixes the part with the popup's name, so a name of "a" and a part of "b" are sent as "a:b".
void PlayNowPopup::Raise(const std::string& part) {
    AnalyticsEvent(GetAnalyticsName() + ":" + part);
}
