/*
 * Binds user records to list items, player cards and a screen header, and checks what their
 * labels, avatars and buttons show. The fixture builds an item with its parts wired by hand; a
 * test then calls SetData and changes the record, raising its events to make the item redraw.
 * Subscription counts on the record show whether rebinding, Dispose and destruction leave the
 * right number of handlers behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/BaseUserData.h"
#include "data/CurrenciesData.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "support/TestWorld.h"
#include "toolkit/Button.h"
#include "toolkit/RawImage.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "ui/DetailedUserUIItem.h"
#include "ui/ScreenHeaderUIItem.h"
#include "ui/UserUIItem.h"

namespace {

// The username is stored without the "@", which the items add when they draw it. The bot, random
// opponent and player flags keep their defaults.
std::shared_ptr<UserData> User(const std::string& name, const std::string& username) {
    auto user = std::make_shared<UserData>();
    user->id = "u-" + username;
    user->name = name;
    user->username = username;
    return user;
}

// A user item that counts its redraws.
class CountingUserItem : public UserUIItem {
public:
    // Counts first and then lets the base class draw, so the label checks still hold for a
    // counting item.
    void UpdateView() override {
        ++redraws;
        UserUIItem::UpdateView();
    }
    int redraws = 0;
};

class UserItemTest : public testsupport::WorldTest {
protected:
    // Works for any item type with the base fields. The references are set after AddComponent and
    // nothing is bound yet, so a test can still change the item before its first SetData.
    template <typename Item>
    Item* MakeItem() {
        engine::GameObject* go = engine::GameObject::Create("UserItem");
        Item* item = go->AddComponent<Item>();
        item->defaultAvatar = defaultAvatar;
        item->avatarImage = engine::GameObject::Create("Avatar", go)->AddComponent<toolkit::RawImage>();
        item->nameLabel = engine::GameObject::Create("Name", go)->AddComponent<toolkit::Text>();
        item->usernameLabel =
            engine::GameObject::Create("Username", go)->AddComponent<toolkit::Text>();
        engine::GameObject* button = engine::GameObject::Create("Profile", go);
        button->AddComponent<toolkit::Button>();
        item->profileButton = button->AddComponent<toolkit::UIButton>();
        return item;
    }

    // The avatar checks compare textures by pointer, so another picture only has to be another
    // object.
    engine::TexturePtr defaultAvatar = std::make_shared<engine::Texture>(2, 2);
};

// If the second SetData subscribed again without dropping the first handler, the counts would be 2
// and one event would redraw twice.
TEST_F(UserItemTest, RebindingTheSameRecordKeepsOneSubscriptionOfEachKindAndRedrawsOncePerEvent) {
    auto* item = MakeItem<CountingUserItem>();
    auto user = User("Ann", "ann");
    item->SetData(user);
    item->SetData(user);
    EXPECT_EQ(user->OnDataUpdate.Count(), 1u);
    EXPECT_EQ(user->OnTextureUpdate.Count(), 1u);

    // Binding may draw as well, so the counter starts over and measures the event alone.
    item->redraws = 0;
    user->name = "Anna";
    user->CallDataUpdate();
    EXPECT_EQ(item->redraws, 1);
    EXPECT_EQ(item->nameLabel->text(), "Anna");
    EXPECT_EQ(item->usernameLabel->text(), "@ann");
}

TEST_F(UserItemTest, AnEmptyDisplayNameShowsTheHandleInTheNameLabelAndLeavesTheUsernameLabel) {
    auto* item = MakeItem<UserUIItem>();
    auto user = User("", "bob");
    item->SetData(user);
    EXPECT_EQ(item->nameLabel->text(), "@bob");
    EXPECT_EQ(item->usernameLabel->text(), "");

    // A marker text: an item that wrote an empty string here would pass the check above but would
    // erase this.
    item->usernameLabel->set_text("as designed");
    user->CallDataUpdate();
    EXPECT_EQ(item->nameLabel->text(), "@bob");
    EXPECT_EQ(item->usernameLabel->text(), "as designed");
}

TEST_F(UserItemTest, TheProfileButtonStaysDisabledAfterThePlayerABotOrThePlaceholder) {
    struct Case {
        const char* what;
        bool bot, random, player;
    };
    for (const Case& c : {Case{"bot", true, false, false}, Case{"random", false, true, false},
                          Case{"player", false, false, true}}) {
        // The three cases share their assertions, so a failure message needs the name of the case.
        SCOPED_TRACE(c.what);
        auto* item = MakeItem<UserUIItem>();
        auto user = User("X", c.what);
        user->IsBot = c.bot;
        user->IsRandomOpponent = c.random;
        user->IsPlayer = c.player;
        item->SetData(user);
        EXPECT_FALSE(item->profileButton->interactable());
        EXPECT_EQ(item->pulse(), nullptr);

        // A new item enables its button for such a record, as the next test shows; one that was
        // bound to a bot, the placeholder or the player keeps it disabled.
        item->SetData(User("Real", "real"));
        EXPECT_FALSE(item->profileButton->interactable());
        EXPECT_EQ(item->pulse(), nullptr);
    }
}

TEST_F(UserItemTest, ARealOpponentEnablesTheButtonAndPulsesOnlyWhenTheItemMayAnimate) {
    auto* still = MakeItem<UserUIItem>();
    // Set before SetData, because binding is what starts the pulse.
    still->CanAnimate = false;
    still->SetData(User("Cy", "cy"));
    EXPECT_TRUE(still->profileButton->interactable());
    EXPECT_EQ(still->pulse(), nullptr);

    auto* pulsing = MakeItem<UserUIItem>();
    pulsing->SetData(User("Di", "di"));
    // Fatal on null, because the pulse is dereferenced at the end of the test.
    ASSERT_NE(pulsing->pulse(), nullptr);
    engine::GameObject* button = pulsing->profileButton->gameObject();
    // The waits add up to 0.9, 2.0 and 3.0 seconds after binding, where the scale is 1, 1.15 and 1
    // again.
    world.RunFor(0.9);  // the opening wait
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
    world.RunFor(1.1);  // the peak
    EXPECT_NEAR(button->transform().localScale().x, 1.15f, 0.01f);
    world.RunFor(1.0);  // back, and the loop begins again
    EXPECT_NEAR(button->transform().localScale().x, 1.0f, 0.01f);

    // Dispose asks an endless pulse to complete, which it ignores.
    pulsing->Dispose();
    EXPECT_TRUE(pulsing->pulse()->IsActive());
    EXPECT_EQ(pulsing->usernameLabel->text(), "");
}

TEST_F(UserItemTest, AnAvatarArrivingAfterBindingReplacesTheDefaultAndHidesTheChangeButton) {
    auto* card = MakeItem<DetailedUserUIItem>();
    engine::GameObject* change = engine::GameObject::Create("ChangeAvatar", card->gameObject());
    card->changeAvatarButton = change;
    auto player = std::make_shared<UserFullData>();
    // The card binds the full record, while its name and avatar follow the user record nested in
    // it.
    player->user = User("Eve", "eve");
    card->SetData(player);
    EXPECT_EQ(card->avatarImage->texture(), defaultAvatar);
    EXPECT_TRUE(change->activeSelf());

    auto picture = std::make_shared<engine::Texture>(4, 4);
    // The picture travels in the event itself and CallDataUpdate is not raised, so the swap has to
    // come from the texture handler.
    player->user->OnTextureUpdate.Invoke(picture);
    EXPECT_EQ(card->avatarImage->texture(), picture);
    EXPECT_FALSE(change->activeSelf());

    // A null texture means no picture: the default returns, and the change button with it.
    player->user->OnTextureUpdate.Invoke(nullptr);
    EXPECT_EQ(card->avatarImage->texture(), defaultAvatar);
    EXPECT_TRUE(change->activeSelf());
}

TEST_F(UserItemTest, ThePlayerCardShowsTheWalletGroupedAndZeroesWithoutOne) {
    auto* card = MakeItem<DetailedUserUIItem>();
    card->coinsLabel = engine::GameObject::Create("Coins")->AddComponent<toolkit::Text>();
    card->fiftyFiftiesLabel = engine::GameObject::Create("Fifty")->AddComponent<toolkit::Text>();
    card->timeExtensionsLabel = engine::GameObject::Create("Time")->AddComponent<toolkit::Text>();
    auto player = std::make_shared<UserFullData>();
    player->user = User("Fay", "fay");
    card->SetData(player);
    // A bound player without a wallet shows "0"; the empty text at the end of the test stands for
    // no player at all.
    EXPECT_EQ(card->coinsLabel->text(), "0");
    EXPECT_EQ(card->timeExtensionsLabel->text(), "0");

    auto wallet = std::make_shared<CurrenciesData>();
    wallet->coins = 2500000;
    wallet->fifty_fifties = 12;
    wallet->time_extensions = 1200;
    // The whole wallet is replaced after binding, so the labels change through the event and
    // without another SetData. Digits are grouped in threes: 1200 becomes "1,200", while 12 stays
    // as it is.
    player->set_Currencies(wallet);  // raises the wallet event
    EXPECT_EQ(card->coinsLabel->text(), "2,500,000");
    EXPECT_EQ(card->fiftyFiftiesLabel->text(), "12");
    EXPECT_EQ(card->timeExtensionsLabel->text(), "1,200");

    // Binding the same player again must leave one wallet handler, which Dispose then removes.
    card->SetData(player);
    EXPECT_EQ(player->OnCurrenciesUpdate.Count(), 1u);
    card->Dispose();
    EXPECT_EQ(player->OnCurrenciesUpdate.Count(), 0u);
    EXPECT_EQ(card->coinsLabel->text(), "");
    EXPECT_EQ(card->nameLabel->text(), "");
}

TEST_F(UserItemTest, DisposingAnItemNeverBoundClearsItsLabelsAndShowsTheDefaultAvatar) {
    auto* item = MakeItem<UserUIItem>();
    item->nameLabel->set_text("Name");
    item->usernameLabel->set_text("@name");
    // Dispose has no record to unsubscribe from here, yet must still reset the view.
    item->Dispose();
    EXPECT_EQ(item->nameLabel->text(), "");
    EXPECT_EQ(item->usernameLabel->text(), "");
    EXPECT_EQ(item->avatarImage->texture(), defaultAvatar);
    EXPECT_EQ(item->Data, nullptr);
}

TEST_F(UserItemTest, ADestroyedItemLeavesNoHandlerOnTheRecord) {
    auto* item = MakeItem<UserUIItem>();
    auto user = User("Gus", "gus");
    item->SetData(user);
    engine::Object::Destroy(item->gameObject());
    // The handlers are counted after two frames, so the destruction need not take effect within
    // the Destroy call.
    world.RunFrames(2);
    EXPECT_EQ(user->OnDataUpdate.Count(), 0u);
    EXPECT_EQ(user->OnTextureUpdate.Count(), 0u);
    user->CallDataUpdate();  // nobody left to redraw
}

TEST_F(UserItemTest, TapsReachTheOwnersCallbacksWithTheBoundRecord) {
    auto* item = MakeItem<UserUIItem>();
    auto user = User("Hal", "hal");
    item->SetData(user);
    std::shared_ptr<BaseUserData> selected;
    UserUIItem* profileOf = nullptr;
    item->UserSelectDelegate = [&](std::shared_ptr<BaseUserData> data) { selected = data; };
    // This event belongs to the class and not to one item, so the sender argument tells which item
    // was tapped; the selection callback above belongs to the item and hands over its record.
    UserUIItem::OnProfileSelect.Add([&](UserUIItem* sender) { profileOf = sender; });
    item->UserSelected();
    item->SelectProfile();
    EXPECT_EQ(selected, user);
    EXPECT_EQ(profileOf, item);
}

TEST_F(UserItemTest, TheScreenHeaderShowsItsTitleAndForgetsItOnDispose) {
    auto* header = engine::GameObject::Create("Header")->AddComponent<ScreenHeaderUIItem>();
    header->titleLabel = engine::GameObject::Create("Title")->AddComponent<toolkit::Text>();
    auto data = std::make_shared<ScreenHeaderData>();
    data->Title = "Friends";
    header->SetData(data);
    EXPECT_EQ(header->titleLabel->text(), "Friends");
    int backs = 0;
    header->BackButtonClickDelegate = [&] { ++backs; };
    header->BackClickHandler();
    // Must return quietly; the count of 1 below also shows that it does not fall back to the back
    // callback.
    header->AdditionalClickHandler();  // no callback set
    EXPECT_EQ(backs, 1);
    header->Dispose();
    EXPECT_EQ(header->titleLabel->text(), "");
    EXPECT_EQ(header->data(), nullptr);
}

}  // namespace
