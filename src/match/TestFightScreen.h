#pragma once

#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RenderTexture.h"
#include "engine/Routine.h"
#include "match/CharacterController.h"
#include "toolkit/DropDownList.h"
#include "toolkit/RawImage.h"
#include "toolkit/Text.h"

// A developer scene for trying the fight animations without a server or a
// game: two views exchange blows as in the fight replay, at a shorter pace,
// driven by the scene's buttons and skin lists.
class TestFightScreen : public engine::Component {
public:
    static constexpr int TotalTurns = 5;

    void PlayerCorrect();
    void OpponentCorrect();
    void BothCorrect();
    void PlayerAttackNo1() { SingleAttack(true, 1); }
    void PlayerAttackNo2() { SingleAttack(true, 2); }
    void PlayerAttackNo3() { SingleAttack(true, 3); }
    void OpponentAttackNo1() { SingleAttack(false, 1); }
    void OpponentAttackNo2() { SingleAttack(false, 2); }
    void OpponentAttackNo3() { SingleAttack(false, 3); }
    void PlayerSpecialAttack();
    void OpponentSpecialAttack();
    void PlayDefaultIdle();
    void PlayFightIdle();
    void PlayVictoryFinal();
    void PlayDefeatFinal();
    void PlayTieFinal();
    void PlayRandomLastTurn();
    void SetRandomResults();
    void ResetAll();
    void SetTimeScale(float f);
    // Marks the running exchange as over.
    void FinishAnimation() { _isAnimating = false; }

    bool IsAnimating() const { return _isAnimating; }
    int Turn() const { return _turnCounter; }

    // Scene values.
    engine::Ref<CharacterController> _player;
    engine::Ref<CharacterController> _opponent;
    engine::Ref<engine::Camera> _characterCamera;
    engine::Ref<toolkit::RawImage> _rawImage;
    engine::Ref<toolkit::DropDownList> _leftDropDownList;
    engine::Ref<toolkit::DropDownList> _rightDropDownList;
    engine::Ref<toolkit::Text> _turnCounterLabel;
    engine::Ref<toolkit::Text> _leftDamageCounter;
    engine::Ref<toolkit::Text> _rightDamageCounter;
    engine::Ref<toolkit::Text> _timeScaleLabel;
    float _durationMultiplier = 0.4f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    enum class Kind { Attack, FinalBlow };

    template <typename Action>
    void ForBoth(Action&& action);
    bool NextTurn();
    void SingleAttack(bool playerAttacks, int variant);
    void ShowDamage();
    void SetResultsFromDamage(CharacterController& attacker, CharacterController& defender);
    engine::Routine Exchange(engine::Ref<CharacterController> attacker,
                             engine::Ref<CharacterController> defender, Kind kind,
                             bool resultsFromDamage);
    engine::Routine DoubleExchange(bool isLastTurn, bool resultsFromDamage);
    engine::Routine Single(bool playerAttacks, Kind kind, bool resultsFromDamage);
    void OnLeftSelected(const toolkit::DropDownList::Item& item);
    void OnRightSelected(const toolkit::DropDownList::Item& item);
    void OnAttackImpact(CharacterController* view);

    engine::RenderTexturePtr _renderTexture;
    int _turnCounter = 0;
    bool _isAnimating = false;
};
