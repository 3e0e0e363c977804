#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIScreen.h"

namespace engine {
class GameObject;
}  // namespace engine
namespace toolkit {
class Text;
}  // namespace toolkit

class CharacterController;
class MessageData;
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
    // The line under the title: what the opponent is up to, while they have
    // yet to play and once word came that they have played (the fight then
    // waits at home).
    engine::Ref<toolkit::Text> _infoLabel;
    std::string _waitingText;
    std::string _opponentPlayedText;

    // Bound to the continue button.
    void Continue();
    void Dispose();

protected:
    void ShowStarted() override;
    void HideStarted() override;
    void HideCompleted() override;
    void OnDestroy() override;

private:
    engine::Routine GoHomeRoutine();
    void FollowMessages(bool follow);
    void MessageReceived(std::shared_ptr<MessageData> message);
    bool TellsOfTheOpponentsMove(MessageData& message) const;
    void ShowInfo(const std::string& text);

    // The game the screen closed a turn of.
    std::string _shownGameId;
};
