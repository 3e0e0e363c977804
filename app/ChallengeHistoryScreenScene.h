#pragma once

#include <string>

namespace engine {
class GameObject;
}  // namespace engine

class ChallengeHistoryScreen;

// The classic replay's layout under the screens' parent: the two user items
// and fighters with the versus icon on top, the scrolling list of rows with
// its header and footer, and the Skip, Continue and close buttons, each bound
// to its handler. The fighters use the shared skeleton of assetsFolder.
ChallengeHistoryScreen* BuildChallengeHistoryScreen(engine::GameObject* screensParent,
                                                    const std::string& assetsFolder);
