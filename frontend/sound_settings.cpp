/*
 * Keeps the sound choice in Prefs and applies it to the global volume. soudddss reads the choice
 * through Music::muted() at start and flips it through toggle(), while apply() sets volume and
 * icon together. Settiings changes the same global volume but never touches the stored choice, so
 * the next soudddss to start applies the stored one again.
 */
#include "frontend/sound_settings.h"

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/storage.h"

namespace rescue {

namespace {
constexpr const char* kMutedKey = "Muted";
}  // namespace

Ref<Music> Music::Instance;

void Music::awake() {
    // Comparing with `this` lets the registered object pass if awake() runs on it again. A later
    // copy returns before it can replace Instance or be kept across loads.
    if (Instance && Instance.tryGet() != this) {
        destroy(gameObject());
        return;
    }
    Instance = this;
    keepAcrossLoads(gameObject());
}

bool Music::muted() { return Prefs::getInt(kMutedKey, 0) != 0; }

void Music::flipMuted() { Prefs::setInt(kMutedKey, muted() ? 0 : 1); }

void Music::ToggleSounds() { flipMuted(); }

void Music::reflect(TypeBuilder<Music>& t) { t.method("ToggleSounds", &Music::ToggleSounds); }

RESCUE_REGISTER(Music);

void soudddss::start() {
    music = Music::Instance;
    UpdateIcon();
}

void soudddss::UpdateIcon() { apply(!Music::muted()); }

void soudddss::PasueMusic() {
    // apply() follows its argument and does not read the choice back. Called while muted, the
    // stored 1 becomes 0 and the sound comes on, so the two agree.
    toggle();
    apply(true);
}

void soudddss::UpdateIconstop() {
    toggle();
    apply(false);
}

void soudddss::toggle() {
    // Both branches end in flipMuted(), so the choice changes exactly once whether or not a music
    // object exists.
    if (Music* m = music.tryGet())
        m->ToggleSounds();
    else
        Music::flipMuted();
}

void soudddss::apply(bool soundOn) {
    // The volume is set before the Image is looked up, so the sound still changes when the button
    // has no picture to update.
    Audio::setVolume(soundOn ? 1.0f : 0.0f);
    Image* image = musictoggleButton->gameObject().getComponent<Image>();
    if (!image) {
        Log::error(name(), "/soudddss: the sound button has no Image to show its state");
        return;
    }
    image->sprite = soundOn ? musicOnSprite : musicOffSprite;
}

void soudddss::reflect(TypeBuilder<soudddss>& t) {
    t.field("music", &soudddss::music)
        .field("musictoggleButton", &soudddss::musictoggleButton)
        .required()
        .field("musicOnSprite", &soudddss::musicOnSprite)
        .field("musicOffSprite", &soudddss::musicOffSprite);
    t.method("UpdateIcon", &soudddss::UpdateIcon)
        .method("PasueMusic", &soudddss::PasueMusic)
        .method("UpdateIconstop", &soudddss::UpdateIconstop);
}

RESCUE_REGISTER(soudddss);

void Settiings::Setvol() {
    setingvol->setActive(true);
    Log::info("volactive");
    cross->setActive(true);
    s->setActive(true);
}

void Settiings::Crosvol() {
    setingvol->setActive(false);
    Log::info("crosing");
    cross->setActive(false);
    s->setActive(false);
}

void Settiings::Volumelow() {
    Log::info("vol button pressed");
    Audio::setVolume(0);
}

void Settiings::Volumeup() {
    Log::info("vol button pressed");
    Audio::setVolume(1);
}

void Settiings::reflect(TypeBuilder<Settiings>& t) {
    t.field("setingvol", &Settiings::setingvol)
        .required()
        .field("cross", &Settiings::cross)
        .required()
        .field("s", &Settiings::s)
        .required();
    t.method("Setvol", &Settiings::Setvol)
        .method("Crosvol", &Settiings::Crosvol)
        .method("Volumelow", &Settiings::Volumelow)
        .method("Volumeup", &Settiings::Volumeup);
}

RESCUE_REGISTER(Settiings);

}  // namespace rescue
