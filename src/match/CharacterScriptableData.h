#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/LazyTexture.h"
#include "toolkit/SoundCue.h"

// The app's own asset set of one character: the skin it wears on the shared
// character skeleton, its background picture, its portrait (face and
// shoulders, for buttons and cells), its fight music and its sounds. The
// pictures are drawn when a screen shows them.
class CharacterScriptableData {
public:
    std::string Slug;      // the server's character slug
    std::string SkinName;  // the skin of the shared skeleton
    engine::LazyTexture BgTexture;
    engine::LazyTexture PortraitTexture;
    toolkit::SoundCue FightBgAudioClip;
    toolkit::SoundCue FallAudioClip;
    toolkit::SoundCue HurtAudioClip;
    std::vector<toolkit::SoundCue> PunchAudioClips;
    std::vector<toolkit::SoundCue> ThrowAudioClips;
    std::vector<toolkit::SoundCue> ThrowImpactAudioClips;

    // One of the sounds, drawn uniformly; none from an empty list.
    toolkit::SoundCue GetRandomThrowClip() const { return RandomOf(ThrowAudioClips); }
    toolkit::SoundCue GetRandomPunchClip() const { return RandomOf(PunchAudioClips); }
    toolkit::SoundCue GetRandomThrowImpactClip() const { return RandomOf(ThrowImpactAudioClips); }

private:
    static toolkit::SoundCue RandomOf(const std::vector<toolkit::SoundCue>& clips);
};

using CharacterAsset = std::shared_ptr<CharacterScriptableData>;
