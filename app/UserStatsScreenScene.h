#pragma once

namespace engine {
class GameObject;
}

class UserStatsScreen;

// The user statistics screen under the screens' parent: the fixed header
// (user, character, numbers, medal, buttons) over a list of topic cards whose
// header holds the league ranks, the best topics and the meanest friends.
// The character view uses the shared character skeleton from the assets.
UserStatsScreen* BuildUserStatsScreen(engine::GameObject* screensParent, const char* assetsFolder);
