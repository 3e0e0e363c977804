#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CharactersScene.h"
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
// A handle as one long word, the kind that cannot be broken between words.
constexpr const char* kLongHandle = "bartholomewmaximilian";

// The text with the other player's name and the topic made long.
std::string WithLongNames(std::string text, const std::string& longName,
                          const std::string& topic = kLongTopic) {
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{kName, longName}, {kTopic, topic}})
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

// The text with its line breaks inside a sentence made spaces: how it reads
// when only the words decide where its lines end.
std::string BrokenOnlyAfterSentences(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        const auto last = text.find_last_not_of(' ', at == 0 ? 0 : at - 1);
        const bool endsSentence =
            at > 0 && last != std::string::npos && std::string(".!?:").find(text[last]) != std::string::npos;
        if (!endsSentence)
            text[at] = ' ';
    }
    return text;
}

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
        engine::GameObject* row = BuildFriendRow(canvas, CharacterSkeleton(CLIENT_ASSETS_DIR));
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

    // Looked at as drawn: a popup shown, a row as it stands. Answers what to
    // look at: the popup, or the row.
    engine::GameObject* ShowAsDrawn(const std::vector<Shown>& shown, engine::GameObject* canvas) {
        engine::GameObject* scope = shown.front().label->gameObject();
        while (scope->parent() != nullptr && scope->GetComponent<toolkit::UIPopup>() == nullptr &&
               scope->parent() != canvas)
            scope = scope->parent();
        if (auto* popup = scope->GetComponent<toolkit::UIPopup>())
            popup->Show();
        world.Settle(1);
        return scope;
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
        s.label->SetTextLiteral(WithLongNames(s.label->plainText(), kLongName));
    }
    engine::GameObject* scope = ShowAsDrawn(shown, canvas);
    for (const testsupport::LayoutViolation& v : testsupport::CheckLayout(scope))
        if (v.kind == "text-overflow" || v.kind == "text-overlap")
            ADD_FAILURE() << v.path << " | " << v.kind << "    # " << v.detail;
}

// A message made long by a long name wraps where its words do: a line break
// set inside a sentence would leave a short line of one word under the wrapped
// name. Between sentences a break stays.
TEST_P(OtherPlayersTextTest, LongNamesLeaveNoShortLinesInTheirMessages) {
    engine::GameObject* canvas = world.world().Find("UICanvas");
    ASSERT_NE(canvas, nullptr);
    const std::vector<Shown> shown = GetParam().show(canvas);
    ASSERT_FALSE(shown.empty()) << "the app builds no " << GetParam().name;
    ShowAsDrawn(shown, canvas);
    std::vector<std::string> written;
    for (const Shown& s : shown)
        written.push_back(s.label->plainText());
    // A topic of everyday length as well as a long one: a break that a long
    // topic hides shows with a short one.
    for (const char* topic : {"World Capitals", kLongTopic}) {
        for (const char* longName : {kLongName, kLongHandle}) {
            for (std::size_t i = 0; i < shown.size(); ++i) {
                toolkit::Text& label = *shown[i].label;
                const std::string text = WithLongNames(written[i], longName, topic);
                label.SetTextLiteral(BrokenOnlyAfterSentences(text));
                const std::size_t wordsNeed = testsupport::DrawnLineBoxes(label).size();
                label.SetTextLiteral(text);
                EXPECT_EQ(testsupport::DrawnLineBoxes(label).size(), wordsNeed)
                    << label.gameObject()->name() << ": \"" << text << "\"";
            }
        }
    }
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
