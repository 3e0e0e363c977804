/*
 * Shows one topic's leaderboard, split into a podium and a list of runners-up. ShowStarted reads
 * the static topic and tab, clears old rows and switches on the matching tab button. A selected
 * tab leads through Request to the server, and the answer comes back through LeaderboardAnswered;
 * LeaderboardDataReceived then fills the podium, the list and the page height. The page is kept
 * for Share until Dispose, which runs once hiding has completed. Scroll events decide meanwhile
 * whether the list may be dragged.
 */
#include "social/TopicStatsScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "accounts/UserManager.h"
#include "core/WeakCallback.h"
#include "data/LeaderboardPage.h"
#include "data/TopicData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "engine/CompositeFormat.h"
#include "engine/Culture.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "game/GameManager.h"
#include "game/TopicsManager.h"
#include "game/TopicUIItem.h"
#include "social/LeaderboardController.h"
#include "social/LeaderboardNavButton.h"
#include "social/LeaderboardRequest.h"
#include "social/LeaderboardScrollAdapter.h"
#include "social/TopicGeneralStatsSharePopup.h"
#include "social/UserStatsScreen.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Text.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"
#include "ui/HomeScreen.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIPopupExtensions.h"
#include "ui/UserUIItem.h"

TopicStatsScreen::LeaderboardType TopicStatsScreen::PredefinedLeaderboardType =
    TopicStatsScreen::LeaderboardType::Global;
std::shared_ptr<TopicData> TopicStatsScreen::PredefinedTopicData;

namespace {

// Both statics outlive any single screen, so a reset of static state has to put them back by hand.
engine::StaticReset reset{[] {
    TopicStatsScreen::PredefinedLeaderboardType = TopicStatsScreen::LeaderboardType::Global;
    TopicStatsScreen::PredefinedTopicData.reset();
}};

using OpponentHandler = engine::Delegate<std::shared_ptr<BaseUserData>>;
using NavHandler = engine::Delegate<BaseNavButton*>;
using ScrollHandler = engine::Delegate<engine::Vector2>;

// Serves both as the template to open and as the popup's name for analytics.
constexpr const char* kShareTemplate = "TopicGeneralStatsSharePopup";
constexpr std::size_t kPodiumPlaces = 3;
// Below this page position the runners-up list takes the drag; from this one
// on, with the list at its top, the page takes it back.
constexpr float kListTakesOver = 0.05f;
constexpr float kPageTakesBack = 0.01f;
constexpr double kListTopTolerance = 0.001;

}  // namespace

void TopicStatsScreen::Awake() {
    UIScreen::Awake();
    // The first label's text becomes the format for every podium place. It must be read here,
    // because Dispose in Start blanks the labels.
    if (!_topPointsLabels.empty() && _topPointsLabels[0])
        _pointsInitialText = _topPointsLabels[0]->text();
}

void TopicStatsScreen::Start() {
    UIScreen::Start();
    for (const auto& button : _leaderboardNavButtons)
        if (button)
            button->OnSelected += NavHandler::Bind(this, &TopicStatsScreen::OnNavButtonToggledOn);
    // Brings the screen to its empty state. This also clears PredefinedTopicData, so a topic set
    // before Start runs does not survive it.
    Dispose();
}

void TopicStatsScreen::OnDestroy() {
    // GameManager's event is static and can outlast this screen, so the handler must not stay
    // behind.
    SubscribeOpponent(false);
    SubscribeScroll(false);
    for (const auto& button : _leaderboardNavButtons)
        if (button)
            button->OnSelected -= NavHandler::Bind(this, &TopicStatsScreen::OnNavButtonToggledOn);
    UIScreen::OnDestroy();
}

// The same screen reports under two names: with a UserStatsScreen anywhere among the previous
// screens, the base name gets the prefix "opponent_". Null entries are passed over, since
// dynamic_cast of a null pointer yields null.
std::string TopicStatsScreen::GetAnalyticsName() {
    const std::string base = UIScreen::GetAnalyticsName();
    const bool fromStats =
        std::any_of(previousScreens.begin(), previousScreens.end(), [](const auto& screen) {
            return dynamic_cast<UserStatsScreen*>(screen.get()) != nullptr;
        });
    return fromStats ? "opponent_" + base : base;
}

void TopicStatsScreen::ShowStarted() {
    UIScreen::ShowStarted();
    _hiding = false;
    // Without a topic there is nothing to request, so the screen hides itself before it subscribes
    // to scrolling or touches its widgets.
    if (!PredefinedTopicData) {
        engine::Debug::LogError("No topic set to PredefinedTopicData, returning...");
        HideSelf(false);
        return;
    }
    SubscribeScroll(true);
    if (_topicUiItem)
        _topicUiItem->SetData(PredefinedTopicData);
    const std::shared_ptr<BaseUserData>& opponent = GameManager::Opponent();
    // Sharing is offered when no opponent is set or the opponent is the player, not on another
    // user's board.
    if (_shareUiButton)
        _shareUiButton->gameObject()->SetActive(!opponent || opponent->IsPlayer);
    if (_noRunnersUpLabel)
        _noRunnersUpLabel->gameObject()->SetActive(false);
    ClearPodium();
    // The enum value is used as an index, so the nav buttons must be listed in the scene in the
    // order of LeaderboardType. An index without a button switches no tab on.
    const auto index = static_cast<std::size_t>(PredefinedLeaderboardType);
    if (index < _leaderboardNavButtons.size() && _leaderboardNavButtons[index])
        LeaderboardRequest::SwitchOnAgain(_toggleGroup.get(),
                                          _leaderboardNavButtons[index]->Toggle.get());
    if (_leaderboardController)
        _leaderboardController->ResetScrollPosition();
    // 1 is the top of the page, so each opening starts at the podium.
    if (_scrollRect)
        _scrollRect->set_verticalNormalizedPosition(1);
}

void TopicStatsScreen::ShowCompleted() {
    UIScreen::ShowCompleted();
    CanShowGamePopups = true;
    SubscribeOpponent(true);
}

void TopicStatsScreen::HideStarted() {
    UIScreen::HideStarted();
    // Passed along with any answer that arrives from now on, so that the handling of answers knows
    // the screen is closing.
    _hiding = true;
    SubscribeOpponent(false);
    SubscribeScroll(false);
}

void TopicStatsScreen::HideCompleted() {
    UIScreen::HideCompleted();
    // Left until hiding has completed, so the rows stay filled while the screen is still on its
    // way out.
    Dispose();
    for (const auto& item : _topUserUiItems)
        if (item)
            item->StopIdleAnimations();
}

void TopicStatsScreen::Dispose() {
    if (_leaderboardController)
        _leaderboardController->Dispose();
    // From here on Request returns at once, until a new topic is set.
    PredefinedTopicData.reset();
    _page.reset();
    _userData.reset();
    ClearPodium();
}

void TopicStatsScreen::ClearPodium() {
    for (const auto& item : _topUserUiItems) {
        if (!item)
            continue;
        item->Dispose();
        item->gameObject()->SetActive(false);
    }
    for (const auto& label : _topPointsLabels)
        if (label)
            label->set_text("");
}

void TopicStatsScreen::SubscribeOpponent(bool subscribe) {
    const auto handler = OpponentHandler::Bind(this, &TopicStatsScreen::OpponentSelected);
    // Removed before it is added, so subscribing twice still leaves a single handler.
    GameManager::OnOpponentSelected -= handler;
    if (subscribe)
        GameManager::OnOpponentSelected += handler;
}

void TopicStatsScreen::SubscribeScroll(bool subscribe) {
    // The flag makes repeated calls harmless: HideStarted and OnDestroy both unsubscribe, and a
    // second ShowStarted adds no second listener.
    if (!_scrollRect || _scrollSubscribed == subscribe)
        return;
    _scrollSubscribed = subscribe;
    const auto handler = ScrollHandler::Bind(this, &TopicStatsScreen::ControlSubScroller);
    if (subscribe)
        _scrollRect->onValueChanged += handler;
    else
        _scrollRect->onValueChanged -= handler;
}

void TopicStatsScreen::OpponentSelected(std::shared_ptr<BaseUserData> /*user*/) {}

void TopicStatsScreen::OnNavButtonToggledOn(BaseNavButton* button) {
    // Only a LeaderboardNavButton carries a board type; other buttons, and null, are ignored.
    auto* tab = dynamic_cast<LeaderboardNavButton*>(button);
    if (tab == nullptr)
        return;
    const LeaderboardType type = tab->LeaderboardType();
    SendDesignEvent(LeaderboardRequest::LowerName(type));
    Request(type);
}

void TopicStatsScreen::ShowGlobal() {
    Request(LeaderboardType::Global);
}

void TopicStatsScreen::ShowLocal() {
    Request(LeaderboardType::Local);
}

void TopicStatsScreen::ShowNetwork() {
    Request(LeaderboardType::Network);
}

void TopicStatsScreen::ShowTab(LeaderboardType type) {
    Request(type);
}

void TopicStatsScreen::Request(LeaderboardType type) {
    if (!PredefinedTopicData)
        return;
    // Holds just the latest request's type, which LeaderboardAnswered hands on together with the
    // answer.
    _requestedType = type;
    LeaderboardRequest::Send(type, PredefinedTopicData->id,
                             WeakCallback(this, &TopicStatsScreen::LeaderboardAnswered));
}

void TopicStatsScreen::LeaderboardAnswered(ServerResponse answer) {
    LeaderboardRequest::AnsweredTo(this, answer, _requestedType, _hiding);
}

// Expects a page that is not null, as it is dereferenced right away. Storing it also enables
// Share.
void TopicStatsScreen::LeaderboardDataReceived(std::shared_ptr<LeaderboardPage> page) {
    _page = std::move(page);
    _userData = LeaderboardRequest::PlayerRow(*_page, true);

    const auto& rows = _page->items;
    for (std::size_t i = 0; i < _topUserUiItems.size(); ++i) {
        UserUIItem* item = _topUserUiItems[i].get();
        toolkit::Text* points = i < _topPointsLabels.size() ? _topPointsLabels[i].get() : nullptr;
        if (item == nullptr)
            continue;
        // A null row is treated like a missing one: the place is emptied and switched off, so
        // nothing remains from the tab shown before.
        if (i < rows.size() && rows[i]) {
            // The podium shows the user looked up by the row's id, while the points come from the
            // row itself.
            item->SetData(UserManager::GetUser(rows[i]->id, false));
            if (points != nullptr)
                points->set_text(engine::CompositeFormat(
                    _pointsInitialText, {engine::Culture::FormatN0(rows[i]->league_points)}));
            item->gameObject()->SetActive(true);
            // Starts the places one after another: with a stagger of 0.3 they get 0, 0.3 and 0.6.
            item->PlayIdleAnimation(static_cast<float>(i) * kPodiumStagger);
        } else {
            if (points != nullptr)
                points->set_text("");
            item->Dispose();
            item->gameObject()->SetActive(false);
        }
    }

    // The absolute value turns the list's anchored offset into a distance whichever sign it has;
    // it is the height the page needs above the list.
    const float controllerTop =
        _leaderboardControllerRT ? std::abs(_leaderboardControllerRT->anchoredPosition().y) : 0;
    // Three rows or fewer all fit on the podium. With a list offset of -500 the page becomes 500 +
    // 60 = 560 high, and the label replaces the list. Returning here also guarantees that the
    // iterator begin() + 3 below stays in range.
    if (rows.size() <= kPodiumPlaces) {
        if (_leaderboardController)
            _leaderboardController->gameObject()->SetActive(false);
        if (_noRunnersUpLabel)
            _noRunnersUpLabel->gameObject()->SetActive(true);
        SetContentHeight(controllerTop + kContentMargin);
        return;
    }
    if (_leaderboardController) {
        _leaderboardController->gameObject()->SetActive(true);
        // The list's own height is added in this case: offset 500, height 800 and margin 60 give
        // 1360.
        const float controllerHeight =
            _leaderboardControllerRT ? _leaderboardControllerRT->sizeDelta().y : 0;
        SetContentHeight(controllerTop + controllerHeight + kContentMargin);
        // Ten rows leave seven for the list, starting with the fourth player.
        std::vector<std::shared_ptr<LeaderboardUserData>> runnersUp(
            rows.begin() + static_cast<std::ptrdiff_t>(kPodiumPlaces), rows.end());
        _leaderboardController->SetData(runnersUp, _userData);
    }
    if (_noRunnersUpLabel)
        _noRunnersUpLabel->gameObject()->SetActive(false);
}

void TopicStatsScreen::SetContentHeight(float height) {
    if (!_scrollRect || _scrollRect->content() == nullptr)
        return;
    toolkit::RectTransform* content = _scrollRect->content();
    // Only the height changes; the width is written back as it was.
    content->set_sizeDelta({content->sizeDelta().x, height});
}

void TopicStatsScreen::ControlSubScroller(engine::Vector2 value) {
    LeaderboardScrollAdapter* list =
        _leaderboardController ? _leaderboardController->Adapter() : nullptr;
    if (list == nullptr)
        return;
    const float y = value.y;
    // Near the bottom of the page the list is given the drag. At 0.03 with dragging off it is
    // switched on, and the return keeps the check below from switching it off again in the same
    // call.
    if (y < kListTakesOver && !list->dragEnabled()) {
        list->set_dragEnabled(true);
        return;
    }
    // A list that isn't initialized counts as being at its top, and its position is then not read.
    const bool listAtTop = !list->IsInitialized() ||
                           std::abs(list->GetNormalizedPosition() - 1.0) < kListTopTolerance;
    // A list scrolled away from its top keeps the drag, even when the page has moved up.
    if (y >= kPageTakesBack && list->dragEnabled() && listAtTop)
        list->set_dragEnabled(false);
}

void TopicStatsScreen::Share() {
    // There is nothing to put on the card until an answer has arrived.
    if (!_page)
        return;
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kShareTemplate);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), kShareTemplate);
    // Zeros stand for places without a row, so a board of two players gives a third value of 0.
    std::array<int, 3> points{0, 0, 0};
    for (std::size_t i = 0; i < points.size() && i < _page->items.size(); ++i)
        if (_page->items[i])
            points[i] = _page->items[i]->league_points;
    // The screen that opened this one may have let the topic's picture go
    // when it hid; asking the catalogue again fills the record back in.
    std::shared_ptr<TopicData> topic =
        PredefinedTopicData ? TopicsManager::GetGeneralTopic(PredefinedTopicData->id) : nullptr;
    if (auto* card = popup->gameObject()->GetComponentInChildren<TopicGeneralStatsSharePopup>(true))
        card->SetData(_page->items, points, std::move(topic), PredefinedLeaderboardType);
    // Shown after the card has been filled, so it doesn't appear with its designed texts.
    popup->Show();
    SendDesignEvent("stats_share");
}

void TopicStatsScreen::Back() {
    DebugLog(engine::CompositeFormat("Prev objects count: {0}",
                                     {static_cast<long long>(previousScreens.size())}));
    // With earlier screens recorded, hiding this one is enough; otherwise the home screen is asked
    // for, so that Back still leads somewhere.
    if (!previousScreens.empty()) {
        HideSelf(false);
        return;
    }
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<HomeScreen>(true);
}

void TopicStatsScreen::SendDesignEvent(const std::string& part) {
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(GetAnalyticsName() + ":" +
                                                                       part);
}
