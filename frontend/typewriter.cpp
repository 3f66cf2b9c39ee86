/*
 * Types a briefing into the label on the same object, one letter at a time. start() picks the text
 * for the session's current level, clears the label and starts TypeText(), which appends a letter,
 * plays the optional sound and pauses before the next.
 */
#include "frontend/typewriter.h"

#include <algorithm>
#include <utility>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/scene_check.h"
#include "session/game_manager.h"

namespace rescue {

namespace {
// Length of the UTF-8 sequence starting with `lead`, so a letter is never split.
std::size_t letterLength(unsigned char lead) {
    // The lead byte gives the length: 0xC3, which begins "é", yields 2, and a plain ASCII letter
    // yields 1. The result is never 0, so the typing loop always advances.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

void TypeWriterBase::start() {
    textComp = gameObject().getComponent<TextLabel>();
    const int level = GameManager::Instance().CurrentLevel;
    // Levels count from 1 and the table from 0, so level 1 reads entry 0. Outside the range,
    // `message` keeps its existing text.
    if (level >= 1 && level <= Briefings::kLevels)
        message = std::string((*texts_)[static_cast<std::size_t>(level - 1)]);
    textComp->text.clear();
    startRoutine(TypeText());
}

Routine TypeWriterBase::TypeText() {
    // A copy: the scene may change `message` while typing goes on.
    const std::string text = message;
    for (std::size_t i = 0; i < text.size();) {
        // The minimum stops a sequence cut off at the end of the text from running past it.
        const std::size_t n =
            std::min(letterLength(static_cast<unsigned char>(text[i])), text.size() - i);
        textComp->text += text.substr(i, n);
        i += n;
        if (!sound.empty()) {
            if (auto* source = sibling<AudioSource>("needs an AudioSource to play '" + sound + "'"))
                source->playOneShot(sound);
        }
        co_await nextFrame();
        co_await seconds(letterPause);
    }
}

RESCUE_REGISTER(TypeWriter);
RESCUE_REGISTER(TypeWriter1);

void TypeWriterBase::check(const TypeWriterBase& self, SceneCheckReport& report) {
    if (!self.gameObject().getComponent<TextLabel>())
        report.problem("", "needs a TextLabel on its own object");
    if (!self.sound.empty() && !self.gameObject().getComponent<AudioSource>())
        report.problem("sound", "needs an AudioSource on its own object");
}

}  // namespace rescue
