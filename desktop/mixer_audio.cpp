/*
 * Plays sounds through SDL_mixer, with channels_ holding one Voice per mixer channel at the same
 * index. play and playOneShot both go through start, which loads the clip, takes a free channel
 * and records who owns it. stop and hold find a source's own voice again through voiceOf. update
 * has to run regularly, as it clears finished voices, ends those of destroyed sources and picks up
 * changed source volumes.
 */
#include "desktop/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "platform/log.h"
#include "platform/object.h"

namespace rescue::desktop {

namespace {

constexpr int kRate = 22050;
constexpr int kChannels = 16;

}  // namespace

MixerAudio::MixerAudio(std::string soundsDir) : soundsDir_(std::move(soundsDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("cannot start SDL audio: ") + SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 512) != 0) {
        error_ = std::string("cannot open the sound device: ") + Mix_GetError();
        // Undoes the steps above; open_ stays false, so start refuses every sound and the
        // destructor has nothing to close.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Sized by what the mixer really allocated.
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)));
    open_ = true;
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Failures are cached as null too, so a missing clip is searched for and warned about only once.
Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    // Clips are names, never paths.
    const bool plain =
        clip.find_first_of("/\\") == std::string::npos && clip != "." && clip != "..";
    std::string tried;
    // An .ogg is preferred; if it exists but cannot be loaded, the .wav is still tried.
    for (const char* ext : {".ogg", ".wav"}) {
        if (!plain) break;
        const std::filesystem::path file = std::filesystem::path(soundsDir_) / (clip + ext);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        c = Mix_LoadWAV(file.string().c_str());
        if (c) break;
        tried = std::string(": ") + Mix_GetError();
    }
    if (!c) Log::warning("sound: no clip \"", clip, "\" in ", soundsDir_, tried);
    chunks_.emplace(clip, c);
    return c;
}

// The address alone is not enough, since a new source may be created where a destroyed one was;
// the life token tells them apart.
bool MixerAudio::owns(const Voice& v, const AudioSource& source) const {
    return v.source == &source && v.life.get() == source.life().get();
}

// One-shots are passed over, so stop, hold and a new play leave them sounding. A paused channel
// still counts as playing for SDL_mixer and is found.
int MixerAudio::voiceOf(const AudioSource& source) const {
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (!channels_[ch].oneShot && owns(channels_[ch], source) &&
            Mix_Playing(static_cast<int>(ch)))
            return static_cast<int>(ch);
    return -1;
}

void MixerAudio::applyVolume(int ch) const {
    const float v = channels_[static_cast<std::size_t>(ch)].volume * volume_;
    // A source at 0.8 under a master volume of 0.5 gives 0.4, which is 51.2 of 128 and is set as
    // 51. The added 0.5 rounds to the nearest step.
    Mix_Volume(ch, static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

void MixerAudio::applyPause(int ch) const {
    // Two separate reasons to pause: lifting the global pause must not wake a voice that is held,
    // nor the other way round.
    if (paused_ || channels_[static_cast<std::size_t>(ch)].held)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

int MixerAudio::start(const AudioSource& source, const std::string& clip, bool loop, bool oneShot) {
    // A source without a clip of its own (one that only plays one-shots) is silent.
    if (!open_ || clip.empty()) return -1;
    Mix_Chunk* c = chunk(clip);
    if (!c) return -1;
    int ch = 0;
    while (ch < static_cast<int>(channels_.size()) && Mix_Playing(ch)) ++ch;
    // With all 16 channels busy the number doubles to 32 and the new sound takes channel 16, so no
    // playing voice is cut off.
    if (ch == static_cast<int>(channels_.size()))
        channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(ch * 2)));
    // The mixer may not have granted more channels.
    if (ch >= static_cast<int>(channels_.size())) return -1;
    channels_[static_cast<std::size_t>(ch)] = {&source,       source.life(), clip,
                                               source.volume, false,         oneShot};
    // Silent until paused when the pause is on, so not one buffer slips out.
    Mix_Volume(ch, 0);
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        Log::warning("sound: cannot play \"", clip, "\": ", Mix_GetError());
        channels_[static_cast<std::size_t>(ch)] = {};
        return -1;
    }
    applyPause(ch);
    applyVolume(ch);
    return ch;
}

void MixerAudio::play(const AudioSource& source) {
    // A source has one voice of its own, so playing it again restarts it instead of layering a
    // second.
    if (const int ch = voiceOf(source); ch >= 0) Mix_HaltChannel(ch);
    start(source, source.clip, source.loop, false);
}

void MixerAudio::stop(const AudioSource& source) {
    if (const int ch = voiceOf(source); ch >= 0) {
        Mix_HaltChannel(ch);
        channels_[static_cast<std::size_t>(ch)] = {};
    }
}

void MixerAudio::hold(const AudioSource& source, bool held) {
    if (const int ch = voiceOf(source); ch >= 0) {
        channels_[static_cast<std::size_t>(ch)].held = held;
        applyPause(ch);
    }
}

void MixerAudio::playOneShot(const AudioSource& source, const std::string& clip) {
    start(source, clip, false, true);
}

void MixerAudio::setVolume(float volume) {
    // Stored as well as applied, so voices started later get it too.
    volume_ = volume;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
        if (channels_[static_cast<std::size_t>(ch)].life) applyVolume(ch);
}

void MixerAudio::setPaused(bool paused) {
    paused_ = paused;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
        if (channels_[static_cast<std::size_t>(ch)].life) applyPause(ch);
}

void MixerAudio::update() {
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        Voice& v = channels_[static_cast<std::size_t>(ch)];
        if (!v.life) continue;
        if (!Mix_Playing(ch)) {
            // Emptying the record drops its hold on the life token and keeps later volume and
            // pause changes off the idle channel.
            v = {};
            continue;
        }
        if (!v.life->alive) {
            // A one-shot rings out; the source's own voice ends with it.
            if (!v.oneShot) {
                Mix_HaltChannel(ch);
                v = {};
            }
            continue;
        }
        // Reached only while the source is alive: v.source is a plain pointer and must not be read
        // after the source is gone.
        if (v.source->volume != v.volume) {
            v.volume = v.source->volume;
            applyVolume(ch);
        }
    }
}

// An empty name counts the voices of all clips, one-shots and paused ones included.
int MixerAudio::voices(const std::string& clip) const {
    int n = 0;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].life && (clip.empty() || channels_[ch].clip == clip) &&
            Mix_Playing(static_cast<int>(ch)))
            ++n;
    return n;
}

}  // namespace rescue::desktop
