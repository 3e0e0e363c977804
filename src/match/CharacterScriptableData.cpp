/*
 * Backs the three public clip getters with one draw; the empty check keeps the index valid.
 */
#include "match/CharacterScriptableData.h"

#include "engine/Random.h"

toolkit::SoundCue CharacterScriptableData::RandomOf(const std::vector<toolkit::SoundCue>& clips) {
    if (clips.empty())
        return {};
    return clips[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(clips.size())))];
}
