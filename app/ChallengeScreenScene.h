#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class ChallengeScreen;

// The question screen's layout under the screens' parent: topic tile,
// question panel, answers, clock, progress bar, the two power-up buttons,
// the resign button and the screen's own popups (time is up, running low,
// personalized ads), each button bound to its handler.
ChallengeScreen* BuildChallengeScreen(engine::GameObject* screensParent);
