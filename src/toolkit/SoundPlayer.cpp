/*
 * Plays sound files through SDL_mixer and hands out controllers that run on the frame clock
 * whether or not audio is heard. A looping sound takes the single music stream when the mixer is
 * open; other sounds are decoded whole, cached by file and put on a free channel. Update advances
 * the controllers and drops the stopped ones, so one-shots end only while it keeps being called.
 * The mixer is shared across the process, while the controllers and the records of who holds a
 * channel or the stream belong to one player.
 */
#include "toolkit/SoundPlayer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/Debug.h"
#include "engine/Time.h"

namespace toolkit {

namespace {

constexpr int kChannels = 32;

struct Mixer {
    bool tried = false;
    bool open = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Decoded clips by file, kept for the life of the process and given
    // back when it ends.
    std::map<std::string, std::pair<Mix_Chunk*, double>> clips;
    // The file on the music stream, opened for playing and closed when
    // another file takes the stream or the process ends.
    Mix_Music* stream = nullptr;

    ~Mixer() {
        if (stream != nullptr)
            Mix_FreeMusic(stream);
        for (const auto& [file, clip] : clips)
            if (clip.first != nullptr)
                Mix_FreeChunk(clip.first);
    }
};

// Whether SDL runs on a driver that needs no sound hardware: "dummy" discards the audio and "disk"
// writes it to a file.
bool IsStandIn(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

// The audio subsystem, on SDL's dummy driver when the machine has no output
// device: opening a missing device would only fill the console with the
// audio library's complaints, and on the dummy driver sounds keep their timing.
bool InitAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL answers -1 when it can't list the devices, which counts here as having some; only a
    // plain 0 leads to the dummy driver.
    if (IsStandIn(driver) || SDL_GetNumAudioDevices(0) != 0)
        return true;
    engine::Debug::Log(std::string("Sound: no audio output device on ") +
                       (driver != nullptr ? driver : "any driver") +
                       ", sounds play on the dummy driver");
    // SDL reads the driver hint when the subsystem starts, so it has to be shut down before the
    // hint is set and started again after.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

Mixer& TheMixer() {
    static Mixer mixer;
    if (!mixer.tried) {
        // Set before the attempt, so a failure is remembered and logged once instead of being
        // retried for each sound.
        mixer.tried = true;
        if (InitAudio() && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            Mix_AllocateChannels(kChannels);
            // The device may open with another rate or channel count than requested, and Load
            // works out clip lengths from these values.
            Mix_QuerySpec(&mixer.frequency, &mixer.format, &mixer.channels);
            mixer.open = true;
        } else {
            engine::Debug::LogWarning(std::string("Sound: no audio device, sounds run silently (") +
                                      SDL_GetError() + ")");
        }
    }
    return mixer;
}

// Length of a WAV file read without the mixer, for silent running.
double WavDuration(const std::string& file) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // -1 marks an unreadable file, which Load tells apart from a valid clip of length 0.
    if (SDL_LoadWAV(file.c_str(), &spec, &buffer, &length) == nullptr)
        return -1;
    SDL_FreeWAV(buffer);
    // A frame holds one sample per channel: 16-bit stereo takes 4 bytes, so 176400 bytes at 44100
    // Hz last 1 second.
    const int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    return frameBytes > 0 && spec.freq > 0 ? static_cast<double>(length) / frameBytes / spec.freq
                                           : 0;
}

}  // namespace

bool SoundPlayer::mixerOpen() {
    return TheMixer().open;
}

// The mixer outlives a player, so its sounds are halted here; otherwise they could play on with
// nothing left to advance them.
SoundPlayer::~SoundPlayer() {
    StopAll();
}

// Reads a file once and answers later calls from the cache. Without an open mixer the cached chunk
// is null and only the duration counts, which Play treats as a sound with no channel. Failures
// aren't cached, so the file is tried again next time.
std::optional<SoundPlayer::Clip> SoundPlayer::Load(const std::string& file) {
    Mixer& mixer = TheMixer();
    auto cached = mixer.clips.find(file);
    if (cached == mixer.clips.end()) {
        Mix_Chunk* chunk = nullptr;
        double duration = -1;
        if (mixer.open) {
            chunk = Mix_LoadWAV(file.c_str());
            if (chunk != nullptr) {
                // Mix_LoadWAV converts the samples to the output format, so the mixer's spec gives
                // the length, not the file's.
                const int frameBytes = (SDL_AUDIO_BITSIZE(mixer.format) / 8) * mixer.channels;
                duration = static_cast<double>(chunk->alen) / frameBytes / mixer.frequency;
            }
        } else if (std::filesystem::exists(file)) {
            duration = WavDuration(file);
        }
        if (duration < 0) {
            engine::Debug::LogError("Sound: cannot read " + file + ": " + SDL_GetError());
            return std::nullopt;
        }
        cached = mixer.clips.emplace(file, std::make_pair(chunk, duration)).first;
    }
    return Clip{cached->second.first, cached->second.second};
}

SoundControllerPtr SoundPlayer::PlayStreamed(const std::string& file, float volume) {
    Mixer& mixer = TheMixer();
    // Whatever had the stream loses it: the mixer plays one stream at a time.
    if (auto previous = streamOwner_.lock())
        previous->Stop();
    // The stream can outlast its controller, so it is freed here even when there was no owner left
    // to stop.
    if (mixer.stream != nullptr) {
        Mix_FreeMusic(mixer.stream);
        mixer.stream = nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    // The mixer gives a negative duration when it can't tell the length; such a file is refused,
    // as progress needs one.
    const double duration = music != nullptr ? Mix_MusicDuration(music) : -1;
    if (music == nullptr || duration < 0) {
        if (music != nullptr)
            Mix_FreeMusic(music);
        engine::Debug::LogError("Sound: cannot read " + file + ": " + SDL_GetError());
        return nullptr;
    }
    mixer.stream = music;
    // -1 repeats without end. If starting fails, the controller is still returned and keeps time
    // silently, without a hold on the stream.
    const bool started = Mix_PlayMusic(music, -1) == 0;
    if (!started)
        engine::Debug::LogWarning(std::string("Sound: cannot stream: ") + Mix_GetError());
    const std::string clipName = std::filesystem::path(file).stem().string();
    auto controller = std::make_shared<SoundController>(clipName, nextSourceId_++, -1, duration,
                                                        volume, true, started);
    if (started)
        streamOwner_ = controller;
    return Track(std::move(controller));
}

// Holding the controller here keeps a sound advancing even when the caller drops its pointer.
SoundControllerPtr SoundPlayer::Track(SoundControllerPtr controller) {
    controllers_.push_back(controller);
    return controller;
}

SoundControllerPtr SoundPlayer::Play(const std::string& file, float volume, bool loop) {
    // Without an open mixer a loop goes through Load like a one-shot, gets no channel and runs on
    // the clock alone.
    if (loop && TheMixer().open)
        return PlayStreamed(file, volume);
    const std::optional<Clip> clip = Load(file);
    if (!clip)
        return nullptr;
    int channel = -1;
    if (clip->chunk != nullptr) {
        // The first -1 asks for any free channel; the last argument counts repeats after the first
        // pass, so 0 plays once. With no channel free, the sound still runs silently.
        channel = Mix_PlayChannel(-1, clip->chunk, loop ? -1 : 0);
        if (channel < 0)
            engine::Debug::LogWarning(std::string("Sound: no free channel: ") + Mix_GetError());
    }
    // A channel that the mixer finished early may be handed out again: its
    // former owner no longer controls it.
    if (channel >= 0) {
        // The former owner isn't stopped: it keeps its state and clock, but its Pause or Stop can
        // no longer reach the new sound.
        if (auto previous = channelOwners_[channel].lock())
            previous->LoseChannel();
    }
    const std::string clipName = std::filesystem::path(file).stem().string();
    auto controller = std::make_shared<SoundController>(clipName, nextSourceId_++, channel,
                                                        clip->duration, volume, loop);
    if (channel >= 0)
        channelOwners_[channel] = controller;
    return Track(std::move(controller));
}

void SoundPlayer::Update() {
    const double dt = engine::Time::unscaledDeltaTime();
    for (const auto& controller : controllers_)
        controller->Advance(dt);
    // Advance stops finished sounds without touching this list, so they are swept out here
    // together with those a caller stopped since the last update.
    controllers_.erase(std::remove_if(controllers_.begin(), controllers_.end(),
                                      [](const SoundControllerPtr& c) { return !c->inUse(); }),
                       controllers_.end());
}

void SoundPlayer::StopAll() {
    for (const auto& controller : std::vector<SoundControllerPtr>(controllers_))
        controller->Stop();
    controllers_.clear();
}

void SoundPlayer::PauseAll() {
    for (const auto& controller : controllers_)
        controller->Pause();
}

// Sounds that a caller paused one by one resume too, as no record is kept of who paused them.
void SoundPlayer::ResumeAll() {
    for (const auto& controller : controllers_)
        controller->Resume();
}

}  // namespace toolkit
