#pragma once

#include <string>

#include "core/Singleton.h"
#include "engine/Camera.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/SkeletonGraphic.h"
#include "toolkit/SoundCue.h"

// The full-screen effects that frame a match: the curtain before the question
// screen, the VS opening of a fight, the "Fight" announcement and the win,
// loss and tie outros. Each is a skeletal animation drawn by the effects
// camera into EffectsTexture; the end of each is announced by a static event.
// The end of an effect follows its animation's own length (asset data); the
// curtain's sounds follow their own timer.
class EffectsManager : public Singleton<EffectsManager> {
public:
    // Win, Loss and Tie have the numbers of the game results.
    enum class IntroType { Fight = 0, Win = 1, Loss = 2, Tie = 3 };

    // True from the start of the curtain until its animation ends.
    static bool TransitionScreenInTransition;
    static engine::Event<> OnVSAnimationComplete;
    // The intro or outro that ended.
    static engine::Event<IntroType> OnIntroAnimationComplete;
    static engine::Event<> OnScreenTransitionAnimationComplete;
    // The effects camera's picture, shown full-screen while the curtain plays;
    // 0 x 0 while no effect plays.
    static engine::TexturePtr EffectsTexture;
    static engine::Camera* EffectsCamera();

    // Starts the curtain unless it is running.
    void ShowTransitionScreen();
    void ShowVS();
    void PlayIntro(IntroType type);
    // Ends an intro at once, without its completion event.
    void HideIntro();
    // Empties the graphic's track at once, without a blend.
    static void ResetAnimations(toolkit::SkeletonGraphic* graphic);

    // Scene values.
    bool _debug = false;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<toolkit::ParticleSystem> _winParticles;
    engine::Ref<toolkit::SkeletonGraphic> _introAnimationGraphic;
    engine::Ref<toolkit::SkeletonGraphic> _courtainAnimationGraphic;
    engine::Ref<toolkit::SkeletonGraphic> _vsAnimationGraphic;
    toolkit::SoundCue _fightAnnouncementAudio;
    toolkit::SoundCue _whooshInAudio;
    toolkit::SoundCue _whooshOutAudio;
    toolkit::SoundCue _logoAudio;

    IntroType _currentIntro = IntroType::Fight;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine TransitionRoutine();
    void DebugLog(const std::string& text) const;
    // The effects camera draws (and its picture holds pixels) only while an
    // effect plays; the picture stays the same texture for whoever shows it.
    void BringPictureBack();
    void PutPictureAway();
    void Play(toolkit::SkeletonGraphic* graphic, const std::string& animation);
    void OnTransitionAnimationComplete(toolkit::TrackEntry* entry);
    void OnVSAnimationCompleted(toolkit::TrackEntry* entry);
    void OnIntroAnimationCompleted(toolkit::TrackEntry* entry);
};
