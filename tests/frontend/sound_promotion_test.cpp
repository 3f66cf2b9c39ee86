// Sound settings (the stored mute choice, the kept music object, the volume overlay) and the
// cross-promotion tiles.

#include "../session/session_fixture.h"
#include "frontend/promotion.h"
#include "frontend/sound_settings.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "runtime/headless_services.h"
#include "runtime/scene_check.h"

namespace rescue::sessiontest {
namespace {

// Checks how the mute choice, the music object, the volume overlay and the promotion tiles behave
// over time and across scene loads. The state that outlives a scene sits in Prefs under "Muted",
// in Music::Instance and in the counter of ShowManager::Instance(), so each test sets the part it
// depends on before it acts. Sound tests compare the stored value with the audible volume, because
// the two can differ until the next start. Promotion tests open panels or advance frames and watch
// which tile is on show.
class FrontEndTest : public SessionTest {
  protected:
    // A sound button with its icon image, started on the next frame.
    soudddss& soundButton() {
        GameObject& o = createObject("Sound");
        auto& s = o.addComponent<soudddss>();
        // The button and its image must share one object, because icon() reaches the image through
        // the button. The sprite starts as "none", so a start that sets no icon is noticed.
        s.musictoggleButton = o.addComponent<Button>();
        o.addComponent<Image>().sprite = "none";
        s.musicOnSprite = "on";
        s.musicOffSprite = "off";
        return s;
    }
    std::string icon(const soudddss& s) {
        return s.musictoggleButton->gameObject().getComponent<Image>()->sprite;
    }
};

TEST_F(FrontEndTest, SoundButtonsFlipTheStoredChoiceAndSetAFixedState) {
    enum Press { None, Off, On };
    struct Case {
        int stored;  // -1: no key yet
        Press press;
        int storedAfter;  // -1: still no key
        float volume;
        const char* icon;
        float volumeAtNextStart;
    };
    // A press flips the stored value but sets volume and icon to the state of that button. On with
    // 0 stored gives volume 1 and stores 1, so the next start is silent. Off with 1 stored gives
    // volume 0 and stores 0, so the next start is audible. Any value other than 0 counts as muted:
    // 7 flips to 0.
    const Case cases[] = {
        {-1, None, -1, 1, "on", 1},  // first start of the app
        {1, None, 1, 0, "off", 0},  {-1, Off, 1, 0, "off", 0}, {0, Off, 1, 0, "off", 0},
        {1, On, 0, 1, "on", 1},     {0, On, 1, 1, "on", 0},  // the on button while already on
        {1, Off, 0, 0, "off", 1},   {7, On, 0, 1, "on", 1},
    };
    for (const Case& c : cases) {
        if (c.stored < 0)
            Prefs::deleteKey("Muted");
        else
            Prefs::setInt("Muted", c.stored);
        // Neither silent nor full, so the start has to set the volume itself in every case.
        Audio::setVolume(0.5f);
        soudddss& s = soundButton();
        world.frame();
        if (c.press == Off) s.UpdateIconstop();
        // Despite its name, this call is the on button: the volume is 1 after it in every case.
        if (c.press == On) s.PasueMusic();
        const std::string what = "stored " + std::to_string(c.stored) + " press " +
                                 std::to_string(static_cast<int>(c.press));
        // The default of -1 tells a missing key from a stored 0. A start without a press must not
        // create the key.
        EXPECT_EQ(Prefs::getInt("Muted", -1), c.storedAfter) << what;
        EXPECT_FLOAT_EQ(Audio::volume(), c.volume) << what;
        EXPECT_EQ(icon(s), c.icon) << what;
        destroy(s.gameObject());
        // A second button stands for the next scene: it knows only the stored value, not what was
        // pressed before.
        soudddss& next = soundButton();
        world.frame();
        EXPECT_FLOAT_EQ(Audio::volume(), c.volumeAtNextStart) << what << ", next scene";
        destroy(next.gameObject());
    }
}

TEST_F(FrontEndTest, TheFirstMusicObjectIsKeptAndLaterOnesDestroyThemselves) {
    world.sceneOverrides["A"] = Json::parse(R"({"objects": [
        {"id": "m", "name": "MusicA", "components": [{"type": "Music"}, {"type": "AudioSource"}]},
        {"id": "s", "name": "Sound", "components": [{"type": "soudddss"}]}]})");
    world.sceneOverrides["B"] = Json::parse(R"({"objects": [
        {"id": "m", "name": "MusicB", "components": [{"type": "Music"}]}]})");
    ASSERT_TRUE(world.loadNow("A"));
    GameObject* first = findByName("MusicA");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Music::Instance.tryGet(), first->getComponent<Music>());
    ASSERT_TRUE(world.loadNow("B"));
    world.frame();
    // Compared by address, so a new object with the same name would not pass.
    EXPECT_EQ(findByName("MusicA"), first) << "kept across the load";
    EXPECT_EQ(findByName("MusicB"), nullptr);
    EXPECT_EQ(Music::Instance.tryGet(), first->getComponent<Music>());
    EXPECT_TRUE(first->getComponent<AudioSource>()->isPlaying());

    // The flip goes through the kept music object.
    Prefs::setInt("Muted", 0);
    first->getComponent<Music>()->ToggleSounds();
    EXPECT_EQ(Prefs::getInt("Muted"), 1);
    first->getComponent<Music>()->ToggleSounds();
    EXPECT_EQ(Prefs::getInt("Muted"), 0);
}

TEST_F(FrontEndTest, VolumeOverlayOpensClosesAndSetsTheVolumeWithoutStoringIt) {
    auto& panel = createObject("Settings").addComponent<Settiings>();
    panel.setingvol = createObject("Overlay");
    panel.cross = createObject("Cross");
    panel.s = createObject("S");
    // All three start hidden, so Setvol has to show each of them.
    for (auto* o : {&panel.setingvol, &panel.cross, &panel.s}) (*o)->setActive(false);
    Prefs::setInt("Muted", 0);
    panel.Setvol();
    for (auto* o : {&panel.setingvol, &panel.cross, &panel.s}) EXPECT_TRUE((*o)->activeSelf());
    panel.Volumelow();
    EXPECT_FLOAT_EQ(Audio::volume(), 0);
    panel.Volumeup();
    EXPECT_FLOAT_EQ(Audio::volume(), 1);
    panel.Crosvol();
    for (auto* o : {&panel.setingvol, &panel.cross, &panel.s}) EXPECT_FALSE((*o)->activeSelf());
    // The whole log is compared, so order and number count too. Both volume buttons write the same
    // line.
    EXPECT_EQ(newLog(), (std::vector<std::string>{"[info] volactive", "[info] vol button pressed",
                                                  "[info] vol button pressed", "[info] crosing"}));
    // Volumelow silenced the sound without touching the key, so the overlay does not change the
    // choice for the next start.
    EXPECT_EQ(Prefs::getInt("Muted"), 0);
}

TEST_F(FrontEndTest, PromotionTilesShowOnEveryIntervalthOpeningAcrossPanels) {
    struct Case {
        std::vector<int> intervals;  // one panel each
        std::vector<int> openings;   // which panel opens, in turn
        std::vector<bool> shown;     // its tile after each opening
    };
    // Every opening of any panel raises one shared counter. With intervals -3 and 1, two openings
    // of the first panel bring it to 2 and show nothing, then the second panel shows its tile and
    // resets it. The first panel then needs three openings, so -3 works like 3. An interval of 0
    // never shows the tile.
    const Case cases[] = {
        {{3}, {0, 0, 0, 0, 0, 0}, {false, false, true, false, false, true}},
        {{2, 2}, {0, 1, 0, 1, 0}, {false, true, false, true, false}},
        {{0}, {0, 0, 0}, {false, false, false}},
        {{-1}, {0, 0}, {true, true}},
        {{-3, 1}, {0, 0, 1, 0, 0, 0}, {false, false, true, false, false, true}},
        // A shown tile starts the count again for every panel.
        {{2, 3}, {0, 0, 1, 1, 1}, {false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        // The counter is shared by the whole program, so a count left by an earlier case would
        // shift every result.
        ShowManager::Instance().counter = 0;
        std::vector<CPShow*> panels;
        for (int interval : c.intervals) {
            GameObject& panel = createObject("Panel");
            // Inactive before the component is added, so that only the setActive(true) calls below
            // count as openings.
            panel.setActive(false);
            auto& cp = panel.addComponent<CPShow>();
            cp.interval = interval;
            cp.cPObject = createObject("Tile");
            panels.push_back(&cp);
        }
        for (std::size_t k = 0; k < c.openings.size(); ++k) {
            CPShow& cp = *panels[static_cast<std::size_t>(c.openings[k])];
            cp.gameObject().setActive(true);
            EXPECT_EQ(cp.cPObject->activeSelf(), c.shown[k])
                << "interval " << cp.interval << ", opening " << k + 1;
            cp.gameObject().setActive(false);
        }
        for (CPShow* cp : panels) destroy(cp->gameObject());
    }
}

TEST_F(FrontEndTest, TheCounterOutlivesSceneLoads) {
    ShowManager::Instance().counter = 0;
    const Json scene = Json::parse(R"({"objects": [
        {"id": "p", "name": "Panel", "components": [
            {"type": "CPShow", "fields": {"interval": 2, "cPObject": {"ref": "t"}}}]},
        {"id": "t", "name": "Tile"}]})");
    world.sceneOverrides["A"] = scene;
    world.sceneOverrides["B"] = scene;
    ASSERT_TRUE(world.loadNow("A"));
    // Loading a scene with an active panel is an opening too. Scene A brings the counter to 1,
    // below the interval of 2, and scene B brings it to 2, which shows the tile and resets the
    // counter to 0.
    EXPECT_FALSE(object("t").activeSelf());
    ASSERT_TRUE(world.loadNow("B"));
    EXPECT_TRUE(object("t").activeSelf());
    EXPECT_EQ(ShowManager::Instance().counter, 0);
}

TEST_F(FrontEndTest, PromoTileRotatesEvery20SecondsAndOpensTheGameOnShow) {
    GameObject& o = createObject("Promo");
    auto& promo = o.addComponent<PromoUpdater>();
    // Links and icons are matched by index through randomNumber, so both lists need the same
    // length and order.
    promo.GameLink = {"https://a.example/1", "https://a.example/2", "https://a.example/3"};
    promo.icons = {"one", "two", "three"};
    promo.cPImage = o.addComponent<Image>();
    world.settings().frameTime = 0.25;
    // Frames at which the game on show changed.
    std::vector<int> changes;
    int last = -1;
    for (int frame = 0; frame < 4 * 200; ++frame) {
        world.frame();
        ASSERT_EQ(promo.cPImage->sprite, promo.icons[promo.randomNumber]) << "frame " << frame;
        // The first frame is left out because `last` is still -1 and any pick would look like a
        // change.
        if (frame > 0 && promo.randomNumber != last) changes.push_back(frame);
        last = promo.randomNumber;
    }
    ASSERT_GE(changes.size(), 3u);
    EXPECT_LE(changes.front(), 80);
    // At 0.25 s a frame, 20 s are 80 frames. A multiple is accepted because a pick equal to the
    // one before leaves no visible change, which makes a gap of 160 or more.
    for (int f : changes) EXPECT_EQ((f - changes.front()) % 80, 0) << "a change at frame " << f;

    promo.OpenGameLink();
    EXPECT_EQ(dynamic_cast<const HeadlessApp&>(world.appServices()).openedUrls(),
              std::vector<std::string>{promo.GameLink[promo.randomNumber]});

    // Disabled, the rotation stops, and enabling it again does not restart it.
    promo.setEnabled(false);
    promo.setEnabled(true);
    const std::string shown = promo.cPImage->sprite;
    // A mark that no rotation would write: any new pick replaces it. The 240 frames that follow
    // are 60 s, enough for three rotations.
    promo.cPImage->sprite = "kept";
    for (int frame = 0; frame < 4 * 60; ++frame) world.frame();
    EXPECT_EQ(promo.cPImage->sprite, "kept") << "was " << shown;
}

TEST_F(FrontEndTest, CheckReportsTilesVehicleListsAndSplashScreensThatCannotWork) {
    const std::string f = "tests/fixtures/frontend/check_front_end.json";
    // The lists are compared whole, so a missing, extra or reordered report fails the test. Each
    // report starts with the path as it was passed in.
    EXPECT_EQ(checkSceneFile(f),
              (std::vector<std::string>{
                  f + ": object 'noGames': field 'GameLink': not set",
                  f + ": object 'tooFewIcons': field 'icons': fewer icons than GameLink entries",
                  f + ": object 'noVehicles': field 'Players': not set",
                  f + ": object 'splashLoop': field 'NextScene': loads the splash screen again "
                      "(normally MainMenu)",
                  f + ": object 'fewLocks': field 'LocksImage': fewer lock icons than LevelButtons",
              }));
}

}  // namespace
}  // namespace rescue::sessiontest
