#include "PlayNowPopupScene.h"

#include "SceneLayout.h"
#include "SocialPopupsScene.h"
#include "TopicScreensScene.h"
#include "engine/GameObject.h"
#include "game/PlayNowPopup.h"
#include "game/TopicsToggleScrollAdapter.h"
#include "social/FriendsToggleScrollAdapter.h"
#include "toolkit/Button.h"
#include "toolkit/InputField.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/RectTransform.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "ui/SearchController.h"
#include "ui/UIAnimationController.h"

namespace {

constexpr float kTopicTileWidth = 220;
constexpr float kFriendRowHeight = 120;
constexpr float kFade = 0.2f;

using Factory = toolkit::PopupTemplates::Factory;

void Wrap(const char* name, engine::GameObject* (*decorate)(const Factory&, engine::GameObject*)) {
    Factory build = toolkit::PopupTemplates::Get(name);
    if (!build)
        return;
    toolkit::PopupTemplates::Register(
        name, [build, decorate](engine::GameObject* parent) { return decorate(build, parent); });
}

template <typename Target>
void Bind(toolkit::UIButton* button, Target* target, void (Target::*handler)()) {
    if (button != nullptr)
        button->OnClick += engine::Delegate<>::Bind(target, handler);
}

engine::GameObject* PlayNowPopupWithParts(const Factory& build, engine::GameObject* parent) {
    engine::GameObject* go = build(parent);
    auto* popup = go != nullptr ? go->GetComponent<toolkit::UIPopup>() : nullptr;
    if (popup == nullptr)
        return go;
    engine::GameObject* container = popup->containerRect()->gameObject();

    toolkit::RectTransform* topics = Centered("Topics", container, {640, 280}, {0, 300});
    auto* topicsList = topics->gameObject()->AddComponent<TopicsToggleScrollAdapter>();
    topicsList->params.axis = toolkit::Axis::Horizontal;
    topicsList->params.defaultItemSize = kTopicTileWidth;
    topicsList->_rowTemplate = BuildTopicToggleTile;

    toolkit::RectTransform* friends = Centered("Friends", container, {640, 480}, {0, -100});
    auto* friendsList = friends->gameObject()->AddComponent<FriendsToggleScrollAdapter>();
    friendsList->params.defaultItemSize = kFriendRowHeight;
    friendsList->_rowTemplate = BuildFriendToggleRow;

    toolkit::UIButton* invite = popup->GetButton("invite");
    UIAnimationController* loop = nullptr;
    if (invite != nullptr) {
        auto* pulse = invite->gameObject()->AddComponent<toolkit::TweenAnimation>();
        pulse->settings.kind = toolkit::TweenAnimationSettings::Kind::Scale;
        pulse->settings.endValue = {1.1f, 1.1f, 1};
        pulse->settings.loops = -1;
        pulse->settings.loopType = toolkit::LoopType::Yoyo;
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
    if (toolkit::UIButton* browse = popup->GetButton("browse"))
        script->_browseAllTopicsButton = browse->gameObject();
    if (toolkit::UIButton* search = popup->GetButton("search"))
        script->_searchUserButton = search->gameObject();
    holder->SetActive(true);

    Bind(popup->GetButton("play"), script, &PlayNowPopup::StartGame);
    Bind(popup->GetButton("facebook"), script, &PlayNowPopup::ConnectToFacebook);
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

engine::GameObject* SearchUserPopupWithField(const Factory& build, engine::GameObject* parent) {
    engine::GameObject* go = build(parent);
    auto* popup = go != nullptr ? go->GetComponent<toolkit::UIPopup>() : nullptr;
    if (popup == nullptr || popup->labelCount() < 2)
        return go;
    toolkit::UIButton* search = popup->GetButton("search");
    engine::GameObject* holder = toolkit::RectTransform::Create("Search", go)->gameObject();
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
