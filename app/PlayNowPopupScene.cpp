/*
 * Replaces two registered popup factories with ones that call the factory found there and then add
 * to what it built. For the play popup the order matters: buttons are placed and captions and
 * lists built first, then FitCardToFriends looks them up by name and ties them to the card's top,
 * and last the script is wired on an inactive object and woken. The username search popup gets its
 * button moved into the field and a controller woken in the same way. A result without a UIPopup
 * is returned unchanged, and buttons the template lacks are skipped.
 */
#include "PlayNowPopupScene.h"

#include "PopupListFit.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "SocialPopupsScene.h"
#include "TopicScreensScene.h"
#include "engine/GameObject.h"
#include "game/PlayNowPopup.h"
#include "game/TopicToggleUIItem.h"
#include "game/TopicsToggleScrollAdapter.h"
#include "social/FriendsToggleScrollAdapter.h"
#include "toolkit/Button.h"
#include "toolkit/HorizontalLayoutGroup.h"
#include "toolkit/InputField.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "toolkit/VerticalLayoutGroup.h"
#include "ui/SearchController.h"
#include "ui/UIAnimationController.h"

namespace {

constexpr float kTopicTileWidth = 220;
constexpr float kFriendRowHeight = 120;
// Serves both as the list's built height and as PopupListFit's designed height, so the two cannot
// drift apart. Three rows of 120 take 360 and the card gives up 80; a fourth would need 480, so
// from there the list stays at 440 and scrolls.
constexpr float kFriendsListHeight = 440;
constexpr float kFade = 0.2f;

constexpr engine::Color kPopupText{0.1f, 0.12f, 0.22f, 1};

using Factory = toolkit::PopupTemplates::Factory;

// Where each of the template's buttons goes, from the middle of its button
// row at the popup's foot: play along the foot, the two invitations above it
// (or the big one alone), "All topics" and "Search" beside the captions of
// the topics and of the opponents.
struct Placement {
    const char* name;
    engine::Vector2 size;
    engine::Vector2 offset;
};
constexpr float kCaptionsX = -170;
constexpr float kTopicsCaptionY = 462;
constexpr float kFriendsCaptionY = 130;
// Converts between container and button-row coordinates: subtracted when a button is placed beside
// a caption, added back when it leaves the row. It has to match where the template puts the row,
// or "browse" and "search" miss their captions.
constexpr float kButtonRowY = -523;  // the template's button row, in the container

void PlaceButtons(toolkit::UIPopup* popup, engine::GameObject* container) {
    engine::GameObject* row = container->Find("Buttons");
    if (row == nullptr)
        return;
    // An active layout group would arrange the buttons itself and override the positions set
    // below.
    if (auto* layout = row->GetComponent<toolkit::HorizontalLayoutGroup>())
        layout->set_enabled(false);
    // Offsets count from the row's middle, so a height given in the container has the row's own
    // subtracted: "browse" gets 462 + 523 = 985 and "search" 130 + 523 = 653.
    const Placement placements[] = {
        {"play", {640, 84}, {0, 0}},
        {"facebook", {306, 76}, {-163, 110}},
        {"invite", {306, 76}, {163, 110}},
        {"invite_big", {640, 76}, {0, 110}},
        {"browse", {190, 56}, {225, kTopicsCaptionY - kButtonRowY}},
        {"search", {190, 56}, {225, kFriendsCaptionY - kButtonRowY}},
    };
    for (const Placement& place : placements) {
        toolkit::UIButton* button = popup->GetButton(place.name);
        if (button == nullptr)
            continue;
        toolkit::RectTransform* rt = toolkit::RectTransform::Of(button->gameObject());
        // Middle anchors and pivot make the offset the distance between the two centres, which is
        // also the form PinToTop expects when "browse" and "search" are pinned later.
        rt->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->set_pivot({0.5f, 0.5f});
        rt->set_sizeDelta(place.size);
        rt->set_anchoredPosition(place.offset);
        // Only the two 56-high buttons beside the captions fall under 70 and take the smaller
        // type.
        if (toolkit::Text* caption = button->label())
            caption->set_fontSize(place.size.y < 70 ? theme::type::kCaption : theme::type::kBody);
    }
}

// A new player has few friends: the card ends under the ones there are.
// Everything above the friends stays by the card's top, the button band by
// its bottom; "All topics" and "Search" leave the band for the top.
void FitCardToFriends(toolkit::UIPopup* popup, toolkit::ScrollAdapterBase* friends) {
    // Runs after the buttons, captions and lists are in place, since it finds them by name and
    // converts the positions they have now. The card must still have its full template height,
    // which is the reference for the pinning and for the later shrinking.
    toolkit::RectTransform* card = popup->containerRect();
    const float cardHeight = card->sizeDelta().y;
    for (const char* name : {"TopicsCaption", "FriendsCaption", "Topics", "Friends"})
        if (engine::GameObject* part = card->gameObject()->Find(name))
            PinToTop(toolkit::RectTransform::Of(part), cardHeight);
    for (const char* name : {"browse", "search"}) {
        toolkit::UIButton* button = popup->GetButton(name);
        if (button == nullptr)
            continue;
        toolkit::RectTransform* rt = toolkit::RectTransform::Of(button->gameObject());
        const engine::Vector2 inBand = rt->anchoredPosition();
        // With false the local values are kept rather than the place on screen, so the position
        // still counts from the row's middle until the next line converts it: for "browse", 985 -
        // 523 = 462, level with its caption.
        button->gameObject()->SetParent(card->gameObject(), false);
        rt->set_anchoredPosition({inBand.x, inBand.y + kButtonRowY});
        PinToTop(rt, cardHeight);
    }
    auto* fit = card->gameObject()->AddComponent<PopupListFit>();
    // Spacing and trailer keep their defaults, so only the rows count. A player without friends is
    // treated as having one row: the list is 120 high and the card 320 shorter.
    fit->list = friends;
    fit->rowHeight = kFriendRowHeight;
    fit->designedListHeight = kFriendsListHeight;
    fit->designedBoxHeight = cardHeight;
}

void Caption(const char* name, engine::GameObject* container, float y, const char* text) {
    // At x -170 a 300-wide label starts at -320, flush with the left edge of the 640-wide lists.
    Label(name, container, {300, 44}, {kCaptionsX, y}, text, 28, toolkit::TextAnchor::MiddleLeft)
        ->set_color(kPopupText);
}

// Changes only what is built from now on; popups already made stay as they are. A second call for
// the same name would wrap the wrapped factory and add the parts twice.
void Wrap(const char* name, engine::GameObject* (*decorate)(const Factory&, engine::GameObject*)) {
    Factory build = toolkit::PopupTemplates::Get(name);
    if (!build)
        return;
    // The factory is captured by value because the local copy is gone by the time a popup is
    // built.
    toolkit::PopupTemplates::Register(
        name, [build, decorate](engine::GameObject* parent) { return decorate(build, parent); });
}

template <typename Target>
void Bind(toolkit::UIButton* button, Target* target, void (Target::*handler)()) {
    if (button != nullptr)
        button->OnClick += engine::Delegate<>::Bind(target, handler);
}

// A topic tile on the popup's light card: its title in the card's ink (the
// tile's own white is for the dark screens).
engine::GameObject* PopupTopicTile(engine::GameObject* parent) {
    engine::GameObject* row = BuildTopicToggleTile(parent);
    if (auto* tile = row->GetComponent<TopicToggleUIItem>(); tile && tile->_titleLabel)
        tile->_titleLabel->set_color(kPopupText);
    return row;
}

engine::GameObject* PlayNowPopupWithParts(const Factory& build, engine::GameObject* parent) {
    engine::GameObject* go = build(parent);
    auto* popup = go != nullptr ? go->GetComponent<toolkit::UIPopup>() : nullptr;
    if (popup == nullptr)
        return go;
    engine::GameObject* container = popup->containerRect()->gameObject();

    // Has to precede FitCardToFriends, which reads the positions set here for "browse" and
    // "search".
    PlaceButtons(popup, container);
    Caption("TopicsCaption", container, kTopicsCaptionY, "Pick a topic");
    Caption("FriendsCaption", container, kFriendsCaptionY, "Pick an opponent");

    // Centred at 300 and 280 high, the list reaches from 440 down to 160, so its top meets the
    // lower edge of the 44-high caption at 462.
    toolkit::RectTransform* topics = SidewaysScrollView("Topics", container, {640, 280}, {0, 300});
    auto* topicsList = topics->gameObject()->AddComponent<TopicsToggleScrollAdapter>();
    topicsList->params.axis = toolkit::Axis::Horizontal;
    topicsList->params.defaultItemSize = kTopicTileWidth;
    topicsList->_rowTemplate = PopupTopicTile;

    // Reaches from 100 down to -340, which leaves 35 above the invitation buttons, whose top is at
    // -523 + 110 + 38 = -375.
    toolkit::RectTransform* friends =
        VerticalScrollView("Friends", container, {640, kFriendsListHeight}, {0, -120});
    auto* friendsList = friends->gameObject()->AddComponent<FriendsToggleScrollAdapter>();
    friendsList->params.defaultItemSize = kFriendRowHeight;
    friendsList->_rowTemplate = FriendToggleRowTemplate();
    FitCardToFriends(popup, friendsList);

    toolkit::UIButton* invite = popup->GetButton("invite");
    // Stays null when the template has no "invite" button, and the script is then handed no
    // animation.
    UIAnimationController* loop = nullptr;
    if (invite != nullptr) {
        auto* pulse = invite->gameObject()->AddComponent<toolkit::TweenAnimation>();
        pulse->settings.kind = toolkit::TweenAnimationSettings::Kind::Scale;
        pulse->settings.endValue = {1.1f, 1.1f, 1};
        pulse->settings.loops = -1;
        pulse->settings.loopType = toolkit::LoopType::Yoyo;
        // The pulse must not start by itself; it is handed to the script through the controller,
        // to be run on demand.
        pulse->settings.autoPlay = false;
        loop = invite->gameObject()->AddComponent<UIAnimationController>();
        loop->animation = pulse;
    }

    // The script wakes once wired, as a scene object does.
    engine::GameObject* holder = toolkit::RectTransform::Create("Script", go)->gameObject();
    holder->SetActive(false);
    auto* script = holder->AddComponent<PlayNowPopup>();
    script->_uiPopup = popup;
    script->_topicsToggleScrollAdapter = topicsList;
    script->_friendsScrollAdapter = friendsList;
    script->_inviteButtonLoopAnimation = loop;
    script->_playButton = popup->GetButton("play");
    script->_facebookConnectButton = popup->GetButton("facebook");
    script->_inviteFriendButton = invite;
    script->_inviteFriendBigButton = popup->GetButton("invite_big");
    // The script takes these two as game objects, not as buttons, so each is checked before its
    // object is asked for.
    if (toolkit::UIButton* browse = popup->GetButton("browse"))
        script->_browseAllTopicsButton = browse->gameObject();
    if (toolkit::UIButton* search = popup->GetButton("search"))
        script->_searchUserButton = search->gameObject();
    // Waking comes after the last field is assigned: a field added to the script belongs above
    // this line, or it would still be unset when the script wakes.
    holder->SetActive(true);

    Bind(popup->GetButton("play"), script, &PlayNowPopup::StartGame);
    Bind(popup->GetButton("facebook"), script, &PlayNowPopup::ConnectToFacebook);
    // Shared by the small and the big invitation button. The reference is tested at each click, so
    // a click with no script left to answer does nothing.
    const auto invitePopup = [target = engine::Ref<PlayNowPopup>(script)] {
        if (target)
            target->ShowInviteFriendPopup();
    };
    if (invite != nullptr)
        invite->OnClick += invitePopup;
    if (toolkit::UIButton* big = popup->GetButton("invite_big"))
        big->OnClick += invitePopup;
    Bind(popup->GetButton("browse"), script, &PlayNowPopup::BrowseTopics);
    Bind(popup->GetButton("search"), script, &PlayNowPopup::SearchButtonHandler);
    return go;
}

// The search button shows only once a name is typed: at the field's right
// end it takes no band of its own, and the card ends under the field.
constexpr float kSearchButtonWidth = 150;
constexpr float kCardMargin = 24;  // the template's margin round its labels

// All three parts are looked up before anything is moved, so a template lacking one keeps its
// button in the band and its full height.
void PutSearchBesideField(toolkit::UIPopup* popup, toolkit::UIButton* search) {
    engine::GameObject* field = popup->GetLabel(1);
    toolkit::RectTransform* card = popup->containerRect();
    engine::GameObject* band = card->gameObject()->Find("Buttons");
    engine::GameObject* labels = card->gameObject()->Find("Labels");
    if (field == nullptr || band == nullptr || labels == nullptr)
        return;
    search->gameObject()->SetParent(field, false);
    toolkit::RectTransform* rt = toolkit::RectTransform::Of(search->gameObject());
    // Tied to the field's right edge and stretched over its height: the -12 leaves 6 above and 6
    // below, matching the inset of 6 from the right.
    rt->set_anchors({1, 0}, {1, 1});
    rt->set_pivot({1, 0.5f});
    rt->set_sizeDelta({kSearchButtonWidth, -12});
    rt->set_anchoredPosition({-6, 0});
    if (toolkit::Text* caption = search->label())
        caption->set_fontSize(theme::type::kCaption);
    // What is typed stops short of the button.
    if (engine::GameObject* typed = field->Find("Text"))
        toolkit::RectTransform::Of(typed)->set_offsetMax({-kSearchButtonWidth - 12, 0});
    // The card loses the band and one margin: a band 100 high would make it 124 shorter. The band
    // may be hidden only after the search button has left it, or the button would vanish with it.
    const float bandHeight = toolkit::RectTransform::Of(band)->sizeDelta().y + kCardMargin;
    band->SetActive(false);
    // The labels' area now reaches down to the margin, taking over the place of the hidden band.
    toolkit::RectTransform::Of(labels)->set_offsetMin({kCardMargin, kCardMargin});
    card->set_sizeDelta({card->sizeDelta().x, card->sizeDelta().y - bandHeight});
    // A card kept at its least height holds the title and field in its middle.
    if (auto* column = labels->GetComponent<toolkit::VerticalLayoutGroup>())
        column->set_childAlignment(toolkit::TextAnchor::MiddleCenter);
}

engine::GameObject* SearchUserPopupWithField(const Factory& build, engine::GameObject* parent) {
    engine::GameObject* go = build(parent);
    auto* popup = go != nullptr ? go->GetComponent<toolkit::UIPopup>() : nullptr;
    // The field is the second label, so both this function and PutSearchBesideField need at least
    // two.
    if (popup == nullptr || popup->labelCount() < 2)
        return go;
    toolkit::UIButton* search = popup->GetButton("search");
    if (search != nullptr)
        PutSearchBesideField(popup, search);
    engine::GameObject* holder = toolkit::RectTransform::Create("Search", go)->gameObject();
    // Inactive until the controller has its field and, where there is one, its button and view, so
    // that it does not wake half wired.
    holder->SetActive(false);
    auto* controller = holder->AddComponent<SearchController>();
    controller->inputField = popup->GetLabel(1)->GetComponent<toolkit::InputField>();
    if (search != nullptr) {
        controller->searchButton = search->gameObject()->GetComponent<toolkit::Button>();
        controller->searchButtonView =
            FadingView(search->gameObject(), "Search", "SearchButton", false, kFade);
    }
    holder->SetActive(true);
    return go;
}

}  // namespace

void DecoratePlayNowPopups() {
    Wrap(PlayNowPopup::TEMPLATE_NAME, PlayNowPopupWithParts);
    Wrap(PlayNowPopup::SEARCH_POPUP, SearchUserPopupWithField);
}
