/*
 * Stands in for input and audio devices with plain memory. Input is set by calls and read back by
 * name, with key edges and scrolling tied to the world's frame count, so nothing has to be reset
 * between frames. Audio calls are only appended to a text log, in call order.
 */
#include "runtime/headless_services.h"

#include "runtime/world.h"

namespace rescue {

// --- input --------------------------------------------------------------------------------

float HeadlessInput::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void HeadlessInput::setAxis(std::string_view name, float value) {
    if (auto it = axes_.find(name); it != axes_.end())
        it->second = value;
    else
        axes_.emplace(std::string(name), value);
}

const HeadlessInput::KeyState* HeadlessInput::find(std::string_view name) const {
    auto it = keys_.find(name);
    return it == keys_.end() ? nullptr : &it->second;
}

bool HeadlessInput::key(std::string_view name) const {
    const KeyState* k = find(name);
    return k && k->held;
}

// True for the whole frame in which the key went down, however often it is asked.
bool HeadlessInput::keyDown(std::string_view name) const {
    const KeyState* k = find(name);
    return k && k->downFrame == world_.frameCount();
}

bool HeadlessInput::keyUp(std::string_view name) const {
    const KeyState* k = find(name);
    return k && k->upFrame == world_.frameCount();
}

void HeadlessInput::setKey(std::string_view name, bool down) {
    auto it = keys_.find(name);
    if (it == keys_.end()) it = keys_.emplace(std::string(name), KeyState{}).first;
    KeyState& k = it->second;
    // Only a real change stamps the frame. Pressed in frame 10 and set down again in 11, a key
    // reports keyDown in 10 only. Pressed and released within one frame, it reports both keyDown
    // and keyUp, but not key.
    if (down && !k.held) {
        k.held = true;
        k.downFrame = world_.frameCount();
    } else if (!down && k.held) {
        k.held = false;
        k.upFrame = world_.frameCount();
    }
}

float HeadlessInput::scrollDelta() const {
    return scrollFrame_ == world_.frameCount() ? scroll_ : 0.0f;
}

void HeadlessInput::addScroll(float delta) {
    // The first scroll of a frame drops the older sum; later ones add up, so 1 and 0.5 read as 1.5
    // until the frame ends.
    if (scrollFrame_ != world_.frameCount()) {
        scrollFrame_ = world_.frameCount();
        scroll_ = 0;
    }
    scroll_ += delta;
}

bool HeadlessInput::hasBackKey() const { return world_.settings().platform == "android"; }

// --- audio --------------------------------------------------------------------------------

void HeadlessAudio::play(const AudioSource& source) {
    calls_.push_back("play " + source.gameObject().name() + " " + source.clip);
}

void HeadlessAudio::stop(const AudioSource& source) {
    calls_.push_back("stop " + source.gameObject().name());
}

void HeadlessAudio::hold(const AudioSource& source, bool held) {
    calls_.push_back((held ? "hold " : "resume ") + source.gameObject().name());
}

void HeadlessAudio::playOneShot(const AudioSource& source, const std::string& clip) {
    calls_.push_back("one-shot " + source.gameObject().name() + " " + clip);
}

}  // namespace rescue
