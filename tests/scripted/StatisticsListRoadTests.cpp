// An opponent's statistics scrolled to their end, as a player reaches them
// from the games list.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "device/HttpRequest.h"
#include "engine/GameObject.h"
#include "game/GamesScreen.h"
#include "scripted/ScriptedAppFixture.h"
#include "social/UserStatsScreen.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/UIButton.h"

namespace {

using device::HttpMethod;

class StatisticsListRoad : public ScriptedAppFixture {};

// The list of topic cards ends clear of the screen's bottom edge: a card cut
// by it reads as more to scroll to, not as a screen cut short. Scrolled to
// its end, the last card's buttons are whole within it.
TEST_F(StatisticsListRoad, TheTopicListEndsClearOfTheBottomEdge) {
    SignUpByEmail("stats.list@example.com", "secret-123");
    player.Whenever("FirstGamePopup", "Later");
    const nlohmann::json rival = Call("", HttpMethod::Post, "/users/email",
                                      {{"email", "rival.stats@example.com"}, {"password", "secret-321"}});
    DecidedGame(UserManager::PlayerData()->access_token, rival["access_token"], rival["user"]["id"],
                kGeneralKnowledge);
    PutOffGameMessages();

    player.TapIn("NavigationBar", "Games");
    player.WaitForScreen<GamesScreen>();
    player.TapIn("HistoryBlock", "@" + rival["user"]["username"].get<std::string>());
    auto* stats = player.WaitForScreen<UserStatsScreen>();
    player.WaitForCaption("Details");
    // Strokes of the thumb until the list rests at its end.
    toolkit::ScrollRect* list = stats->gameObject()->GetComponentInChildren<toolkit::ScrollRect>();
    ASSERT_NE(list, nullptr);
    for (int stroke = 0; stroke < 4 && list->verticalNormalizedPosition() > 0.001f; ++stroke) {
        player.Swipe(0, 300);
        player.WaitUntil("the list to come to rest", [list] {
            return !list->isDragging() && list->velocity().y == 0;
        });
    }
    ASSERT_LE(list->verticalNormalizedPosition(), 0.001f);

    const engine::Rect screen = toolkit::RectTransform::Of(stats->gameObject())->worldRect();
    const engine::Rect view = toolkit::RectTransform::Of(list->gameObject())->worldRect();
    EXPECT_GE(view.y - screen.y, 16.0f) << "the list runs down to the screen's edge";
    float lowestButton = screen.yMax();
    for (toolkit::UIButton* button :
         stats->gameObject()->GetComponentsInChildren<toolkit::UIButton>(false)) {
        if (button->gameObject()->parent()->name() != "TopicStatsCard")
            continue;
        lowestButton =
            std::min(lowestButton, toolkit::RectTransform::Of(button->gameObject())->worldRect().y);
    }
    ASSERT_LT(lowestButton, screen.yMax()) << "no card's buttons on screen";
    EXPECT_GE(lowestButton, view.y) << "the last card's buttons are cut";
}

}  // namespace
