#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class ChallengeCompleteScreen;
class ChallengeResultScreen;

// The two screens that close a turn, under the screens' parent, each button
// bound to its handler; character views use the shared character skeleton
// from the assets folder.
ChallengeCompleteScreen* BuildChallengeCompleteScreen(engine::GameObject* screensParent,
                                                      const char* assetsFolder);
ChallengeResultScreen* BuildChallengeResultScreen(engine::GameObject* screensParent,
                                                  const char* assetsFolder);
