// Level selection and vehicle selection: which levels and vehicles open, paging, playing, and the
// panels that follow the chosen vehicle.
#include "../session/session_fixture.h"
#include "frontend/level_selection.h"
#include "frontend/player_selection.h"
#include "platform/scene.h"

namespace rescue::sessiontest {
namespace {

// Drives the level list, the vehicle list and the components that react to the chosen vehicle,
// without any scene file. The helpers build a screen from fresh objects, setLevel stores the
// progress, and the next world.frame() starts the components, so a test fills in fields between
// building and that frame. Choices leave the screens through session(), as CurrentLevel and
// CurrentPlayer, and the panel tests set CurrentPlayer directly to see what follows from it. Tests
// that load a scene replace it with an empty one through world.sceneOverrides.
class SelectionTest : public SessionTest {
  protected:
    GameObject& make(const std::string& name) { return createObject(name); }

    // A level list of `n` buttons, each with its lock icon.
    LevelSelection& levelList(int n) {
        // Button j and lock j belong to the same level, j + 1, so both lists must grow together.
        GameObject& o = make("Levels");
        auto& ls = o.addComponent<LevelSelection>();
        GameObject& loading = make("Loading");
        ls.LoadingScreen = loading;
        ls.FillBar = loading.addComponent<Slider>();
        for (int j = 0; j < n; ++j) {
            ls.LevelButtons.push_back(make("Level" + std::to_string(j + 1)).addComponent<Button>());
            ls.LocksImage.push_back(make("Lock" + std::to_string(j + 1)));
        }
        return ls;
    }

    // A vehicle list of `n` entries with the screen's parts.
    PlayerSelection& vehicleList(int n) {
        auto& ps = make("Selection").addComponent<PlayerSelection>();
        Selection_Elements& ui = ps.Selection_UI;
        GameObject& loading = make("Loading");
        ui.LoadingScreen = loading;
        ui.FillBar = loading.addComponent<Slider>();
        ui.Speed_Bar = make("Speed").addComponent<Image>();
        ui.Handling_Bar = make("Handling").addComponent<Image>();
        ui.Acceleration_Bar = make("Acceleration").addComponent<Image>();
        ui.InfoText = make("Info").addComponent<TextLabel>();
        ui.PlayBtn = make("Play");
        ui.NextBtn = make("Next");
        ui.PrevBtn = make("Prev");
        ui.LockImage = make("Lock");
        ui.TextOnLock_mode = make("LockText");
        for (int i = 0; i < n; ++i) {
            PlayerAttributes p;
            p.PlayerObject = make("Vehicle" + std::to_string(i));
            // The text only numbers the entry: vehicle 0 says "needs level 3" whatever its
            // LevelRequired is.
            p.Info = "needs level " + std::to_string(i + 3);
            // The three values differ within a vehicle and from one vehicle to the next, so a
            // mixed-up bar or a stale one shows. Vehicle 1 gets 20, 51 and 99.
            p.Speed = 10 * (i + 1);
            p.Handling = 50 + i;
            p.Acceleration = 100 - i;
            ps.Players.push_back(p);
        }
        return ps;
    }

    void setLevel(int level) {
        // Replaces the whole saved state, so the progress of an earlier case cannot leak into the
        // next one.
        SaveData::Instance() = SaveData(false, level, 0);
        session().Initialized = true;
    }
};

TEST_F(SelectionTest, LevelButtonsOpenByProgressOrByPlayableLevels) {
    struct Case {
        bool locked;
        int level;
        int playable;
        int buttons;
        int open;  // the first `open` buttons are open, the rest locked
    };
    // With `locked` set, the number of open buttons is the smallest of level, playable and
    // buttons: level 9 with 6 playable and 8 buttons opens 6. Without it the level does not count:
    // level 1 with 4 playable and 6 buttons opens 4. Zero progress or zero playable levels opens
    // none.
    const Case cases[] = {
        {true, 3, 6, 6, 3},  {true, 13, 12, 12, 12},  {true, 1, 6, 4, 1}, {true, 9, 6, 8, 6},
        {false, 1, 4, 6, 4}, {false, 13, 12, 14, 12}, {true, 0, 6, 3, 0}, {false, 3, 0, 2, 0},
    };
    for (const Case& c : cases) {
        setLevel(c.level);
        LevelSelection& ls = levelList(c.buttons);
        ls.Locked = c.locked;
        ls.PlayableLevels = c.playable;
        // Every button starts the other way round, so each one must be set.
        for (int j = 0; j < c.buttons; ++j) {
            ls.LevelButtons[j]->interactable = j >= c.open;
            ls.LocksImage[j]->setActive(j < c.open);
        }
        world.frame();
        for (int j = 0; j < c.buttons; ++j) {
            const bool open = j < c.open;
            EXPECT_EQ(ls.LevelButtons[j]->interactable, open)
                << "locked " << c.locked << " level " << c.level << " button " << j + 1;
            EXPECT_EQ(ls.LocksImage[j]->activeSelf(), !open)
                << "locked " << c.locked << " level " << c.level << " lock " << j + 1;
        }
        // levelList leaves the loading screen active, so it is the selection that hides it at the
        // start.
        EXPECT_FALSE(ls.LoadingScreen->activeSelf());
        for (auto& b : ls.LevelButtons) destroy(b->gameObject());
        for (auto& l : ls.LocksImage) destroy(*l);
        destroy(ls.gameObject());
        world.frame();
    }
}

TEST_F(SelectionTest, ChoosingALevelRecordsItBeforeTheVehicleSelectionLoads) {
    world.sceneOverrides["PlayerSelection"] = Json{{"objects", Json::array()}};
    world.sceneOverrides["LevelSelection_animals"] = Json{{"objects", Json::array()}};
    // The list is built after this load, because objects of the previous scene do not normally
    // survive one.
    ASSERT_TRUE(world.loadNow("LevelSelection_animals"));
    setLevel(6);
    LevelSelection& ls = levelList(6);
    ls.NextScene = Scenes::PlayerSelection;
    world.frame();
    ls.PlayLevel(5);
    // No frame has run since PlayLevel, so the choice is already recorded while the old scene is
    // still active.
    EXPECT_EQ(session().CurrentLevel, 5);
    EXPECT_EQ(session().SessionStatus, 1);
    EXPECT_TRUE(ls.LoadingScreen->activeSelf());
    ASSERT_TRUE(ls.async);
    std::vector<float> bar;
    // The limit of 20 readings ends the loop if the load never finishes.
    while (world.activeScene() == "LevelSelection_animals" && bar.size() < 20) {
        world.frame();
        // The frame may have switched scenes and taken the list with it, so the scene is checked
        // again before the bar is read.
        if (world.activeScene() == "LevelSelection_animals") bar.push_back(ls.FillBar->value());
    }
    EXPECT_EQ(world.activeScene(), "PlayerSelection");
    // The bar is read once per frame from empty to full, in steps of a fifth, and the old scene is
    // still there when it reaches 1.
    const std::vector<float> expected = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
    ASSERT_EQ(bar.size(), expected.size());
    for (std::size_t i = 0; i < bar.size(); ++i) EXPECT_NEAR(bar[i], expected[i], 1e-5) << i;
}

TEST_F(SelectionTest, VehiclesUnlockWhenTheProgressIsStrictlyGreater) {
    struct Case {
        int level;
        bool presetSecond;  // the scene already unlocked vehicle 1
        bool second;
        bool third;
    };
    // The thresholds below are 2 and 4. Level 2 does not open the second vehicle but level 3 does,
    // and level 4 does not open the third but level 5 does. In the last case level 1 is too low,
    // yet the unlock preset by the scene stays.
    const Case cases[] = {
        {2, false, false, false}, {3, false, true, false}, {4, false, true, false},
        {5, false, true, true},   {1, true, true, false},
    };
    for (const Case& c : cases) {
        setLevel(c.level);
        PlayerSelection& ps = vehicleList(3);
        ps.Selection_UI.Ambulance2 = 2;
        ps.Selection_UI.Ambulance3 = 4;
        ps.Selection_UI.IsUnlocl_Ambulance2 = c.presetSecond;
        world.frame();
        const Selection_Elements& ui = ps.Selection_UI;
        EXPECT_EQ(ui.IsUnlocl_Ambulance2, c.second) << "level " << c.level;
        EXPECT_EQ(ui.IsUnlocl_Ambulance3, c.third) << "level " << c.level;
        // The first vehicle has no unlock flag and can be played at every level.
        const bool playable[] = {true, c.second, c.third};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ps.current, i);
            EXPECT_EQ(ui.PlayBtn->activeSelf(), playable[i])
                << "level " << c.level << " vehicle " << i;
            EXPECT_EQ(ui.LockImage->activeSelf(), !playable[i])
                << "level " << c.level << " vehicle " << i;
            EXPECT_EQ(ui.TextOnLock_mode->activeSelf(), !playable[i]);
            // After the last vehicle this call goes past the end, which must do no harm.
            ps.Next();
        }
        destroy(ps.gameObject());
    }
}

TEST_F(SelectionTest, PagingShowsOneVehicleWithItsBarsAndNeverLeavesTheList) {
    // With one vehicle both arrows stay hidden, and Next and Previous must leave current at 0.
    for (int n : {1, 2, 3}) {
        setLevel(1);
        PlayerSelection& ps = vehicleList(n);
        world.frame();
        const Selection_Elements& ui = ps.Selection_UI;
        auto expectShown = [&](int c, const char* step) {
            EXPECT_EQ(ps.current, c) << n << " vehicles, " << step;
            EXPECT_EQ(ui.PrevBtn->activeSelf(), c > 0) << n << " vehicles, " << step;
            EXPECT_EQ(ui.NextBtn->activeSelf(), c < n - 1) << n << " vehicles, " << step;
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(ps.Players[i].PlayerObject->activeSelf(), i == c) << step << " " << i;
            // Each bar is filled with its value divided by 100. For the third vehicle, c = 2,
            // speed 30 gives 0.3, handling 52 gives 0.52 and acceleration 98 gives 0.98.
            EXPECT_FLOAT_EQ(ui.Speed_Bar->fillAmount(), 0.1f * static_cast<float>(c + 1));
            EXPECT_FLOAT_EQ(ui.Handling_Bar->fillAmount(), static_cast<float>(50 + c) / 100);
            EXPECT_FLOAT_EQ(ui.Acceleration_Bar->fillAmount(), static_cast<float>(100 - c) / 100);
        };
        expectShown(0, "start");
        for (int c = 1; c < n; ++c) {
            ps.Next();
            expectShown(c, "next");
        }
        ps.Next();  // a tap past the last entry
        expectShown(n - 1, "next past the end");
        for (int c = n - 2; c >= 0; --c) {
            ps.Previous();
            expectShown(c, "previous");
        }
        ps.Previous();
        expectShown(0, "previous past the start");
        destroy(ps.gameObject());
    }
    // Searching with rfind from position 0 matches only at the start of the line, so this tests
    // for a prefix. The log is read once, after all three list sizes.
    for (const std::string& line : newLog())
        EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
}

TEST_F(SelectionTest, InfoTextFollowsLevelRequiredButPlayingFollowsTheUnlock) {
    setLevel(3);
    PlayerSelection& ps = vehicleList(2);
    // At level 3 a requirement of 4 locks the first entry, while a requirement of 3 leaves the
    // second one open. Reaching LevelRequired is enough here, whereas Ambulance2 must be exceeded.
    ps.Players[0].LevelRequired = 4;
    ps.Players[1].LevelRequired = 3;
    ps.Selection_UI.Ambulance2 = 1;
    world.frame();
    EXPECT_TRUE(ps.Players[0].Locked);
    EXPECT_EQ(ps.Selection_UI.InfoText->text, "needs level 3");
    EXPECT_TRUE(ps.Selection_UI.PlayBtn->activeSelf()) << "the first vehicle is always playable";
    ps.Next();
    EXPECT_FALSE(ps.Players[1].Locked);
    // An entry that is not Locked clears the text, and going back must bring it in again.
    EXPECT_EQ(ps.Selection_UI.InfoText->text, "");
    ps.Previous();
    EXPECT_EQ(ps.Selection_UI.InfoText->text, "needs level 3");
}

TEST_F(SelectionTest, PlayingTheThirdVehicleRecordsVehicle3AndLoadsTheLevelScene) {
    world.sceneOverrides["Civilians_scene"] = Json{{"objects", Json::array()}};
    setLevel(9);
    PlayerSelection& ps = vehicleList(3);
    ps.NextScene = Scenes::Civilians_scene;
    world.frame();
    ps.Next();
    ps.Next();
    ps.PlayLevel();
    // current counts from 0 and CurrentPlayer from 1, so two steps of Next end at index 2 and
    // record vehicle 3.
    EXPECT_EQ(session().CurrentPlayer, 3);
    EXPECT_EQ(session().SessionStatus, 1);
    EXPECT_TRUE(ps.Selection_UI.LoadingScreen->activeSelf());
    float last = -1;
    for (int i = 0; i < 20 && world.activeScene() != "Civilians_scene"; ++i) {
        // Read before the frame, since the bar may be gone once that frame has switched scenes.
        // `last` therefore ends as the value shown just before the switch.
        last = ps.Selection_UI.FillBar->value();
        world.frame();
    }
    EXPECT_EQ(world.activeScene(), "Civilians_scene");
    EXPECT_FLOAT_EQ(last, 1);
}

TEST_F(SelectionTest, PanelsOfTheChosenVehicle) {
    struct Case {
        int player;
        // -1 leaves the object as it was (shown); 0 hidden; 1 shown
        int select[3];
        int controls[3];
    };
    // The numbers do not line up: vehicle 1 shows levelselect2 and vehicle 2 shows levelselect1.
    // Vehicle 1 also leaves p1controls untouched instead of showing it, and a number outside 1 to
    // 3 changes nothing.
    const Case cases[] = {
        {1, {0, 1, 0}, {-1, 0, 0}},
        {2, {1, 0, 0}, {0, 1, 0}},
        {3, {0, 0, 1}, {0, 0, 1}},
        {4, {-1, -1, -1}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        session().CurrentPlayer = c.player;
        GameObject& host = make("Panels");
        auto& la = host.addComponent<Levelsactive>();
        auto& lp = host.addComponent<LevelselectonPlayer>();
        // Pointers to the fields let one loop fill and check all three by index.
        Ref<GameObject>* select[] = {&la.levelselect1, &la.levelselect2, &la.levelselect3};
        Ref<GameObject>* controls[] = {&lp.p1controls, &lp.p2controls, &lp.p3controls};
        for (int i = 0; i < 3; ++i) {
            *select[i] = make("select");
            *controls[i] = make("controls");
            // Starting shown makes "shown" and "left alone" differ from "hidden".
            (*select[i])->setActive(c.select[i] != 1);
            (*controls[i])->setActive(c.controls[i] != 1);
        }
        lp.DialougeBox = make("Dialogue");
        world.frame();
        for (int i = 0; i < 3; ++i) {
            // An object left alone started out shown, so -1 and 1 both expect it to be active.
            EXPECT_EQ((*select[i])->activeSelf(), c.select[i] != 0)
                << "vehicle " << c.player << " levelselect" << i + 1;
            EXPECT_EQ((*controls[i])->activeSelf(), c.controls[i] != 0)
                << "vehicle " << c.player << " p" << i + 1 << "controls";
        }
        EXPECT_TRUE(lp.DialougeBox->activeSelf());
        lp.skip();
        EXPECT_FALSE(lp.DialougeBox->activeSelf());
        destroy(host);
    }
}

TEST_F(SelectionTest, HelicopterModeShowsItsObjectsOnlyForTheHelicopter) {
    // Only vehicle 1 hides the parts. The numbers 2, 3 and even 0 show them.
    const std::pair<int, bool> cases[] = {{1, false}, {2, true}, {3, true}, {0, true}};
    for (auto [player, shown] : cases) {
        session().CurrentPlayer = player;
        GameObject& host = make("Mode");
        auto& mode = host.addComponent<helicoptermode>();
        for (int i = 0; i < 2; ++i) {
            mode.Array.push_back(make("part"));
            // Vehicle 2 must show what starts hidden; the others must leave it shown.
            mode.Array.back()->setActive(player != 2);
        }
        world.frame();
        for (auto& part : mode.Array) EXPECT_EQ(part->activeSelf(), shown) << "vehicle " << player;
        destroy(host);
    }
}

}  // namespace
}  // namespace rescue::sessiontest
