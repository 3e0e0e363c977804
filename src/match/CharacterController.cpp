/*
 * Plays a fighter's animations and sounds through a fight. Init gives the fighter its asset and
 * skin; the attack, hurt and defeat methods then build a clip name and pass it to PlayAnimation,
 * which works on track 0. What the clips trigger comes back through OnAnimationEvent as sounds,
 * vibration and OnAttackImpact. Life, result and the last-turn flag carry over between calls, so
 * they must be set before a clip is chosen. ResetCharacter readies the same fighter for another
 * fight, while Dispose also takes its asset and skin away.
 */
#include "match/CharacterController.h"

#include <algorithm>

#include "core/AppManager.h"
#include "core/Constants.h"
#include "core/Helper.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "toolkit/SoundManager.h"
#include "toolkit/Tweens.h"

namespace {

using Result = BaseGameData::UserGameResult;

// Built-in sounds named after animation events.
constexpr const char* kEventSoundDatabase = "sfx";
constexpr std::int64_t kDefeatVibrationMs = 600;
// The attacker steps back from the front once most of its attack has played.
constexpr float kBackFromFront = 0.8f;
// In local z, smaller stands further forward: a special at -10 covers an attacker at -5, who
// covers a fighter at rest at 0.
constexpr float kFrontZ = -5;
constexpr float kSpecialZ = -10;
constexpr float kBehindZ = 10;

std::string YesNo(bool value) {
    return value ? "True" : "False";
}

std::string ResultName(Result result) {
    switch (result) {
        case Result::win:
            return "win";
        case Result::loss:
            return "loss";
        case Result::tie:
            return "tie";
        case Result::undefined:
            break;
    }
    return "undefined";
}

std::string Now() {
    return std::to_string(engine::Time::time());
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

void CharacterController::Awake() {
    _skeletonAnimationComponent =
        gameObject()->GetComponentInChildren<toolkit::SkeletonGraphic>(true);
}

void CharacterController::Start() {
    toolkit::AnimationState* state = AnimationState();
    if (state == nullptr)
        return;
    state->Event += engine::Delegate<toolkit::TrackEntry*, const std::string&>::Bind(
        this, &CharacterController::OnAnimationEvent);
    state->Start +=
        engine::Delegate<toolkit::TrackEntry*>::Bind(this, &CharacterController::OnAnimationStart);
    // Set only once both handlers are in place, so OnDestroy removes nothing for a fighter that
    // was destroyed before Start or had no animation state.
    subscribed_ = true;
}

void CharacterController::OnDestroy() {
    toolkit::AnimationState* state = AnimationState();
    if (state == nullptr || !subscribed_)
        return;
    state->Event -= engine::Delegate<toolkit::TrackEntry*, const std::string&>::Bind(
        this, &CharacterController::OnAnimationEvent);
    state->Start -=
        engine::Delegate<toolkit::TrackEntry*>::Bind(this, &CharacterController::OnAnimationStart);
}

// Only warns when there is no asset, and still returns null, so callers have to check.
CharacterAsset CharacterController::CharacterAssetData() const {
    if (!_characterAssetData)
        engine::Debug::LogWarning("Initialize CharacterController first!");
    return _characterAssetData;
}

toolkit::AnimationState* CharacterController::AnimationState() const {
    return _skeletonAnimationComponent ? _skeletonAnimationComponent->animationState() : nullptr;
}

toolkit::Skeleton* CharacterController::Skeleton() const {
    return _skeletonAnimationComponent ? _skeletonAnimationComponent->skeleton() : nullptr;
}

std::string CharacterController::LifeName() const {
    switch (_life) {
        case LifeSate::High:
            return "High";
        case LifeSate::Medium:
            return "Medium";
        case LifeSate::Low:
            return "Low";
    }
    return std::to_string(LifeValue());
}

void CharacterController::DebugLog(const std::string& text) const {
    if (_debug)
        engine::Debug::Log("CharacterController :: " + text);
}

void CharacterController::SetLocalZ(float z) {
    const engine::Vector3 at = transform().localPosition();
    transform().set_localPosition({at.x, at.y, z});
}

// A null asset is stored but leaves the skin as it is.
void CharacterController::Init(CharacterAsset characterAssetData) {
    _characterAssetData = std::move(characterAssetData);
    if (_characterAssetData)
        SetSkin(_characterAssetData->SkinName);
}

void CharacterController::SetSkin(const std::string& newSkin) {
    toolkit::Skeleton* skeleton = Skeleton();
    if (skeleton == nullptr)
        return;
    skeleton->SetSkin(newSkin);
    // Puts the slots back to their setup pose so that attachments of the previous skin do not
    // linger.
    skeleton->SetSlotsToSetupPose();
}

// Returns the clip's length, or 0 when there is no skeleton or no entry. A negative mixDuration
// keeps the default blend.
float CharacterController::PlayAnimation(const std::string& anim, bool loop, bool force,
                                         float mixDuration) {
    // Cleared at the call, even if the clip only joins the queue and starts later.
    IsFirstImpactReached = false;
    toolkit::AnimationState* state = AnimationState();
    if (state == nullptr)
        return 0;
    const toolkit::TrackEntryPtr current = state->GetCurrent(0);
    DebugLog(engine::CompositeFormat(
        "Playing animation: {0}, loop: {1}, current track loop: {2}, time: {3}, is last turn? {4}",
        {anim, YesNo(loop), YesNo(current && current->loop), Now(), YesNo(_isLastTurn)}));
    // A running loop is replaced at once, but a one-shot is left to finish and the new clip joins
    // the queue. An attack therefore cuts straight into the idle loop, while a hurt called during
    // an attack waits, unless it is forced.
    const toolkit::TrackEntryPtr entry = force || (current && current->loop)
                                             ? state->SetAnimation(0, anim, loop)
                                             : state->AddAnimation(0, anim, loop, 0);
    if (!entry)
        return 0;
    // A one-shot would leave the fighter standing in its last frame, so the fight idle is queued
    // behind it. In the last turn that place is kept free for the final animation.
    if (!loop && !_isLastTurn) {
        DebugLog(engine::CompositeFormat("Adding loop to queue after: {0}. Life: {1}",
                                         {anim, LifeName()}));
        state->AddAnimation(0, engine::CompositeFormat(FIGHT_IDLE, {LifeValue()}), true, 0);
    }
    // The entry is the requested clip, not the idle queued after it, so only that clip's blend
    // changes.
    if (mixDuration >= 0)
        entry->mixDuration = mixDuration;
    return entry->duration();
}

void CharacterController::PlayDefaultIdle() {
    PlayAnimation(engine::CompositeFormat(IDLE, {LifeValue()}), true, false, -1);
}

void CharacterController::PlayFightIdle() {
    PlayAnimation(engine::CompositeFormat(FIGHT_IDLE, {LifeValue()}), true, false, -1);
}

// Brings the fighter to the front, plays an attack and steps back after 80 percent of it. For a
// clip of 1.5 seconds that is at 1.2 seconds, while the full 1.5 is returned.
float CharacterController::Attack(bool isLastTurn, bool force) {
    _isLastTurn = isLastTurn;
    DebugLog(engine::CompositeFormat(
        "Attack. Life: {0}, result: {1}, is last turn: {2} at go: {3}, time: {4}",
        {LifeName(), ResultName(_result), YesNo(isLastTurn), gameObject()->name(), Now()}));
    // Read before the step forward. The delayed call puts back this x and y, but sets z to 0,
    // whatever it was before.
    const engine::Vector3 at = transform().localPosition();
    SetLocalZ(kFrontZ);
    // A positive PredefinedAttackIndex fixes the variant for this one attack and is then set back
    // to -1. Otherwise the variant is random but not the last random one; a predefined attack is
    // not remembered for that.
    int variant = PredefinedAttackIndex;
    if (variant <= 0) {
        variant = Helper::RandomExceptOne(1, 4, _lastAttackIndex);
        _lastAttackIndex = variant;
    }
    const float duration = PlayAnimation(
        engine::CompositeFormat(ATTACK, {static_cast<long long>(variant), LifeValue()}), false,
        force, -1);
    PredefinedAttackIndex = -1;
    // The attack does not loop, so the final animation queues behind it instead of cutting it off.
    if (isLastTurn)
        PlayFinalAnimation();
    // On real time, so that a paused game still puts the fighter back.
    engine::Ref<CharacterController> self(this);
    toolkit::Tweens::DelayedCall(
        kBackFromFront * duration,
        [self, at] {
            if (self)
                self->transform().set_localPosition({at.x, at.y, 0});
        },
        true)
        ->SetTarget(this);
    return duration;
}

// Counts as the last turn by itself, so no fight idle follows the blow. The fighter keeps its new
// z when the clip ends; Dispose is what sets it back to 0.
float CharacterController::SpecialAttack(bool force) {
    DebugLog(engine::CompositeFormat(
        "SpecialAttack. Damage counter: {0}, life: {1} at go: {2}, time: {3}",
        {static_cast<long long>(_damageCounter), LifeName(), gameObject()->name(), Now()}));
    _isLastTurn = true;
    const CharacterAsset asset = CharacterAssetData();
    const std::string slug = asset ? asset->Slug : std::string();
    SetLocalZ(slug == "boy-zombie" ? kBehindZ : kSpecialZ);
    // There is no Low final blow: a fighter in Low life uses the Medium one.
    const long long life =
        _life == LifeSate::Low ? static_cast<int>(LifeSate::Medium) : LifeValue();
    const float duration = PlayAnimation(
        engine::CompositeFormat(SPECIALS, {asset ? asset->SkinName : std::string(), life}), false,
        force, -1);
    // For the slugs in this list the blow itself is the closing clip, and no final animation is
    // queued.
    const auto& exceptions = Constants::CHARACTERS_VICTORY_EXCEPTIONS;
    if (std::find(exceptions.begin(), exceptions.end(), slug) == exceptions.end())
        PlayFinalAnimation();
    return duration;
}

// Takes one hit and moves the life on before the clip is chosen, so the hurt clip and the idle
// after it already show the new state.
float CharacterController::Hurt(bool isLastTurn, bool force) {
    _isLastTurn = isLastTurn;
    DebugLog(engine::CompositeFormat(
        "Hurt. Damage counter: {0}, life: {1}, result: {2} is last turn: {3} at go: {4}, time: {5}",
        {static_cast<long long>(_damageCounter), LifeName(), ResultName(_result), YesNo(isLastTurn),
         gameObject()->name(), Now()}));
    // The losing hit goes straight to the defeat: no hurt clip, and the damage is not counted.
    if (isLastTurn && _result == Result::loss)
        return Defeat();
    ++_damageCounter;
    // The counter already includes this hit: the first hit leaves High, the second and third give
    // Medium, the fourth and later ones Low.
    _life = _damageCounter < 2   ? LifeSate::High
            : _damageCounter < 4 ? LifeSate::Medium
                                 : LifeSate::Low;
    const float duration =
        PlayAnimation(engine::CompositeFormat(HURT, {LifeValue()}), false, force, -1);
    if (isLastTurn)
        PlayFinalAnimation();
    return duration;
}

// Forced, so it cuts off whatever is playing to match the opponent's blow, whose skin names the
// clip. Marking the last turn keeps PlayAnimation from queuing an idle that would stand the loser
// up again.
float CharacterController::SpecialDefeat(const std::string& opponentSkin) {
    _isLastTurn = true;
    return PlayAnimation(engine::CompositeFormat(DEFEATED_FINAL_BLOW, {opponentSkin}), false, true,
                         -1);
}

// With an undefined result nothing is queued, and the fighter stays with the clip it has.
float CharacterController::PlayFinalAnimation() {
    switch (_result) {
        case Result::win:
            return Victory();
        case Result::loss:
            return Defeat();
        case Result::tie:
            return Tie();
        case Result::undefined:
            break;
    }
    return 0;
}

float CharacterController::Victory() {
    return PlayAnimation(engine::CompositeFormat(VICTORY, {LifeValue()}), true, false, -1);
}

// The vibration comes at the call, even when the clip still waits behind another one. The clip is
// a one-shot, so only the last-turn flag keeps the fight idle from following it.
float CharacterController::Defeat() {
    AppManager::Vibrate(VibrationType::Custom, kDefeatVibrationMs);
    return PlayAnimation(DEFEATED, false, false, -1);
}

// Within the fight a tie is just the normal idle for the current life; the TIE clip belongs to
// PlayTieResult.
float CharacterController::Tie() {
    return PlayAnimation(engine::CompositeFormat(IDLE, {LifeValue()}), true, false, -1);
}

// The clip number is fixed at 1 and does not follow the life, unlike in Victory.
void CharacterController::PlayWinResult() {
    PlayAnimation(engine::CompositeFormat(WIN, {1LL}), true, false, -1);
}

void CharacterController::PlayLoseResult() {
    PlayAnimation(LOSE, true, false, -1);
}

void CharacterController::PlayTieResult() {
    PlayAnimation(TIE, true, false, -1);
}

// Keeps the asset, the skin and the muting, which Dispose clears.
void CharacterController::ResetCharacter() {
    _damageCounter = 0;
    _isLastTurn = false;
    _life = LifeSate::High;
    ResetAnimations();
}

void CharacterController::ResetAnimations() {
    toolkit::AnimationState* state = AnimationState();
    if (state == nullptr)
        return;
    // With the default blend at 0 the old clip is cut instead of fading out. The old value has to
    // be restored, as later clips blend with it.
    const float mix = state->defaultMix();
    state->set_defaultMix(0);
    state->SetEmptyAnimation(0, 0);
    state->set_defaultMix(mix);
}

void CharacterController::Dispose() {
    SetLocalZ(0);
    _muted = false;
    _damageCounter = 0;
    _isLastTurn = false;
    _characterAssetData.reset();
    _life = LifeSate::High;
    SetSkin("default");
    ResetAnimations();
}

void CharacterController::OnAnimationStart(toolkit::TrackEntry* entry) {
    DebugLog(engine::CompositeFormat("<color=cyan>Event</color> Start: {0}, time: {1}",
                                     {entry->name(), Now()}));
}

void CharacterController::PlaySound(const toolkit::SoundCue& cue) const {
    if (!_muted)
        cue.Play(_audioMixerGroup);
}

// An event can sound twice: once from the shared database, under its own name, and once from the
// character's asset, for the names tested below.
void CharacterController::OnAnimationEvent(toolkit::TrackEntry* entry, const std::string& name) {
    DebugLog("Event received: " + name + " in entry: " + entry->name());
    if (!Contains(name, "Voices") && !_muted) {
        const toolkit::SoundDatabase* sfx =
            toolkit::SoundManager::FindDatabase(kEventSoundDatabase);
        // Looked up first because many events need have no sound of their own name; those are
        // passed over quietly.
        if (sfx != nullptr && sfx->Find(name) != nullptr)
            toolkit::SoundManager::Play(kEventSoundDatabase, name, _audioMixerGroup);
    }
    // May be null, for instance after Dispose, so each cue checks it. Impacts are reported and
    // damage vibrates without an asset too.
    const CharacterAsset& asset = _characterAssetData;
    if (name == "fall") {
        if (asset)
            PlaySound(asset->FallAudioClip);
    } else if (name == "throw_start") {
        if (asset)
            PlaySound(asset->GetRandomThrowClip());
    } else if (Contains(name, "impact")) {
        // Any name containing "impact" counts, muted or not, though only two exact names have a
        // sound. The flag is set before the listeners run, so they can already read it.
        IsFirstImpactReached = true;
        OnAttackImpact.Invoke(this);
        if (asset && name == "punch_impact")
            PlaySound(asset->GetRandomPunchClip());
        else if (asset && name == "throw_impact")
            PlaySound(asset->GetRandomThrowImpactClip());
    } else if (name == "damage_taken" && !_muted) {
        AppManager::Vibrate(VibrationType::Pop, 0);
        if (asset)
            PlaySound(asset->HurtAudioClip);
    }
}
