#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "SocialPopupsScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/NewConnectionRewardedPopup.h"
#include "data/BaseUserData.h"
#include "data/TopicData.h"
#include "engine/GameObject.h"
#include "game/ChallengePopup.h"
#include "social/ChallengeSharePopup.h"
#include "social/ConnectionUserUIItem.h"
#include "support/LayoutCheck.h"
#include "support/TestWorld.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"
#include "ui/UserUIItem.h"

// Names and push texts come from other players: wherever the app's popups and
// rows show them in rich-text labels, their markup must show as written.

namespace {

constexpr const char* kName = "<b>Bo</b><size=200>";
constexpr const char* kHandle = "<color=red>bo";
constexpr const char* kTopic = "<i>Space</i>";
constexpr const char* kLongName = "Maximilian Alexander Hohenberg";
constexpr const char* kLongTopic = "The Human Body from Head to Toe";

std::shared_ptr<BaseUserData> User(const std::string& id, const std::string& name,
                                   const std::string& username) {
    auto user = std::make_shared<BaseUserData>();
    user->id = id;
    user->name = name;
    user->username = username;
    return user;
}

// A label and the other player's text that it must show as written.
struct Shown {
    toolkit::Text* label;
    std::string text;
};

using Show = std::function<std::vector<Shown>(engine::GameObject* canvas)>;

struct MarkupCase {
    const char* name;
    Show show;
};

void PrintTo(const MarkupCase& c, std::ostream* out) { *out << c.name; }

template <typename Script>
Script* PopupScript(const char* templateName) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(templateName);
    if (popup == nullptr)
        return nullptr;
    return popup->gameObject()->GetComponentInChildren<Script>(true);
}

// A game message's popup: the push's "opponent_name" and "topic_title" in the
// message, the opponent's record in the user item.
Show ChallengePopupOf(const char* templateName) {
    return [templateName](engine::GameObject*) -> std::vector<Shown> {
        auto* script = PopupScript<ChallengePopup>(templateName);
        if (script == nullptr)
            return {};
        auto topic = std::make_shared<TopicData>();
        topic->id = "topic-1";
        topic->title = "Rivers";
        script->SetData(User("me-1", "Me", "me"), User("op-1", kName, "bo"), topic, kName,
                        kTopic);
        // Each message shows the parameters its template names.
        std::vector<Shown> shown{{script->_opponentUiItem->nameLabel.get(), kName}};
        if (script->InitialMessage.find("{0}") != std::string::npos)
            shown.push_back({script->_messageTMP.get(), kName});
        if (script->InitialMessage.find("{1}") != std::string::npos)
            shown.push_back({script->_messageTMP.get(), kTopic});
        return shown;
    };
}

Show NewConnectionPopup() {
    return [](engine::GameObject*) -> std::vector<Shown> {
        auto* script = PopupScript<NewConnectionRewardedPopup>("NewConnectionRewardedPopup");
        if (script == nullptr)
            return {};
        script->SetData(User("me-1", "Me", "me"), User("op-1", kName, "bo"), 500);
        return {{script->_opponentUiItem->nameLabel.get(), kName}};
    };
}

// The fight share card: the opponent's name in its message and user item.
Show FightShareCard() {
    return [](engine::GameObject*) -> std::vector<Shown> {
        auto* card = PopupScript<ChallengeSharePopup>(ChallengeSharePopup::TEMPLATE_NAME);
        if (card == nullptr || !card->_messageLabel)
            return {};
        auto topic = std::make_shared<TopicData>();
        topic->id = "topic-1";
        topic->title = "Rivers";
        card->SetData(User("me-1", "Me", "me"), User("op-1", kName, "bo"), topic, 5, 3);
        return {{card->_messageLabel.get(), kName},
                {card->_opponentUiItem->nameLabel.get(), kName}};
    };
}

Show FriendRow() {
    return [](engine::GameObject* canvas) -> std::vector<Shown> {
        engine::GameObject* row = BuildFriendRow(canvas);
        auto* item = row->GetComponentInChildren<ConnectionUserUIItem>(true);
        item->SetData(User("op-1", kName, kHandle));
        return {{item->nameLabel.get(), kName},
                {item->usernameLabel.get(), std::string("@") + kHandle}};
    };
}

class OtherPlayersTextTest : public testsupport::WorldTest,
                             public testing::WithParamInterface<MarkupCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        BuildUiRoot(world.world());
        world.RunFrames(2);
    }
};

TEST_P(OtherPlayersTextTest, MarkupShowsAsWritten) {
    engine::GameObject* canvas = world.world().Find("UICanvas");
    ASSERT_NE(canvas, nullptr);
    const std::vector<Shown> shown = GetParam().show(canvas);
    ASSERT_FALSE(shown.empty()) << "the app builds no " << GetParam().name;
    world.RunFrames(1);
    for (const Shown& s : shown) {
        ASSERT_NE(s.label, nullptr);
        EXPECT_NE(s.label->plainText().find(s.text), std::string::npos)
            << s.label->gameObject()->name() << " shows \"" << s.label->plainText() << "\"";
    }
}

// Names are as long as players make them: a long name of several words and a
// long topic title keep to their boxes instead of running into what lies around.
TEST_P(OtherPlayersTextTest, LongNamesKeepToTheirBoxes) {
    engine::GameObject* canvas = world.world().Find("UICanvas");
    ASSERT_NE(canvas, nullptr);
    const std::vector<Shown> shown = GetParam().show(canvas);
    ASSERT_FALSE(shown.empty()) << "the app builds no " << GetParam().name;
    for (const Shown& s : shown) {
        ASSERT_NE(s.label, nullptr);
        std::string text = s.label->plainText();
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{kName, kLongName}, {kTopic, kLongTopic}})
            for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        s.label->SetTextLiteral(text);
    }
    // Looked at as drawn: a popup shown, a row as it stands.
    engine::GameObject* scope = shown.front().label->gameObject();
    while (scope->parent() != nullptr && scope->GetComponent<toolkit::UIPopup>() == nullptr &&
           scope->parent() != canvas)
        scope = scope->parent();
    if (auto* popup = scope->GetComponent<toolkit::UIPopup>())
        popup->Show();
    world.Settle(1);
    for (const testsupport::LayoutViolation& v : testsupport::CheckLayout(scope))
        if (v.kind == "text-overflow" || v.kind == "text-overlap")
            ADD_FAILURE() << v.path << " | " << v.kind << "    # " << v.detail;
}

INSTANTIATE_TEST_SUITE_P(
    PopupsCardsAndRows, OtherPlayersTextTest,
    testing::Values(MarkupCase{"ChallengedPopup", ChallengePopupOf("ChallengedPopup")},
                    MarkupCase{"FightingPopup", ChallengePopupOf("FightingPopup")},
                    MarkupCase{"NudgedPopup", ChallengePopupOf("NudgedPopup")},
                    MarkupCase{"OpponentForfeitedPopup", ChallengePopupOf("OpponentForfeitedPopup")},
                    MarkupCase{"OpponentDeclinedPopup", ChallengePopupOf("OpponentDeclinedPopup")},
                    MarkupCase{"FriendSignedUpPopup", ChallengePopupOf("FriendSignedUpPopup")},
                    MarkupCase{"UserFoundNotificationPopup",
                               ChallengePopupOf("UserFoundNotificationPopup")},
                    MarkupCase{"NewConnectionRewardedPopup", NewConnectionPopup()},
                    MarkupCase{"FightShareCard", FightShareCard()},
                    MarkupCase{"FriendRow", FriendRow()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
