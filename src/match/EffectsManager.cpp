/*
 * Plays the curtain between screens, the VS animation and the fight intros and outros, and raises
 * an event when an animation ends. An effect switches the effects camera on, shows its graphic and
 * starts the animation; the Complete handler hooked up in Start then resets and hides the graphic
 * and calls PutPictureAway. The camera goes off when no graphic is shown and no win particles
 * play, so effects can overlap. TransitionScreenInTransition guards the curtain against a second
 * start.
 */
#include "match/EffectsManager.h"

#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "toolkit/EventSystem.h"

bool EffectsManager::TransitionScreenInTransition = false;
engine::Event<> EffectsManager::OnVSAnimationComplete;
engine::Event<EffectsManager::IntroType> EffectsManager::OnIntroAnimationComplete;
engine::Event<> EffectsManager::OnScreenTransitionAnimationComplete;
engine::TexturePtr EffectsManager::EffectsTexture;

namespace {

engine::StaticReset reset{[] {
    EffectsManager::TransitionScreenInTransition = false;
    EffectsManager::OnVSAnimationComplete.Clear();
    EffectsManager::OnIntroAnimationComplete.Clear();
    EffectsManager::OnScreenTransitionAnimationComplete.Clear();
    EffectsManager::EffectsTexture.reset();
}};

// Seconds, waited one after the other: the logo sounds 1.1 s after the curtain starts and the
// second whoosh at about 2.1 s.
constexpr double kLogoDelay = 1.1;
constexpr double kWhooshOutDelay = 1.0;

const char* kTransitionAnimation = "UI_courtain";
const char* kVSAnimation = "VS";

std::string IntroTypeName(EffectsManager::IntroType type) {
    switch (type) {
        case EffectsManager::IntroType::Fight:
            return "Fight";
        case EffectsManager::IntroType::Win:
            return "Win";
        case EffectsManager::IntroType::Loss:
            return "Loss";
        case EffectsManager::IntroType::Tie:
            return "Tie";
    }
    return std::to_string(static_cast<int>(type));
}

void SetActive(toolkit::SkeletonGraphic* graphic, bool active) {
    if (graphic != nullptr)
        graphic->gameObject()->SetActive(active);
}

}  // namespace

engine::Camera* EffectsManager::EffectsCamera() {
    EffectsManager* manager = Instance();
    return manager != nullptr ? manager->_camera.get() : nullptr;
}

void EffectsManager::Awake() {
    if (_camera && _camera->targetTexture())
        EffectsTexture = _camera->targetTexture()->colorTexture();
    // A screen-sized picture is held only while an effect plays.
    PutPictureAway();
}

void EffectsManager::BringPictureBack() {
    if (_camera)
        _camera->set_enabled(true);
}

// Does nothing while something is still showing, so an ending effect may call it without knowing
// about the others. A caller has to hide its own graphic first, or that graphic keeps the camera
// on.
void EffectsManager::PutPictureAway() {
    const auto shown = [](const engine::Ref<toolkit::SkeletonGraphic>& graphic) {
        return graphic && graphic->gameObject()->activeSelf();
    };
    if (shown(_courtainAnimationGraphic) || shown(_vsAnimationGraphic) ||
        shown(_introAnimationGraphic))
        return;
    // Stopped particles die under the curtain: the picture goes with it.
    if (_winParticles && _winParticles->isPlaying())
        return;
    if (!_camera)
        return;
    _camera->set_enabled(false);
    if (_camera->targetTexture())
        _camera->targetTexture()->Release();
}

void EffectsManager::Start() {
    using Handler = engine::Delegate<toolkit::TrackEntry*>;
    struct Hook {
        toolkit::SkeletonGraphic* graphic;
        Handler handler;
    };
    const Hook hooks[] = {
        {_courtainAnimationGraphic.get(),
         Handler::Bind(this, &EffectsManager::OnTransitionAnimationComplete)},
        {_vsAnimationGraphic.get(), Handler::Bind(this, &EffectsManager::OnVSAnimationCompleted)},
        {_introAnimationGraphic.get(),
         Handler::Bind(this, &EffectsManager::OnIntroAnimationCompleted)},
    };
    for (const Hook& hook : hooks) {
        if (hook.graphic == nullptr)
            continue;
        if (toolkit::AnimationState* state = hook.graphic->animationState())
            state->Complete += hook.handler;
        // Hidden even when it has no animation state, since a graphic left active would keep the
        // camera on.
        SetActive(hook.graphic, false);
    }
    // Repeated from Awake, where graphics left active in the scene could still have kept the
    // camera on.
    PutPictureAway();
}

void EffectsManager::DebugLog(const std::string& text) const {
    if (_debug)
        engine::Debug::Log("Effects Manager :: " + text);
}

// Unlike SetActive, expects a graphic that isn't null; callers check first.
void EffectsManager::Play(toolkit::SkeletonGraphic* graphic, const std::string& animation) {
    if (toolkit::AnimationState* state = graphic->animationState())
        state->SetAnimation(0, animation, false);
}

void EffectsManager::ResetAnimations(toolkit::SkeletonGraphic* graphic) {
    toolkit::AnimationState* state = graphic != nullptr ? graphic->animationState() : nullptr;
    if (state == nullptr)
        return;
    // The default mix is zero while the track is emptied, so the old pose isn't blended out over
    // time, and is put back afterwards for later animations.
    const float mix = state->defaultMix();
    state->set_defaultMix(0);
    state->SetEmptyAnimation(0, 0);
    state->set_defaultMix(mix);
}

void EffectsManager::ShowTransitionScreen() {
    DebugLog(
        engine::CompositeFormat("ShowTransitionScreen. TransitionScreenInTransition: {0}",
                                {std::string(TransitionScreenInTransition ? "True" : "False")}));
    // A call during a running curtain is dropped, so its sounds and animation don't restart.
    if (TransitionScreenInTransition)
        return;
    toolkit::EventSystem::SetInteractionEnabled(false);
    StartRoutine(TransitionRoutine());
}

// Covers the start and the timed sounds; the end is decided by the animation's Complete event,
// whose handler lowers the flag and gives input back.
engine::Routine EffectsManager::TransitionRoutine() {
    TransitionScreenInTransition = true;
    BringPictureBack();
    if (_winParticles)
        _winParticles->Stop();
    if (toolkit::SkeletonGraphic* curtain = _courtainAnimationGraphic.get()) {
        SetActive(curtain, true);
        Play(curtain, kTransitionAnimation);
    }
    _whooshInAudio.Play();
    co_await engine::WaitForSeconds(kLogoDelay);
    _logoAudio.Play();
    co_await engine::WaitForSeconds(kWhooshOutDelay);
    _whooshOutAudio.Play();
}

void EffectsManager::OnTransitionAnimationComplete(toolkit::TrackEntry* /*entry*/) {
    DebugLog("TransitionAnimationCompleted");
    toolkit::EventSystem::SetInteractionEnabled(true, true);
    TransitionScreenInTransition = false;
    // Listeners run with input and the flag already restored, while the curtain graphic is still
    // active.
    OnScreenTransitionAnimationComplete.Invoke();
    ResetAnimations(_courtainAnimationGraphic.get());
    SetActive(_courtainAnimationGraphic.get(), false);
    PutPictureAway();
}

void EffectsManager::ShowVS() {
    DebugLog("ShowVS");
    toolkit::SkeletonGraphic* vs = _vsAnimationGraphic.get();
    if (vs == nullptr)
        return;
    BringPictureBack();
    SetActive(vs, true);
    Play(vs, kVSAnimation);
}

void EffectsManager::OnVSAnimationCompleted(toolkit::TrackEntry* /*entry*/) {
    DebugLog("VSAnimationCompleted");
    ResetAnimations(_vsAnimationGraphic.get());
    SetActive(_vsAnimationGraphic.get(), false);
    PutPictureAway();
    // Raised last, so a listener that starts the next effect turns the camera on after
    // PutPictureAway has run, not before.
    OnVSAnimationComplete.Invoke();
}

void EffectsManager::PlayIntro(IntroType type) {
    DebugLog(engine::CompositeFormat("PlayIntro. Type: {0}", {IntroTypeName(type)}));
    // Kept for the end event, since the Complete handler isn't told the intro type.
    _currentIntro = type;
    toolkit::SkeletonGraphic* intro = _introAnimationGraphic.get();
    BringPictureBack();
    SetActive(intro, true);
    // Without the graphic the sounds still play; no animation, no end event.
    auto play = [intro, this](const char* animation) {
        if (intro != nullptr)
            Play(intro, animation);
    };
    switch (type) {
        case IntroType::Fight:
            play("Fight_Intro");
            _fightAnnouncementAudio.Play();
            break;
        case IntroType::Win:
            _whooshInAudio.Play();
            play("You_Win_Outro");
            // The particles can outlast the outro animation; PutPictureAway then leaves the camera
            // on until a later call finds them stopped.
            if (_winParticles)
                _winParticles->Play();
            break;
        case IntroType::Loss:
            _whooshInAudio.Play();
            play("You_Lost_Outro");
            break;
        case IntroType::Tie:
            _whooshInAudio.Play();
            play("Tie_Outro");
            break;
    }
}

void EffectsManager::OnIntroAnimationCompleted(toolkit::TrackEntry* /*entry*/) {
    DebugLog("IntroAnimationCompleted");
    ResetAnimations(_introAnimationGraphic.get());
    SetActive(_introAnimationGraphic.get(), false);
    PutPictureAway();
    OnIntroAnimationComplete.Invoke(_currentIntro);
}

// Cuts an intro short and raises no end event itself, so code waiting for OnIntroAnimationComplete
// isn't told by this call.
void EffectsManager::HideIntro() {
    DebugLog("HideIntro");
    if (_winParticles && _winParticles->isPlaying()) {
        // Cleared as well as stopped, so no particles linger on the picture and PutPictureAway
        // below isn't held back by them.
        _winParticles->Stop(true, toolkit::ParticleSystem::StopBehavior::StopEmittingAndClear);
    }
    SetActive(_introAnimationGraphic.get(), false);
    PutPictureAway();
}
