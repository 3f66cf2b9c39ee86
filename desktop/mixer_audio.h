#pragma once
// The window's sound: audio sources played through SDL2_mixer, clips by name from
// content/sounds/NAME.ogg (or .wav). Every source has at most one voice, plus the one-shots it
// starts; the global volume scales them all and the global pause holds them all.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace rescue::desktop {

class MixerAudio : public AudioService {
  public:
    // Opens the sound device; ok() tells whether it worked, error() why not.
    explicit MixerAudio(std::string soundsDir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool ok() const { return open_; }
    const std::string& error() const { return error_; }

    float volume() const override { return volume_; }
    void setVolume(float volume) override;
    bool paused() const override { return paused_; }
    void setPaused(bool paused) override;
    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    void hold(const AudioSource& source, bool held) override;
    void playOneShot(const AudioSource& source, const std::string& clip) override;

    // Once a frame: follows the sources' own volumes and silences voices whose source is gone.
    void update();

    // Voices sounding now (held ones included), of `clip` or of any clip.
    int voices(const std::string& clip = "") const;

  private:
    struct Voice {
        const AudioSource* source = nullptr;
        std::shared_ptr<const Life> life;
        std::string clip;
        float volume = 1;  // the source's own
        bool held = false;
        bool oneShot = false;
    };

    Mix_Chunk* chunk(const std::string& clip);
    bool owns(const Voice& v, const AudioSource& source) const;
    int voiceOf(const AudioSource& source) const;
    int start(const AudioSource& source, const std::string& clip, bool loop, bool oneShot);
    void applyVolume(int channel) const;
    void applyPause(int channel) const;

    std::string soundsDir_;
    std::string error_;
    bool open_ = false;
    float volume_ = 1;
    bool paused_ = false;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;  // nullptr: no such clip
    std::vector<Voice> channels_;                            // by mixer channel
};

}  // namespace rescue::desktop
