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
    void update() override;
    static void reflect(TypeBuilder<AudioSource>& t);

  private:
    bool playing_ = false;
    bool paused_ = false;
    int plays_ = 0;
    float elapsed_ = 0;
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
