#pragma once
// Sound: audio sources on objects and the global volume and pause.
//
// Headless, sources play silently: they keep the state the game and the tests look at (playing,
// paused, how often a sound was started) and a clip with a known length ends on its own.
#include <string>

#include "platform/object.h"

namespace rescue {

class AudioSource : public Component {
  public:
    std::string clip;
    bool loop = false;
    // Plays whenever the source is switched on (object shown or component enabled).
    bool playOnCreate = true;
    float volume = 1;
    // Seconds a play of `clip` lasts; 0 means unknown, so it plays until stopped.
    float clipLength = 0;

    // Starts `clip` from its beginning.
    void play();
    void stop();
    // Holds the sound where it is; unPause goes on from there.
    void pause();
    void unPause();
    // Started and neither stopped nor held by pause(); the global pause does not change it.
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Plays `clip` once over whatever the source is playing; its state does not change.
    void playOneShot(const std::string& oneShotClip);
    // Sounds started so far: plays and one-shots.
    int plays() const { return plays_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    static void reflect(TypeBuilder<AudioSource>& t);

  private:
    bool playing_ = false;
    bool paused_ = false;
    int plays_ = 0;
    float elapsed_ = 0;
};

// Where sound goes: silent and recorded headless, the speakers in the window. Each world holds one
// back end; the Audio functions below and every AudioSource reach the current world's.
class AudioService {
  public:
    virtual ~AudioService() = default;

    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;
    virtual bool paused() const = 0;
    virtual void setPaused(bool paused) = 0;

    // A source starts its clip from the beginning (also over one already playing).
    virtual void play(const AudioSource& source) = 0;
    // A source that was playing or held goes silent (stopped, ended, switched off or destroyed).
    // The calls keep no reference: a back end that keeps a voice per source watches its life().
    virtual void stop(const AudioSource& source) = 0;
    // A playing source is held where it is (true) or goes on from there (false).
    virtual void hold(const AudioSource& source, bool held) = 0;
    // A clip played once over whatever the source plays.
    virtual void playOneShot(const AudioSource& source, const std::string& clip) = 0;
};

// The listener: every source's loudness is scaled by the volume, and the pause holds them all.
namespace Audio {
float volume();
// Clamped to [0, 1].
void setVolume(float volume);
bool paused();
void setPaused(bool paused);
}  // namespace Audio

}  // namespace rescue
