#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class FightScreen;

// The fight replay's layout under the screens' parent: the content canvas
// with the background, the fighters' picture from the character stage, both
// players' headers, the turn indicator, the question panel, the correct
// answer, both answer bubbles, the pre-fight cards, the close and share
// buttons and the resume panel; above it the effects camera's picture. The
// buttons are bound to their handlers.
FightScreen* BuildFightScreen(engine::GameObject* screensParent);
