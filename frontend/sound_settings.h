#pragma once
// Sound settings. Music is the one music object of a run and owns the stored "Muted" choice
// (0 or absent = sound on); soudddss applies it to the global volume and a button icon and flips
// it; Settiings opens a small volume overlay that sets the volume without storing anything.
#include <string>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace rescue {

class Music : public Behaviour {
  public:
    // The kept music object; empty until the first one is created.
    static Ref<Music> Instance;

    // The first music object of a run is kept across loads; later ones destroy their object.
    void awake() override;
    // Flips the stored "Muted" choice.
    void ToggleSounds();
    // Whether the stored choice is sound off.
    static bool muted();
    // The flip itself, for sound buttons of a scene without a music object.
    static void flipMuted();

    static void reflect(TypeBuilder<Music>& t);
};

class soudddss : public Behaviour {
  public:
    Ref<Music> music;  // looked up at start
    Ref<Button> musictoggleButton;
    std::string musicOnSprite;
    std::string musicOffSprite;

    // Finds the music object and applies the stored choice.
    void start() override;
    void UpdateIcon();
    // Flips the choice, then sound on (the scene offers it while the sound is off).
    void PasueMusic();
    // Flips the choice, then sound off (the scene offers it while the sound is on).
    void UpdateIconstop();

    static void reflect(TypeBuilder<soudddss>& t);

  private:
    void toggle();
    void apply(bool soundOn);
};

class Settiings : public Behaviour {
  public:
    Ref<GameObject> setingvol;
    Ref<GameObject> cross;
    Ref<GameObject> s;

    void Setvol();
    void Crosvol();
    void Volumelow();
    void Volumeup();

    static void reflect(TypeBuilder<Settiings>& t);
};

}  // namespace rescue
