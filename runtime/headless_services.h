#pragma once
// The runtime's own back ends of input, app services and audio: they keep the state that the game
// and scenarios read and record what a test needs to see. Every World starts with them; the
// window installs its own in their place (World::setInput, setAppServices, setAudio).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"

namespace rescue {

class World;

// Axes, keys and the pointer as scenario steps set them; a key's down and up count for the frame
// in which they happened.
class HeadlessInput : public InputService {
  public:
    explicit HeadlessInput(const World& world) : world_(world) {}

    float axis(std::string_view name) const override;
    void setAxis(std::string_view name, float value) override;
    bool key(std::string_view name) const override;
    bool keyDown(std::string_view name) const override;
    bool keyUp(std::string_view name) const override;
    void setKey(std::string_view name, bool down) override;
    vec2 pointerPosition() const override { return pointer_; }
    void setPointerPosition(vec2 position) override { pointer_ = position; }
    float scrollDelta() const override;
    void addScroll(float delta) override;
    // The android profile has one.
    bool hasBackKey() const override;

  private:
    struct KeyState {
        bool held = false;
        long long downFrame = -1;
        long long upFrame = -1;
    };
    const KeyState* find(std::string_view name) const;

    const World& world_;
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, KeyState, std::less<>> keys_;
    vec2 pointer_{0};
    float scroll_ = 0;
    long long scrollFrame_ = -1;
};

// Records links, review prompts and the quit request (engine.openedUrls, engine.reviewRequests,
// engine.quit).
class HeadlessApp : public AppService {
  public:
    void openUrl(const std::string& url) override { openedUrls_.push_back(url); }
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    // A scenario may take the request back.
    void setQuitRequested(bool quit) { quit_ = quit; }
    void requestReview() override { ++reviewRequests_; }

    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    int reviewRequests() const { return reviewRequests_; }

  private:
    std::vector<std::string> openedUrls_;
    int reviewRequests_ = 0;
    bool quit_ = false;
};

// Silent: keeps the volume and the pause, and records what the sources asked for as one text each
// ("play Music theme", "stop Music", "hold Music", "resume Music", "one-shot Music click").
class HeadlessAudio : public AudioService {
  public:
    float volume() const override { return volume_; }
    void setVolume(float volume) override { volume_ = volume; }
    bool paused() const override { return paused_; }
    void setPaused(bool paused) override { paused_ = paused; }
    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    void hold(const AudioSource& source, bool held) override;
    void playOneShot(const AudioSource& source, const std::string& clip) override;

    const std::vector<std::string>& calls() const { return calls_; }

  private:
    float volume_ = 1;
    bool paused_ = false;
    std::vector<std::string> calls_;
};

}  // namespace rescue
