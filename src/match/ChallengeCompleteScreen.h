#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIScreen.h"

namespace engine {
class GameObject;
}  // namespace engine

class CharacterController;
class UserUIItem;

// The turn-done screen, shown once the player has answered every question
// of a turn and the opponent still has to play: both players with their
// characters, and the way home.
class ChallengeCompleteScreen : public UIScreen {
public:
    // Scene values.
    engine::Ref<engine::GameObject> _randomOpponentImage;
    engine::Ref<CharacterController> _playerCharacterController;
    engine::Ref<CharacterController> _opponentCharacterController;
    engine::Ref<UserUIItem> _playerUIItem;
    engine::Ref<UserUIItem> _opponentUIItem;
    engine::Ref<UserUIItem> _randomOpponentUIItem;

    // Bound to the continue button.
    void Continue();
    void Dispose();

protected:
    void ShowStarted() override;
    void HideCompleted() override;

private:
    engine::Routine GoHomeRoutine();
};
