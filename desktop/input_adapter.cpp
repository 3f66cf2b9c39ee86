/*
 * Translates SDL events into scenario steps. handle runs per event: it updates the key, pointer
 * and wheel state and queues steps for keys, presses, drags and releases. applyDue runs once per
 * frame: it adds the axes and pointer moves, steers joysticks from the keyboard, then stamps the
 * queue with the frame number and hands it to the driver. The target found by pressAt is kept in
 * pressed_ until releasePointer, so a drag stays with the control it began on.
 */
#include "desktop/input_adapter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/joystick.h"
#include "platform/ui.h"
#include "runtime/scenario/scenario.h"

namespace rescue::desktop {

namespace {

// Key names as the game and scenario files spell them; empty for keys the game never reads.
std::string keyName(SDL_Keycode k) {
    // SDL's letter and digit keycodes are consecutive ASCII values, so SDLK_d gives "D" and SDLK_7
    // gives "Alpha7".
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return "Alpha" + std::string(1, static_cast<char>(k));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "Back";
        case SDLK_LSHIFT:
            return "LeftShift";
        case SDLK_RSHIFT:
            return "RightShift";
        case SDLK_LALT:
            return "LeftAlt";
        case SDLK_RALT:
            return "RightAlt";
        case SDLK_LCTRL:
            return "LeftControl";
        case SDLK_RCTRL:
            return "RightControl";
        case SDLK_SPACE:
            return "Space";
        case SDLK_RETURN:
            return "Return";
        case SDLK_TAB:
            return "Tab";
        case SDLK_UP:
            return "UpArrow";
        case SDLK_DOWN:
            return "DownArrow";
        case SDLK_LEFT:
            return "LeftArrow";
        case SDLK_RIGHT:
            return "RightArrow";
        default:
            return "";
    }
}

// Slot of the key in axisKeys_, or -1. Each pair holds the negative direction first, and applyDue
// reads the slots by these numbers, so both must change together.
int axisKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT:
            return 0;
        case SDLK_RIGHT:
            return 1;
        case SDLK_DOWN:
            return 2;
        case SDLK_UP:
            return 3;
        case SDLK_a:
            return 4;
        case SDLK_d:
            return 5;
        case SDLK_s:
            return 6;
        case SDLK_w:
            return 7;
        default:
            return -1;
    }
}

bool inside(const vec4& r, vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

// To three decimals: 0.12345 becomes 0.123.
float rounded(float v) { return std::round(v * 1000.0f) / 1000.0f; }

// The tolerance is wider than the shift rounded can cause, at most 0.0005 per component, so a
// rounded vector still matches its source.
bool near(vec2 a, vec2 b) { return glm::length(a - b) < 1e-3f; }

}  // namespace

// Compares addresses through the whole id table, skipping empty references.
std::string InputAdapter::selector(const GameObject& object) const {
    for (const auto& [id, ref] : world_.sceneIds())
        if (ref && &*ref == &object) return "#" + id;
    return objectPath(object);
}

void InputAdapter::handle(const SDL_Event& e, const Letterbox& box) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system repeats keydown while a key is held; only the first one counts.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (const int a = axisKey(e.key.keysym.sym); a >= 0) axisKeys_[a] = down;
            if (const std::string name = keyName(e.key.keysym.sym); !name.empty()) {
                // Only a change is queued. insert fails for a name already held, and erase finds
                // nothing when the key was already let go by a loss of focus.
                if (down ? !heldKeys_.insert(name).second : heldKeys_.erase(name) == 0) break;
                queue({{"key", {{name, down ? "down" : "up"}}}});
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys and buttons let go while the window is away would stay held: let them go now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The held names include the mouse buttons, so "Mouse0" gets its up step here as
                // well.
                for (const std::string& name : heldKeys_) queue({{"key", {{name, "up"}}}});
                heldKeys_.clear();
                std::fill(std::begin(axisKeys_), std::end(axisKeys_), false);
                // Not a tap: the control is released but not clicked.
                if (held_) releasePointer(false);
            }
            break;
        case SDL_MOUSEMOTION:
            pointer_ =
                box.toReference({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            mouseDx_ += static_cast<float>(e.motion.xrel);
            // SDL counts y downwards, so the sign is turned to make an upward move positive.
            mouseDy_ -= static_cast<float>(e.motion.yrel);
            if (held_) dragTo(pointer_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            pointer_ =
                box.toReference({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0) break;
            if (button == 0) {
                // Queued ahead of the press, release and click steps, so they find the pointer
                // already in place.
                queue({{"pointer", {{"position", {rounded(pointer_.x), rounded(pointer_.y)}}}}});
                sentPointer_ = pointer_;
                if (down)
                    pressAt(pointer_);
                else
                    releasePointer(true);
            }
            const std::string name = "Mouse" + std::to_string(button);
            // As for keys, a button up that follows a loss of focus queues nothing.
            if (down ? heldKeys_.insert(name).second : heldKeys_.erase(name) > 0)
                queue({{"key", {{name, down ? "down" : "up"}}}});
            break;
        }
        case SDL_MOUSEWHEEL:
            wheel_ += static_cast<float>(e.wheel.y) * 0.1f;
            break;
        default:
            break;
    }
}

// held_ is set even when no control is hit; pressed_.object is then null, and dragging and
// releasing do nothing further.
void InputAdapter::pressAt(vec2 p) {
    held_ = true;
    pressed_ = ui_.hit(world_, p);
    if (!pressed_.object) return;
    const std::string who = selector(*pressed_.object);
    switch (pressed_.kind) {
        case UiTarget::Kind::Button:
        case UiTarget::Kind::Hold:
            if (pressed_.object->getComponent<PointerEvents>()) queue({{"press", who}});
            break;
        case UiTarget::Kind::Joystick:
        case UiTarget::Kind::Slider:
            // The press counts as the first drag, so a slider or stick jumps to the pointer
            // without waiting for a move.
            dragTo(p);
            break;
        case UiTarget::Kind::None:
            break;
    }
}

void InputAdapter::dragTo(vec2 p) {
    GameObject* o = pressed_.object;
    // The control may have been destroyed since the press, as frames run in between.
    if (!o || o->destroyed()) return;
    const std::string who = selector(*o);
    if (pressed_.kind == UiTarget::Kind::Joystick) {
        if (auto* j = o->getComponent<Joystick>()) {
            // As Joystick::touchAt: full deflection at half the rect's smaller side.
            const vec2 centre{j->rect.x + j->rect.z / 2, j->rect.y + j->rect.w / 2};
            const float reach = std::min(j->rect.z, j->rect.w) / 2;
            if (reach <= 0) return;
            // A rect of 200 by 100 has a reach of 50, so a pointer 25 right of the centre gives x
            // 0.5. Past the edge the value exceeds 1, as nothing is clamped here.
            const vec2 d = (p - centre) / reach;
            queue({{"call", who + "/Joystick.setInput"}, {"args", {rounded(d.x), rounded(d.y)}}});
        }
    } else if (pressed_.kind == UiTarget::Kind::Slider) {
        if (auto* s = o->getComponent<Slider>(); s && s->rect.z > 0) {
            // For a rect starting at 100 and 200 wide, a pointer at 150 gives t 0.25, which is 2.5
            // on a range of 0 to 10. The clamp keeps the end value when the pointer leaves the
            // rect.
            const float t = std::clamp((p.x - s->rect.x) / s->rect.z, 0.0f, 1.0f);
            const float v = s->minValue() + (s->maxValue() - s->minValue()) * t;
            queue({{"set", {{who + "/Slider.value", rounded(v)}}}});
        }
    }
}

void InputAdapter::releasePointer(bool tap) {
    held_ = false;
    GameObject* o = pressed_.object;
    const UiTarget target = pressed_;
    // Cleared before the early return, so no stale target outlives the press.
    pressed_ = {};
    if (!o || o->destroyed()) return;
    const std::string who = selector(*o);
    switch (target.kind) {
        case UiTarget::Kind::Button:
        case UiTarget::Kind::Hold:
            if (o->getComponent<PointerEvents>()) queue({{"release", who}});
            // A tap: released over the control it went down on.
            if (tap && target.kind == UiTarget::Kind::Button) {
                const auto* b = o->getComponent<Button>();
                // pointer_ was updated by the button event just before, and the click follows the
                // release step.
                if (b && inside(b->rect, pointer_)) queue({{"click", who}});
            }
            break;
        case UiTarget::Kind::Joystick:
            queue({{"call", who + "/Joystick.release"}});
            break;
        default:
            break;
    }
}

void InputAdapter::steerShownJoysticks(vec2 k) {
    // Idle keys cost nothing, but the first zero after a deflection passes, since the sticks still
    // need their release.
    if (k == vec2(0) && keyStick_ == vec2(0)) return;
    vec2 want{rounded(k.x), rounded(k.y)};
    // Both axes at 1 become about 0.707 each. This scaled vector is compared with the stick's
    // value, while the step carries k itself.
    if (const float len = glm::length(want); len > 1) want /= len;
    world_.visitObjects(false, [&](GameObject& o) {
        auto* j = o.getComponent<Joystick>();
        // The keyboard axes already feed a walking pad; the pointer's stick is the pointer's.
        if (!j || !j->isActiveAndEnabled() || &o == pressed_.object ||
            (j->horizontalAxis == "Horizontal" && j->verticalAxis == "Vertical"))
            return false;
        if (k == vec2(0)) {
            // Released only if the stick still has the value the keys gave it; another value means
            // something else has moved it since.
            if (j->held() && near(j->value(), keyStick_))
                queue({{"call", selector(o) + "/Joystick.release"}});
        } else if (!j->held() || !near(j->value(), want)) {
            // Sent only when the stick differs, otherwise a held key would add a step every frame.
            queue({{"call", selector(o) + "/Joystick.setInput"}, {"args", {k.x, k.y}}});
        }
        return false;
    });
    keyStick_ = want;
}

void InputAdapter::applyDue(ScenarioDriver& driver, long long frame) {
    // The keyboard axes, the mouse axes and the wheel, written when they change.
    const float h =
        static_cast<float>((axisKeys_[1] || axisKeys_[5]) - (axisKeys_[0] || axisKeys_[4]));
    const float v =
        static_cast<float>((axisKeys_[3] || axisKeys_[7]) - (axisKeys_[2] || axisKeys_[6]));
    // Opposite keys cancel to 0, while two keys for the same direction still give 1. A mouse
    // movement of 25 becomes 2.5.
    const float values[5] = {h, v, rounded(mouseDx_ * 0.1f), rounded(mouseDy_ * 0.1f),
                             rounded(wheel_)};
    static const char* const names[5] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y",
                                         "Mouse ScrollWheel"};
    Json axes = Json::object();
    // Comparing with the last sent value also sends the return to 0: a mouse axis that moved is
    // reset in the next frame without movement.
    for (int i = 0; i < 5; ++i)
        if (values[i] != sentAxes_[i]) {
            axes[names[i]] = values[i];
            sentAxes_[i] = values[i];
        }
    // Put at the front so the axes are set before this frame's key and click steps; the pointer
    // step below goes ahead of even these.
    if (!axes.empty()) queued_.insert(queued_.begin(), Json{{"axis", axes}});
    steerShownJoysticks({h, v});
    mouseDx_ = mouseDy_ = wheel_ = 0;
    // Smaller moves are held back but not lost: the distance is measured from the last sent
    // position, so a slow creep is sent once it reaches one unit.
    if (held_ && glm::length(pointer_ - sentPointer_) >= 1.0f) {
        queued_.insert(
            queued_.begin(),
            Json{{"pointer", {{"position", {rounded(pointer_.x), rounded(pointer_.y)}}}}});
        sentPointer_ = pointer_;
    }

    std::vector<Json> steps;
    // The queue is emptied before the loop, so a step queued while these are applied waits for the
    // next frame.
    steps.swap(queued_);
    for (Json& step : steps) {
        step["frame"] = frame;
        try {
            driver.apply(parseScenarioStep(step, recorded_.size(), "window input"));
        } catch (const std::exception& e) {
            writeLog(LogLevel::Error, std::string("window: ") + e.what());
            // A failed step is left out of the recording, and the remaining steps still run.
            continue;
        }
        if (recording) recorded_.push_back(std::move(step));
    }
}

}  // namespace rescue::desktop
