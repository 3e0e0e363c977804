#pragma once

#include <memory>
#include <vector>

#include "api/InternalResponse.h"
#include "data/BaseUserData.h"
#include "data/CharacterData.h"
#include "data/TopicData.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/BasePopup.h"

namespace toolkit {
class Text;
}  // namespace toolkit

class CharacterButton;
class TopicUIItem;

// A new player's first game in one popup: four characters to pick from, the
// fixed first-game topic and its number of questions, and Play, which makes
// the picked character the player's own (unlocking it first when needed) and
// starts the introduction game against the first bot. Every failed step
// either offers to try it again or closes the popup with a warning.
class FirstGamePopup : public BasePopup {
public:
    static constexpr const char* TEMPLATE_NAME = "FirstGamePopup";
    static constexpr const char* QUESTIONS_TEXT = "7 QUESTIONS";
    static constexpr const char* STARTING_TEXT = "Starting the game...";
    static constexpr const char* NOT_UNLOCKED_CODE = "not_unlocked";
    static constexpr float GLOW_STEP_SECONDS = 0.5f;
    static constexpr float GLOW_PAUSE_SECONDS = 2.0f;

    void SetData(const std::vector<std::shared_ptr<CharacterData>>& characters,
                 std::shared_ptr<BaseUserData> opponent, std::shared_ptr<TopicData> topic);
    void CharacterSelected(CharacterButton* button);
    // The play button.
    void Play();
    // The steps of starting, each also the retry of a connection popup.
    void SetCharacter();
    void UnlockCharacter();
    void StartGame();
    void GameStartResponse(InternalResponse response);
    void Dispose() override;

    const std::shared_ptr<CharacterData>& selectedCharacter() const {
        return _selectedCharacterData;
    }

    // Scene values.
    std::vector<engine::Ref<CharacterButton>> _characterButtons;
    engine::Ref<toolkit::Text> _topicLabel;
    engine::Ref<toolkit::Text> _questionLabel;
    engine::Ref<TopicUIItem> _topicUIItem;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine GlowCharacters();
    void SelectAnswered(InternalResponse response);
    void UnlockAnswered(InternalResponse response);
    // Hides the busy overlay and the popup; the player is back home.
    void GiveUp(const char* warning);
    void OfferRetry(void (FirstGamePopup::*step)());
    void HidePopup();

    std::shared_ptr<CharacterData> _selectedCharacterData;
    std::shared_ptr<BaseUserData> _opponentData;
    std::shared_ptr<TopicData> _topicData;
    engine::RoutineHandle _glow;
};
