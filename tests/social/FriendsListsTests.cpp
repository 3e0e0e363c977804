/*
 * Tests the friend lists, with rows built in code, and the invitation popup, taken from the app's
 * templates. List tests fill an adapter through SetItems, then look at its rows, its entry
 * wrappers and the users handed to UserItemSelectDelegate. Popup tests open the popup, tap a
 * button or raise a login outcome, and look at the recorded shares, events and further popups.
 * Selection reports, marks and popups run on delays or animations, so the tests advance the world
 * by chosen amounts and check before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiSceneData.h"
#include "accounts/UserManager.h"
#include "core/UpdateManager.h"
#include "data/BaseUserData.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/RecordingShareSheet.h"
#include "device/Services.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "social/ConnectionToggleUserUIItem.h"
#include "social/FriendInvitePopup.h"
#include "social/FriendsScrollAdapter.h"
#include "social/FriendsToggleScrollAdapter.h"
#include "support/PopupRecorder.h"
#include "support/UiTap.h"
#include "support/UiTest.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "toolkit/ViewAnimation.h"
#include "ui/GlobalUIManager.h"

namespace {

using UserPtr = std::shared_ptr<BaseUserData>;
using toolkit::VisibilityState;

// Both the height of a built row and the adapter's default item size, which should agree. In a
// list 1000 high, ten such rows fit, so the three rows used here are all in view.
constexpr float kRowHeight = 100;

// Makes a new object on each call. A preset built with the same id as a list entry is therefore
// another object, and finding it in the list cannot rest on the pointer.
UserPtr User(const std::string& id, const std::string& character = "") {
    auto user = std::make_shared<BaseUserData>();
    user->id = id;
    user->name = "Name " + id;
    user->username = id;
    user->character = character;
    return user;
}

// At 0.2 seconds the fade is still running right after a tap, so Showing and Hiding can be
// observed, and it is over within the half second the tests then wait.
toolkit::ViewAnimation Fade() {
    toolkit::ViewAnimation fade;
    fade.fade.enabled = true;
    fade.fade.duration = 0.2f;
    return fade;
}

toolkit::Text* AddLabel(const char* name, engine::GameObject* parent) {
    auto* rt = toolkit::RectTransform::Create(name, parent);
    rt->set_sizeDelta({300, 40});
    return rt->gameObject()->AddComponent<toolkit::Text>();
}

// A friend row as a scene lays it out: names, avatar, character preview or
// the unknown character, and for the toggle list the border and the mark.
engine::GameObject* FriendRow(engine::GameObject* parent, bool toggle) {
    toolkit::RectTransform* rt = toolkit::RectTransform::Create("FriendRow", parent);
    rt->set_sizeDelta({0, kRowHeight});
    engine::GameObject* row = rt->gameObject();
    row->AddComponent<toolkit::Image>();
    // The toggle item is also a ConnectionUserUIItem, so the shared fields are filled once through
    // the base pointer.
    ConnectionUserUIItem* item = toggle ? row->AddComponent<ConnectionToggleUserUIItem>()
                                        : row->AddComponent<ConnectionUserUIItem>();
    item->nameLabel = AddLabel("Name", row);
    item->usernameLabel = AddLabel("Username", row);
    item->avatarImage = toolkit::RectTransform::Create("Avatar", row)
                            ->gameObject()
                            ->AddComponent<toolkit::RawImage>();
    item->_unknownCharacter = toolkit::RectTransform::Create("Unknown", row)->gameObject();
    item->_characterController = toolkit::RectTransform::Create("Character", row)
                                     ->gameObject()
                                     ->AddComponent<CharacterController>();
    item->CanAnimate = false;
    // Null for a plain row, which has neither border nor mark.
    if (auto* toggleItem = dynamic_cast<ConnectionToggleUserUIItem*>(item)) {
        toggleItem->_selectionBorderImage = toolkit::RectTransform::Create("Border", row)
                                                ->gameObject()
                                                ->AddComponent<toolkit::Image>();
        auto* mark = toolkit::RectTransform::Create("Mark", row)
                         ->gameObject()
                         ->AddComponent<toolkit::UIView>();
        mark->set_showAnimation(Fade());
        mark->set_hideAnimation(Fade());
        // Starts the mark hidden without a notification, so a row not selected reads as NotVisible
        // and not as Hiding.
        mark->SetHiddenWithoutNotify();
        toggleItem->_selectionFlagUIView = mark;
    }
    // The handler holds a Ref and tests it on each click, as a plain pointer could not tell
    // whether the item still exists.
    const engine::Ref<UserUIItem> target(item);
    row->AddComponent<toolkit::UIButton>()->OnClick += [target] {
        if (target)
            target->UserSelected();
    };
    return row;
}

class FriendsListTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        // The texture only has to be recognisable as the same object later; its size and content
        // do not matter.
        randomAvatar = std::make_shared<engine::Texture>(4, 4);
        // The order matters: a user whose slug matches neither character is shown with the first
        // one, ninja.
        engine::GameObject::Create("Characters")->AddComponent<CharacterAssetManager>()->_characters =
            {Asset("ninja"), Asset("witch")};
    }
    static std::shared_ptr<CharacterScriptableData> Asset(const std::string& slug) {
        auto asset = std::make_shared<CharacterScriptableData>();
        asset->Slug = slug;
        return asset;
    }
    // Builds a list of the given adapter type on the canvas. Item size and row template are set
    // before Init, so the adapter has both when it starts to make rows.
    template <typename List>
    List* MakeList(bool toggle) {
        toolkit::RectTransform* viewport = Box("List", canvas->gameObject(), 0, 0, 600, 1000);
        auto* list = viewport->gameObject()->AddComponent<List>();
        list->params.defaultItemSize = kRowHeight;
        list->_rowTemplate = [toggle](engine::GameObject* parent) {
            return FriendRow(parent, toggle);
        };
        world.RunFrames(1);
        list->Init();
        return list;
    }
    // Gives null for a row without a holder, and the tests mostly use the result at once. They run
    // frames after SetItems first, and ask again after each change instead of keeping the pointer.
    ConnectionToggleUserUIItem* RowOf(FriendsToggleScrollAdapter* list, int index) {
        auto* holder = list->GetItemViewsHolderIfVisible(index);
        return holder != nullptr ? holder->item : nullptr;
    }
    engine::TexturePtr randomAvatar;
};

// Each case gets a list of its own, because the delayed report comes once per filling.
TEST_F(FriendsListTest, TheSingleSelectListReportsThePresetOrTheFirstUserAfterHalfASecond) {
    struct Case {
        const char* name;
        UserPtr preset;
        std::string selected;
    };
    const std::vector<Case> cases = {
        {"no preset", nullptr, "a"},
        {"preset in the list", User("c"), "c"},
        {"preset not in the list", User("zed"), "a"},
    };
    for (const auto& c : cases) {
        auto* list = MakeList<FriendsToggleScrollAdapter>(true);
        std::vector<std::string> reported;
        // Set before SetItems, so that the delayed report finds a receiver.
        list->UserItemSelectDelegate = [&](UserPtr user) { reported.push_back(user->id); };
        list->SetItems({User("a"), User("b"), User("c")}, c.preset);
        // The selection itself is in place as soon as the list is filled; only the report waits.
        ASSERT_TRUE(list->selectedItem()) << c.name;
        EXPECT_EQ(list->selectedItem()->Data->id, c.selected) << c.name;
        // The two waits bracket the delay: at 0.4 seconds nothing may have been reported, at 0.6
        // exactly one user.
        world.RunFor(0.4);
        EXPECT_TRUE(reported.empty()) << c.name;
        world.RunFor(0.2);
        EXPECT_EQ(reported, std::vector<std::string>{c.selected}) << c.name;
        EXPECT_TRUE(list->WrapperOf(c.selected)->IsSelected) << c.name;
        // The delegate refers to this round's local list of reports, so the adapter is disposed of
        // and destroyed, and a frame run, before the next round starts.
        list->Dispose();
        engine::Object::Destroy(list->gameObject());
        world.RunFrames(1);
    }
}

TEST_F(FriendsListTest, TheReportIgnoresTheTimeScale) {
    auto* list = MakeList<FriendsToggleScrollAdapter>(true);
    std::vector<std::string> reported;
    list->UserItemSelectDelegate = [&](UserPtr user) { reported.push_back(user->id); };
    // At scale 0 a timer on scaled time would never end, so a report after 0.6 seconds shows that
    // the delay uses unscaled time.
    engine::Time::set_timeScale(0);
    list->SetItems({User("a")}, nullptr);
    world.RunFor(0.6);
    EXPECT_EQ(reported, std::vector<std::string>{"a"});
    // The scale is global and would stop time for later tests. The check above is not fatal, so
    // this line is reached even if it fails.
    engine::Time::set_timeScale(1);
}

TEST_F(FriendsListTest, TappingAnotherRowMovesTheMarkAnimated) {
    auto* list = MakeList<FriendsToggleScrollAdapter>(true);
    std::vector<std::string> reported;
    list->UserItemSelectDelegate = [&](UserPtr user) { reported.push_back(user->id); };
    list->SetItems({User("a"), User("b"), User("c")}, User("b"));
    // Gives the list two frames to bind its rows, which RowOf needs.
    world.RunFrames(2);
    // Rows take their mark at once from their entries.
    ASSERT_NE(RowOf(list, 1), nullptr);
    // Visible and not Showing: a row that is bound takes its state without the fade.
    EXPECT_EQ(RowOf(list, 1)->_selectionFlagUIView->visibility(), VisibilityState::Visible);
    EXPECT_TRUE(RowOf(list, 1)->_selectionBorderImage->enabled());
    EXPECT_EQ(RowOf(list, 0)->_selectionFlagUIView->visibility(), VisibilityState::NotVisible);
    EXPECT_FALSE(RowOf(list, 0)->_selectionBorderImage->enabled());
    // Lets the delayed report of the preset b pass and then drops it, so the list below holds the
    // tap's report alone.
    world.RunFor(0.6);
    reported.clear();

    ASSERT_TRUE(testsupport::TapObject(RowOf(list, 2)->gameObject()));
    // A tap is reported at once, without the half second that follows SetItems.
    EXPECT_EQ(reported, std::vector<std::string>{"c"});
    // The old and the new mark fade at the same time, while the borders and the wrappers' flags
    // switch immediately.
    EXPECT_EQ(RowOf(list, 1)->_selectionFlagUIView->visibility(), VisibilityState::Hiding);
    EXPECT_EQ(RowOf(list, 2)->_selectionFlagUIView->visibility(), VisibilityState::Showing);
    EXPECT_FALSE(RowOf(list, 1)->_selectionBorderImage->enabled());
    EXPECT_TRUE(RowOf(list, 2)->_selectionBorderImage->enabled());
    EXPECT_FALSE(list->WrapperOf("b")->IsSelected);
    EXPECT_TRUE(list->WrapperOf("c")->IsSelected);
    world.RunFor(0.5);
    EXPECT_EQ(RowOf(list, 2)->_selectionFlagUIView->visibility(), VisibilityState::Visible);

    // Refilled from the wrappers: the mark follows the entry at once.
    list->SetItems({User("c"), User("a")}, User("c"));
    world.RunFrames(2);
    EXPECT_EQ(RowOf(list, 0)->_selectionFlagUIView->visibility(), VisibilityState::Visible);
    EXPECT_EQ(RowOf(list, 1)->_selectionFlagUIView->visibility(), VisibilityState::NotVisible);
}

TEST_F(FriendsListTest, FriendRowsShowTheCharacterOrTheRandomPlaceholder) {
    auto* list = MakeList<FriendsScrollAdapter>(false);
    auto random = std::make_shared<BaseUserData>();
    random->id = "random";
    // Only the id and this flag are set. The texts "Random" and "Player" checked below must
    // therefore come from the flag and not from the user's names.
    random->IsRandomOpponent = true;
    std::vector<std::string> selected;
    list->UserItemSelectDelegate = [&](UserPtr user) { selected.push_back(user->id); };
    list->SetItems({random, User("b", "witch"), User("c", "no-such-slug")});
    world.RunFrames(2);
    // Does not check for a missing holder, so it may be used only for rows in view.
    auto rowItem = [&](int index) {
        return static_cast<ConnectionUserUIItem*>(list->GetItemViewsHolderIfVisible(index)->item);
    };
    // Set after the row was bound, so the view has to be updated again before the texture appears.
    rowItem(0)->_randomIconTexture = randomAvatar;
    rowItem(0)->UpdateView();
    EXPECT_EQ(rowItem(0)->nameLabel->text(), "Random");
    EXPECT_EQ(rowItem(0)->usernameLabel->text(), "Player");
    EXPECT_EQ(rowItem(0)->avatarImage->texture(), randomAvatar);
    EXPECT_TRUE(rowItem(0)->_unknownCharacter->activeSelf());
    EXPECT_FALSE(rowItem(0)->_characterController->gameObject()->activeSelf());

    struct Case {
        int row;
        std::string slug;
    };
    // Row 1 finds its own slug. Row 2 has a slug no character carries and falls back to the first
    // in the list, ninja.
    for (const Case& c : std::vector<Case>{{1, "witch"}, {2, "ninja"}}) {
        ConnectionUserUIItem* item = rowItem(c.row);
        EXPECT_FALSE(item->_unknownCharacter->activeSelf());
        ASSERT_TRUE(item->_characterController->gameObject()->activeSelf());
        ASSERT_TRUE(item->_characterController->CharacterAssetData());
        EXPECT_EQ(item->_characterController->CharacterAssetData()->Slug, c.slug);
    }
    // Goes through the row's button, its item and the adapter to the delegate, the full way a
    // player's tap takes.
    ASSERT_TRUE(testsupport::TapObject(rowItem(1)->gameObject()));
    EXPECT_EQ(selected, std::vector<std::string>{"b"});

    list->Dispose();
    world.RunFrames(1);
    EXPECT_EQ(list->Data.Count(), 0);
}

// The invitation popup from the app's templates, over a signed-in player.
class FriendInvitePopupTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        engine::GameObject::Create("Screens")->AddComponent<GlobalUIManager>();
        // Puts a recording share sheet in place of the device's. The service holder keeps it; the
        // fixture only reads from it.
        shares = &device::Services::Use<device::ShareSheet, device::RecordingShareSheet>();
        auto player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = "me";
        UserManager::set_PlayerData(player);
    }
    // Uses EXPECT because a fatal check cannot stand in a function that returns a value. A missing
    // template would still be reported, but the next line would then use a null pointer.
    FriendInvitePopup* Open() {
        toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(FriendInvitePopup::TEMPLATE_NAME);
        EXPECT_NE(popup, nullptr);
        auto* script = popup->gameObject()->GetComponent<FriendInvitePopup>();
        EXPECT_NE(script, nullptr);
        // Subscribed before the popup is shown, so events raised while it opens would be recorded
        // too.
        script->OnAnalyticsEventCall += [this](std::string event) { events.push_back(event); };
        popup->Show(false);
        // Waits out the opening, so that the buttons can be tapped.
        world.RunFor(0.6);
        return script;
    }
    // Raises the end of a login attempt directly, with no login behind it. The kind of failure and
    // the server's code are separate values, and the code is 0 unless a test gives one.
    static void Answer(UserManager::LoginType type, InternalResponse::InternalResult result,
                       std::int64_t code = 0) {
        InternalResponse answer;
        answer.Result = result;
        answer.ServerResponse.ResponseApiData.Code = code;
        UserManager::OnAuthenticationAttemptComplete(type, answer);
    }

    device::RecordingShareSheet* shares = nullptr;
    std::vector<std::string> events;
};

TEST_F(FriendInvitePopupTest, TheInviteButtonSharesTheInvitationAndReportsIt) {
    FriendInvitePopup* popup = Open();
    EXPECT_TRUE(popup->_facebookInviteButton->gameObject()->activeSelf());
    ASSERT_TRUE(testsupport::TapObject(popup->_generalInviteButton->gameObject()));
    // Fatal, since the next checks read the first entry.
    ASSERT_EQ(shares->shared().size(), 1u);
    EXPECT_EQ(shares->shared()[0].subject, "Join Zembrio!");
    EXPECT_EQ(shares->shared()[0].text,
              "Let's play Zembrio - and we'll both get 500 coins to play! Who knows more about our "
              "favorite topics - including TV shows, movies, sports etc.?\nDownload at "
              "https://www.example.com/download");
    // The whole list is compared, so opening the popup must not report anything itself.
    EXPECT_EQ(events, std::vector<std::string>{"friend_invite_popup:invite_friend"});
}

TEST_F(FriendInvitePopupTest, APlayerLinkedToFacebookSeesOnlyTheInviteButton) {
    // Set before Open, so that the popup finds the link already in place when it appears.
    UserManager::PlayerData()->user->facebook_connected = true;
    FriendInvitePopup* popup = Open();
    EXPECT_FALSE(popup->_facebookInviteButton->gameObject()->activeSelf());
    EXPECT_TRUE(popup->_generalInviteButton->gameObject()->activeSelf());
}

TEST_F(FriendInvitePopupTest, FacebookOutcomesWhileShown) {
    using Internal = InternalResponse::InternalResult;
    using Login = UserManager::LoginType;
    FriendInvitePopup* popup = Open();
    // Created after Open, so the invitation popup's own showing is not among the records.
    testsupport::PopupRecorder popups;

    // Neither outcome may bring up a popup: the first was the player's own choice to cancel, the
    // second belongs to another login type although its code is the one used below.
    Answer(Login::Facebook, Internal::Canceled);
    Answer(Login::Email, Internal::NetworkError, 409);
    world.RunFor(0.3);
    EXPECT_TRUE(popups.Of(toolkit::UIPopup::Action::ShowStarted).empty());

    // The same failure and code, now for Facebook, is what leads to the message about an account
    // already in use.
    Answer(Login::Facebook, Internal::NetworkError, 409);
    world.RunFor(0.3);
    auto shown = popups.Of(toolkit::UIPopup::Action::ShowStarted);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].templateName, "OneOptionNoSubtitleShortPopup");
    EXPECT_EQ(shown[0].labels, (std::vector<std::string>{
                                   "Can't connect to Facebook",
                                   "Either there is already a user with this Facebook account."}));

    // The open popup follows the outcome at once and drops the button without being shown again.
    Answer(Login::Facebook, Internal::Completed);
    EXPECT_FALSE(popup->_facebookInviteButton->gameObject()->activeSelf());

    // Once hidden, the popup follows no outcome.
    popup->_uiPopup->Hide(false);
    // Lets the hiding finish, since the rule tested here is about a popup that is no longer shown.
    world.RunFor(0.6);
    // Counted anew and compared afterwards, so popups from the earlier steps do not matter.
    const std::size_t before = popups.Of(toolkit::UIPopup::Action::ShowStarted).size();
    Answer(Login::Facebook, Internal::InternalError);
    world.RunFor(0.3);
    EXPECT_EQ(popups.Of(toolkit::UIPopup::Action::ShowStarted).size(), before);
}

}  // namespace
