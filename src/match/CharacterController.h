#pragma once

#include <string>

#include "data/BaseGameData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "match/CharacterScriptableData.h"
#include "toolkit/AnimationState.h"
#include "toolkit/Skeleton.h"
#include "toolkit/SkeletonGraphic.h"

// The on-screen view of one character: the shared character skeleton wearing
// the skin of the bound asset. It keeps a life state that picks the variant
// of almost every animation, counts the hits it takes, plays attacks, hurts,
// final blows and final poses in order on track 0, turns animation events
// into sounds and haptics, and tells its owner when an attack lands.
class CharacterController : public engine::Component {
public:
    // The numbers are part of the animation names.
    enum class LifeSate { High = 100, Medium = 50, Low = 10 };

    static constexpr const char* IDLE = "Idles/General_Idle_{0}_Life";
    static constexpr const char* FIGHT_IDLE = "Idles/Idle_{0}_Life";
    static constexpr const char* ATTACK = "Attacks/Attack_{0}_{1}_Life";
    static constexpr const char* HURT = "Hurts/Hurt_{0}_Life";
    static constexpr const char* VICTORY = "Victories/Victory_{0}_Life";
    static constexpr const char* DEFEATED = "Defeats/Defeated";
    static constexpr const char* SPECIALS = "Specials/{0}/Final_Blow/Final_Blow_{1}";
    static constexpr const char* DEFEATED_FINAL_BLOW = "Specials/{0}/Final_Blow/Defeated_Blow";
    static constexpr const char* WIN = "Results/Win/Win_{0}";
    static constexpr const char* TIE = "Results/Tie/Tie_1";
    static constexpr const char* LOSE = "Results/Lose/Lose_2";
    static constexpr int MaxHp = 7;

    // An attack variant (1 to 3) for the next attack instead of a random one.
    int PredefinedAttackIndex = -1;
    // Scene values.
    bool _debug = false;
    LifeSate _life = LifeSate::High;
    // This fighter's result in the game, set before the exchanges start.
    BaseGameData::UserGameResult _result = BaseGameData::UserGameResult::undefined;
    // Set by an animation event whose name contains "impact"; cleared by
    // every PlayAnimation and by the owner that has read it.
    bool IsFirstImpactReached = false;
    engine::Event<CharacterController*> OnAttackImpact;
    bool _muted = false;
    // Scene value: the mixer group every sound of the view plays through, so
    // the sound switch governs them.
    std::string _audioMixerGroup;

    // Null, with a warning, while unbound.
    CharacterAsset CharacterAssetData() const;
    toolkit::AnimationState* AnimationState() const;
    int DamageCounter() const { return _damageCounter; }
    toolkit::Skeleton* Skeleton() const;

    void Init(CharacterAsset characterAssetData);
    void SetSkin(const std::string& newSkin);
    // Plays on track 0 and answers the animation's length in seconds; a
    // negative mix keeps the default mix.
    float PlayAnimation(const std::string& anim, bool loop, bool force, float mixDuration);
    void PlayDefaultIdle();
    void PlayFightIdle();
    float Attack(bool isLastTurn, bool force);
    float SpecialAttack(bool force);
    float Hurt(bool isLastTurn, bool force);
    float SpecialDefeat(const std::string& opponentSkin);
    float PlayFinalAnimation();
    float Victory();
    float Defeat();
    float Tie();
    void PlayWinResult();
    void PlayLoseResult();
    void PlayTieResult();
    void Mute(bool muted) { _muted = muted; }
    bool HasHp() const { return _damageCounter < MaxHp; }
    void ResetCharacter();
    void ResetAnimations();
    // Ready for reuse: unbound, unhurt, default skin, empty track.
    virtual void Dispose();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int LifeValue() const { return static_cast<int>(_life); }
    std::string LifeName() const;
    void DebugLog(const std::string& text) const;
    void SetLocalZ(float z);
    void OnAnimationEvent(toolkit::TrackEntry* entry, const std::string& name);
    void OnAnimationStart(toolkit::TrackEntry* entry);
    void PlaySound(const toolkit::SoundCue& cue) const;

    int _lastAttackIndex = -1;
    engine::Ref<toolkit::SkeletonGraphic> _skeletonAnimationComponent;
    CharacterAsset _characterAssetData;
    int _damageCounter = 0;
    bool _isLastTurn = false;
    bool subscribed_ = false;
};
