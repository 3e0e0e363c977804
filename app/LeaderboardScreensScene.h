#pragma once

namespace engine {
class GameObject;
}

class LeaderboardScreen;
class TopicStatsScreen;

// The general leaderboard under the screens' parent: three tabs over the
// player's fixed row and the ranked rows.
LeaderboardScreen* BuildLeaderboardScreen(engine::GameObject* screensParent);
// The leaderboard of one topic: the topic, three tabs, the podium of the
// first three and the runners-up below, in one scrolling page.
TopicStatsScreen* BuildTopicStatsScreen(engine::GameObject* screensParent);
