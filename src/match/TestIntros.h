#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/SkeletonGraphic.h"

// A developer scene for trying the intros and the VS animation on their own.
class TestIntros : public engine::Component {
public:
    void PlayFight();
    void PlayTie();
    void ShowVS();
    // Empties the intro's track.
    void ResetA();

    // Scene values.
    engine::Ref<toolkit::SkeletonGraphic> _intro;
    engine::Ref<toolkit::SkeletonGraphic> _vs;

protected:
    void Start() override;

private:
    void PlayIntro(const char* animation);
    void OnIntroComplete(toolkit::TrackEntry* entry);
};
