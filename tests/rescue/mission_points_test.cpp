// The per-level placers (every level, both vehicles, none for a third) and vehicle parking.
#include "rescue/mission_points.h"

#include <map>
#include <sstream>

#include "platform/minimap.h"
#include "rescue/spawning_vehicles.h"
#include "rescue_fixture.h"
#include "runtime/scene_check.h"

namespace rescue::rescuetest {
namespace {

// A placer's fields: single points, and lists (given nine entries, more than any plan handles).
struct Placer {
    // Null in the two shared tables below. as() must fill it in before placerScene() writes it out
    // as the component type.
    const char* type;
    // Each name serves both as the placer's field and as the id of the one object that field
    // refers to.
    std::vector<const char*> points;
    // Each name stands for kListLength objects with ids NAME_0 to NAME_8.
    std::vector<const char*> lists;
};

// Levels nine and ten use the same field names and differ in component type alone, so the type
// stays null here. Use this table through as().
const Placer kNineTen{nullptr,
                      {"WTfireplace1", "WTfireplace2", "WTFinishmainpoint", "Helifinishmainpoint"},
                      {"Animalpickpoint", "WTLastfinishpoint", "HeliLastfinishpoint"}};
// Here WTfirepoint is a list, whereas the table above has two single fire points, so the two
// tables can't be merged.
const Placer kElevenTwelve{
    nullptr,
    {"WTfinishpoint", "Helifinishpoint"},
    {"WTfirepoint", "Animalpickpoint", "WTLastfinishpoint", "HeliLastfinishpoint"}};

// Takes the placer by value, so the shared table keeps its null type and can be used again for the
// next level.
Placer as(const char* type, Placer p) {
    p.type = type;
    return p;
}

// Keyed by level, from 2 to 12. Spelling and capitals differ from level to level
// (watertankfirepoint, WTFirePoint, WTfirepoint) and must match the component's fields exactly,
// because these strings become the field keys in the scene.
const std::map<int, Placer> kPlacers = {
    {2, {"ActivePointsLevelTwo", {}, {"watertankfirepoint"}}},
    {3,
     {"ActivePointsLevelThree",
      {"watertankfinishpoint", "helifinishpoint", "watertanklastfinishpoint1",
       "helilastfinishpoint1", "watertanklastfinishpoint2", "helilastfinishpoint2",
       "helianimalpoint2"},
      {"watertankfirepoint"}}},
    {4,
     {"ActivePointsLevelFour",
      {"WTFirePoint", "WTfinishpoint", "Helifinishpoint", "WTfinalfinishpoint",
       "Helifinalfinishpoint"},
      {}}},
    {5,
     {"ActivePointsLevelFive",
      {"WTfirepoint", "WTfinishpoint", "helifinishpoint", "WTFP1", "HFP1", "WTFP2", "HFP2", "WTFP3",
       "HFP3", "WTFP4", "HFP4", "WTFP5", "HFP5", "WTFP6", "HFP6", "WTFP7", "HFP7"},
      {"helianimalpoints"}}},
    {6, {"ActivePointsLevelSix", {}, {"WTFP"}}},
    {7,
     {"ActivePointsLevelSeven",
      {"WTFP1", "WTFP2", "WTFPfinishpoint", "HELIfinishpoint"},
      {"HeliAnimalpoints", "HeliLastFinishPoint", "WTlastFinishPoint"}}},
    {8,
     {"ActivePointsLevelEight",
      {"WTfirepoint", "WTfinishmainpoint", "Helifinishmainpoint"},
      {"Helianimalpickpoint", "WTlastfinishpoint", "Helilastfinishpoint"}}},
    {9, as("ActivePointsLevelNine", kNineTen)},
    {10, as("ActivePointsLevelTen", kNineTen)},
    {11, as("ActivePointsLevelEleven", kElevenTwelve)},
    {12, as("ActivePointsLevelTwelve", kElevenTwelve)},
};

// What a branch does, as lines "show|hide|unmark|hide+unmark FIELD [FIRST-LAST]"; points not
// named keep their state and marker.
struct Branch {
    // The level selects the placer in kPlacers. Player 1 is the water tanker and 2 the helicopter.
    int level, player;
    // The words are separated by spaces and a range includes both ends. expectationsOf() ignores
    // an unknown verb silently, so a misspelt one would expect the point to stay as it was.
    std::vector<std::string> does;
};

// What a row leaves out is tested too. Level 3 with vehicle 2 does not name helianimalpoint2, so
// that point must keep its state and marker, and entries 2 to 8 of watertankfirepoint must stay
// untouched for both vehicles. A plain "hide" also expects the marker to stay on.
const std::vector<Branch> kBranches = {
    {2, 1, {"show watertankfirepoint 0-3"}},
    {2, 2, {"hide watertankfirepoint 0-3"}},
    {3,
     1,
     {"show watertankfirepoint 0-1", "show watertankfinishpoint", "hide+unmark helifinishpoint",
      "show watertanklastfinishpoint1", "hide+unmark helilastfinishpoint1",
      "show watertanklastfinishpoint2", "hide+unmark helilastfinishpoint2",
      "hide+unmark helianimalpoint2"}},
    {3,
     2,
     {"hide watertankfirepoint 0-1", "hide+unmark watertankfinishpoint", "show helifinishpoint",
      "hide+unmark watertanklastfinishpoint1", "show helilastfinishpoint1",
      "hide+unmark watertanklastfinishpoint2", "show helilastfinishpoint2"}},
    {4,
     1,
     {"show WTFirePoint", "show WTfinishpoint", "hide+unmark Helifinishpoint",
      "show WTfinalfinishpoint", "hide+unmark Helifinalfinishpoint"}},
    {4,
     2,
     {"hide WTFirePoint", "hide+unmark WTfinishpoint", "show Helifinishpoint",
      "hide+unmark WTfinalfinishpoint", "show Helifinalfinishpoint"}},
    {5,
     1,
     {"show WTfirepoint", "show WTfinishpoint", "hide+unmark helifinishpoint", "show WTFP1",
      "show WTFP2", "show WTFP3", "show WTFP4", "show WTFP5", "show WTFP6", "show WTFP7",
      "hide+unmark HFP1", "hide+unmark HFP2", "hide+unmark HFP3", "hide+unmark HFP4",
      "hide+unmark HFP5", "hide+unmark HFP6", "hide+unmark HFP7",
      "hide+unmark helianimalpoints 0-5"}},
    {5,
     2,
     {"hide WTfirepoint", "hide+unmark WTfinishpoint", "hide+unmark WTFP1", "hide+unmark WTFP2",
      "hide+unmark WTFP3", "hide+unmark WTFP4", "hide+unmark WTFP5", "hide+unmark WTFP6",
      "hide+unmark WTFP7", "show HFP1", "show HFP2", "show HFP3", "show HFP4", "show HFP5",
      "show HFP6", "show HFP7"}},
    {6, 1, {}},
    {6, 2, {"hide WTFP 0-2"}},
    {7,
     1,
     {"hide+unmark HELIfinishpoint", "hide+unmark HeliAnimalpoints 0-3",
      "hide+unmark HeliLastFinishPoint 0-4"}},
    {7,
     2,
     {"hide WTFP1", "hide WTFP2", "hide+unmark WTFPfinishpoint",
      "hide+unmark WTlastFinishPoint 0-4"}},
    {8,
     1,
     {"hide+unmark Helifinishmainpoint", "hide+unmark Helianimalpickpoint 0-6",
      "hide+unmark Helilastfinishpoint 0-7"}},
    {8,
     2,
     {"hide WTfirepoint", "hide+unmark WTfinishmainpoint", "hide+unmark WTlastfinishpoint 0-7"}},
    {9,
     1,
     {"hide+unmark Helifinishmainpoint", "hide+unmark Animalpickpoint 0-4",
      "hide+unmark HeliLastfinishpoint 0-5"}},
    {9,
     2,
     {"hide WTfireplace1", "hide WTfireplace2", "hide+unmark WTFinishmainpoint",
      "hide+unmark WTLastfinishpoint 0-5"}},
    {10,
     1,
     {"hide+unmark Helifinishmainpoint", "hide+unmark Animalpickpoint 0-4",
      "hide+unmark HeliLastfinishpoint 0-5"}},
    {10,
     2,
     {"hide WTfireplace1", "hide WTfireplace2", "hide+unmark WTFinishmainpoint",
      "hide+unmark WTLastfinishpoint 0-5"}},
    {11,
     1,
     {"hide+unmark Helifinishpoint", "hide+unmark Animalpickpoint 0-3",
      "hide+unmark HeliLastfinishpoint 0-4"}},
    {11,
     2,
     {"hide WTfirepoint 0-4", "hide+unmark WTfinishpoint", "hide+unmark WTLastfinishpoint 0-4"}},
    {12,
     1,
     {"hide+unmark Helifinishpoint", "hide+unmark Animalpickpoint 0-5",
      "hide+unmark HeliLastfinishpoint 0-6"}},
    {12,
     2,
     {"hide WTfirepoint 0-6", "hide+unmark WTfinishpoint", "hide+unmark WTLastfinishpoint 0-6"}},
};

// The defaults describe a point that no branch touches: its active state stays as loaded and its
// marker stays shown.
struct Expected {
    // Keep differs from Shown and Hidden in that the expected state then depends on how the scene
    // was loaded.
    enum Visibility { Keep, Shown, Hidden } visibility = Keep;
    bool unmarked = false;
};

// Expectations by point id ("FIELD" or "FIELD_K").
std::map<std::string, Expected> expectationsOf(const Branch& b) {
    // Ids absent from this map are expected to be untouched; the caller substitutes a default
    // Expected for them.
    std::map<std::string, Expected> out;
    for (const std::string& line : b.does) {
        std::istringstream in(line);
        std::string op, field, range;
        in >> op >> field >> range;
        std::vector<std::string> ids;
        // A line of two words leaves range empty and names a single point, whose id is the bare
        // field name.
        if (range.empty()) {
            ids.push_back(field);
        } else {
            // For "hide+unmark HeliLastfinishpoint 0-5" first is 0 and last is 5, which gives the
            // six ids HeliLastfinishpoint_0 to HeliLastfinishpoint_5.
            const int first = std::stoi(range.substr(0, range.find('-')));
            const int last = std::stoi(range.substr(range.find('-') + 1));
            for (int k = first; k <= last; ++k) ids.push_back(field + "_" + std::to_string(k));
        }
        for (const std::string& id : ids) {
            // Creates the entry on first mention. If two lines name the same id, the later one
            // changes the visibility while an earlier unmark remains.
            Expected& e = out[id];
            if (op == "show") e.visibility = Expected::Shown;
            if (op == "hide" || op == "hide+unmark") e.visibility = Expected::Hidden;
            // "unmark" alone leaves the visibility at Keep, so hiding a marker and hiding its
            // object are expected separately.
            if (op == "unmark" || op == "hide+unmark") e.unmarked = true;
        }
    }
    return out;
}

// The longest range in kBranches is 0-7, so entry 8 of every list lies beyond what a branch
// handles. A placer that ran over its whole list would change that entry and fail the test.
constexpr int kListLength = 9;

// A scene with every point of the placer (each with a minimap marker) shown or hidden, and the
// placer under `root`, an object shown or hidden as given.
Json placerScene(const Placer& p, bool pointsShown, bool rootShown = true) {
    Json objects = Json::array();
    Json fields = Json::object();
    // Adds the object to the scene and returns the reference to store in the field, so an object
    // and the reference to it always share one id.
    auto point = [&](const std::string& id) {
        objects.push_back({{"id", id},
                           {"name", id},
                           {"active", pointsShown},
                           {"components", Json::array({{{"type", "MinimapMarker"}}})}});
        return Json{{"ref", id}};
    };
    for (const char* f : p.points) fields[f] = point(f);
    for (const char* f : p.lists) {
        Json list = Json::array();
        for (int k = 0; k < kListLength; ++k)
            list.push_back(point(f + std::string("_") + std::to_string(k)));
        fields[f] = list;
    }
    // The level goes in last. Tests that edit the placer's fields reach them through
    // objects.back() and its first child, so nothing may be appended after it.
    objects.push_back(
        {{"id", "level"},
         {"name", "Level"},
         {"active", rootShown},
         {"children",
          Json::array({{{"id", "placer"},
                        {"name", "Placer"},
                        {"components", Json::array({{{"type", p.type}, {"fields", fields}}})}}})}});
    return Json{{"objects", objects}};
}

class MissionPointsTest : public RescueTest {
  protected:
    // Returns void because ASSERT_TRUE requires it. A failed load ends this helper, not the test
    // that called it.
    void load(const Json& scene) {
        world.sceneOverrides["Points"] = scene;
        ASSERT_TRUE(world.loadNow("Points"));
    }
    GameObject& point(const std::string& id) { return *world.sceneIds().at(id); }
    // Every point id of a placer.
    static std::vector<std::string> ids(const Placer& p) {
        // Builds the same ids as placerScene() and expectationsOf(). The FIELD_K form has to agree
        // in all three, or lookups here would miss the expectations and treat the points as
        // untouched.
        std::vector<std::string> out(p.points.begin(), p.points.end());
        for (const char* f : p.lists)
            for (int k = 0; k < kListLength; ++k)
                out.push_back(f + std::string("_") + std::to_string(k));
        return out;
    }
};

TEST_F(MissionPointsTest, EachLevelShowsTheChosenVehiclesPointsAndUnmarksTheOthers) {
    // A copy, so that the cases for a third vehicle can be added to the table's 22 rows. With
    // eleven more that makes 33 cases, each loaded twice.
    std::vector<Branch> cases = kBranches;
    for (int level = 2; level <= 12; ++level) cases.push_back({level, 3, {}});  // no branch runs
    for (const Branch& b : cases) {
        const Placer& placer = kPlacers.at(b.level);
        const auto expected = expectationsOf(b);
        // Both starting states are needed. With points already shown, a "show" looks the same as
        // doing nothing, and with points hidden the same holds for "hide".
        for (bool initiallyShown : {true, false}) {
            // Set before the load, because the placer picks its branch from this value when it
            // runs.
            session().CurrentPlayer = b.player;
            session().CurrentLevel = 1;  // a placer reads only the vehicle
            load(placerScene(placer, initiallyShown));
            frames(1);
            for (const std::string& id : ids(placer)) {
                auto it = expected.find(id);
                // For level 2 with vehicle 1, watertankfirepoint_3 is found and must be shown,
                // while watertankfirepoint_4 is not found and gets the default, so it keeps its
                // initial state.
                const Expected e = it == expected.end() ? Expected{} : it->second;
                const bool active = e.visibility == Expected::Keep
                                        ? initiallyShown
                                        : e.visibility == Expected::Shown;
                GameObject& o = point(id);
                EXPECT_EQ(o.activeSelf(), active)
                    << placer.type << " vehicle " << b.player << " " << id << " initially "
                    << (initiallyShown ? "shown" : "hidden");
                // The marker is read even on a hidden object, since its shown flag is separate
                // from the object's active state.
                EXPECT_EQ(o.getComponent<MinimapMarker>()->shown, !e.unmarked)
                    << placer.type << " vehicle " << b.player << " " << id;
            }
        }
    }
    // Checked once after all the loads: with full lists and a marker on every point, no branch may
    // log anything.
    EXPECT_TRUE(newLog().empty());
}

// The placer runs once, when its level content is first shown, with the vehicle chosen then.
TEST_F(MissionPointsTest, RunsWhenTheLevelContentIsFirstShown) {
    // Level 2 suits this test because its two branches do opposite things to the same four points,
    // so the state of a point tells which branch ran.
    const Placer& placer = kPlacers.at(2);
    session().CurrentPlayer = 1;
    load(placerScene(placer, false, false));
    // Vehicle 1's branch would show point 0, so its staying hidden proves that the placer has not
    // run under the hidden level.
    frames(3);
    EXPECT_FALSE(point("watertankfirepoint_0").activeSelf());
    // Changed between loading and showing, so that a vehicle remembered from load time would give
    // the wrong branch.
    session().CurrentPlayer = 2;
    // Shown by hand so that the helicopter's "hide" has a visible effect on it.
    point("watertankfirepoint_0").setActive(true);
    point("level").setActive(true);
    frames(1);
    EXPECT_FALSE(point("watertankfirepoint_0").activeSelf()) << "the helicopter's branch";
    // This point was hidden from the start; the tanker's branch would have shown it.
    EXPECT_FALSE(point("watertankfirepoint_3").activeSelf());
    // Back to the tanker, whose branch would show point 0 again if hiding and showing the level
    // ran the placer a second time.
    session().CurrentPlayer = 1;
    point("level").setActive(false);
    point("level").setActive(true);
    frames(1);
    EXPECT_FALSE(point("watertankfirepoint_0").activeSelf()) << "not run again";
}

TEST_F(MissionPointsTest, ShortListsAndMissingMarkersAreLoggedAndTheLevelGoesOn) {
    const Placer& placer = kPlacers.at(8);
    Json scene = placerScene(placer, true);
    // A reference into the scene, so the edits below change what load() receives. The path is the
    // last object (the level), its first child (the placer) and that child's one component.
    Json& fields = scene["objects"].back()["children"][0]["components"][0]["fields"];
    // Cuts the list to its first entry, though vehicle 1's branch on level 8 handles entries 0 to
    // 7. The other seven objects it needs stay in the scene, but the field no longer refers to
    // them.
    fields["Helilastfinishpoint"] = Json::array({fields["Helilastfinishpoint"][0]});
    session().CurrentPlayer = 1;
    load(scene);
    frames(1);
    bool error = false;
    // rfind with position 0 matches at the start of the line alone, so an "[error]" later in the
    // text does not count.
    for (const std::string& line : newLog()) error |= line.rfind("[error]", 0) == 0;
    EXPECT_TRUE(error);
    // The entry that does exist must still be handled despite the error.
    EXPECT_FALSE(point("Helilastfinishpoint_0").activeSelf());
}

// `rescue check` reports what a placer's branches need: set points, long enough lists, markers
// on the points they unmark; each problem once.
TEST_F(MissionPointsTest, CheckReportsWhatTheBranchesNeed) {
    // Collects the reports as "FIELD: MESSAGE" strings in the order they arrive, so that one
    // comparison covers content, order and repeats.
    struct Problems : SceneCheckReport {
        std::vector<std::string> lines;
        void problem(std::string_view field, std::string_view message) override {
            lines.push_back(std::string(field) + ": " + std::string(message));
        }
    };
    const Placer& placer = kPlacers.at(8);
    Json scene = placerScene(placer, true);
    Json& fields = scene["objects"].back()["children"][0]["components"][0]["fields"];
    fields["Helilastfinishpoint"] = Json::array({fields["Helilastfinishpoint"][0]});
    // A null reference is reported as "not set", unlike a short list, which is reported with its
    // length.
    fields["WTfirepoint"] = nullptr;
    load(scene);
    // placerScene() gives every point a marker, so the missing ones are made by destroying them
    // after the load.
    destroy(*point("WTfinishmainpoint").getComponent<MinimapMarker>());
    destroy(*point("Helianimalpickpoint_2").getComponent<MinimapMarker>());
    Problems report;
    // No vehicle is chosen in this test. The check must cover both branches: the first two
    // problems below concern points that vehicle 1's branch handles, the last two those of vehicle
    // 2.
    checkComponent(*point("placer").getComponent<ActivePointsLevelEight>(), report);
    // The comparison is exact, so a problem reported twice or in another order fails. Eight
    // entries are needed because the highest index used is 7.
    EXPECT_EQ(report.lines, (std::vector<std::string>{
                                "Helianimalpickpoint[2]: no MinimapMarker to hide",
                                "Helilastfinishpoint: needs 8 entries, has 1",
                                "WTfirepoint: not set",
                                "WTfinishmainpoint: no MinimapMarker to hide",
                            }));
}

TEST_F(MissionPointsTest, VehicleIsParkedAtItsLevelsPlace) {
    struct Case {
        int level, player;
        // Two places per level, tanker first: (level - 1) * 2 + (player - 1). Level 3 with vehicle
        // 2 gives 4 + 1 = 5, and level 12 with vehicle 2 gives 22 + 1 = 23, the last place.
        int entry;  // -1: nothing moves
    };
    // The corners of the table and one place inside it, then a level above the range, a level
    // below it and a vehicle that does not exist.
    const Case cases[] = {{3, 2, 5},   {12, 1, 22}, {1, 1, 0}, {12, 2, 23},
                          {13, 1, -1}, {0, 2, -1},  {3, 3, -1}};
    for (const Case& c : cases) {
        // The vehicles start at different places with a negative height, so neither can be
        // mistaken for the other or for a parked one.
        GameObject& tanker = object("Tanker", vec3(-1, -1, -1));
        GameObject& heli = object("Heli", vec3(-2, -2, -2));
        auto& spawning = add<SpawningVehicles>(object("Spawner"));
        spawning.watertanker = &tanker;
        spawning.helicopter = &heli;
        // Twelve levels times two vehicles. Every place has its own x and heading: place 5 is at x
        // = 5 and turned by 50 degrees, so a wrong index shows up in both.
        for (int i = 0; i < 24; ++i) {
            GameObject& place = object("Place" + std::to_string(i), vec3(i, 10, 0));
            place.transform().setEulerAngles(vec3(0, 10.0f * static_cast<float>(i), 0));
            spawning.positions.push_back(&place.transform());
        }
        session().CurrentLevel = c.level;
        session().CurrentPlayer = c.player;
        frames(1);
        // For vehicle 3 this picks the helicopter, but moved is not used then, because that case
        // has entry -1.
        GameObject& moved = c.player == 1 ? tanker : heli;
        GameObject& still = c.player == 1 ? heli : tanker;
        const std::string what =
            "level " + std::to_string(c.level) + " vehicle " + std::to_string(c.player);
        if (c.entry >= 0) {
            const Transform& place = *spawning.positions[c.entry];
            EXPECT_EQ(moved.transform().position(), place.position()) << what;
            // Rotations are compared by the angle between them, with a small tolerance, while the
            // position must match exactly.
            EXPECT_LT(angleBetween(moved.transform().rotation(), place.rotation()), 1e-3f) << what;
        } else {
            EXPECT_EQ(tanker.transform().position(), vec3(-1, -1, -1)) << what;
            EXPECT_EQ(heli.transform().position(), vec3(-2, -2, -2)) << what;
        }
        // All places are at height 10, so any other height means that this vehicle was not parked
        // at one of them.
        EXPECT_NE(still.transform().position().y, 10) << what;
        // Collected before anything is destroyed, because the list of places belongs to the
        // spawner, which is itself among the objects to remove.
        std::vector<GameObject*> made{&tanker, &heli, &spawning.gameObject()};
        for (const auto& p : spawning.positions) made.push_back(&p->gameObject());
        for (GameObject* o : made) destroy(*o);
        // Lets a frame pass after the removals before the next case builds its own spawner,
        // vehicles and places.
        frames(1);
    }
}

}  // namespace
}  // namespace rescue::rescuetest
