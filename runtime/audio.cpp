/*
 * Tracks whether a source is playing, paused or stopped and passes each change to its world's
 * audio service. The source updates its own state before calling the service. A clock advanced in
 * update ends or wraps clips of known length, while enabling may start a source and disabling or
 * destroying stops it.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"
#include "runtime/world.h"

namespace rescue {

namespace {
AudioService& backEnd(const AudioSource& source) { return source.gameObject().world().audio(); }
}  // namespace

// Calling this on a playing source starts it over and counts another play, with no stop sent
// first.
void AudioSource::play() {
    playing_ = true;
    paused_ = false;
    elapsed_ = 0;
    ++plays_;
    backEnd(*this).play(*this);
}

void AudioSource::stop() {
    // Read before the flags are cleared. The service hears of a stop only if the source was
    // playing or paused, so onDestroy after onDisable does not send a second one.
    const bool sounding = playing_ || paused_;
    playing_ = false;
    paused_ = false;
    elapsed_ = 0;
    if (sounding) backEnd(*this).stop(*this);
}

void AudioSource::pause() {
    if (!playing_) return;
    // playing_ and paused_ are never both true. elapsed_ is left alone, so unPause carries on from
    // the same point.
    playing_ = false;
    paused_ = true;
    backEnd(*this).hold(*this, true);
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
    backEnd(*this).hold(*this, false);
}

void AudioSource::playOneShot(const std::string& oneShotClip) {
    // Counts as a play but leaves the state and clock of the main clip untouched.
    ++plays_;
    backEnd(*this).playOneShot(*this, oneShotClip);
}

void AudioSource::onEnable() {
    if (playOnCreate) play();
}

void AudioSource::onDisable() { stop(); }

// A source played by code while switched off is never disabled: it stops here.
void AudioSource::onDestroy() { stop(); }

void AudioSource::update() {
    if (!playing_ || backEnd(*this).paused()) return;
    // Sound runs on real time: a frozen game (time scale 0) still hears its music.
    elapsed_ += Time::unscaledDeltaTime();
    // A clipLength of zero or less sets no end, so the source plays until stopped, even without
    // loop.
    if (clipLength <= 0 || elapsed_ < clipLength) return;
    if (loop)
        elapsed_ = std::fmod(elapsed_, clipLength);
    else
        stop();
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unPause)
        .method("PlayOneShot", &AudioSource::playOneShot);
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnCreate", &AudioSource::playOnCreate)
        .field("volume", &AudioSource::volume)
        .field("clipLength", &AudioSource::clipLength)
        // Read-outs for scenarios.
        .field("isPlaying", &AudioSource::playing_)
        .field("plays", &AudioSource::plays_);
}

RESCUE_REGISTER(AudioSource);

namespace Audio {

float volume() { return World::current().audio().volume(); }

void setVolume(float volume) { World::current().audio().setVolume(std::clamp(volume, 0.0f, 1.0f)); }

bool paused() { return World::current().audio().paused(); }

void setPaused(bool paused) { World::current().audio().setPaused(paused); }

}  // namespace Audio

}  // namespace rescue
