"""Level 1: the guided level of each vehicle. See SHEET for the mission."""
import os
from kit import *
from level import Level
from scene import guided_level

def build(variant):
    if variant.name == "civilians": return build_civilians(variant)
    record = {
        "LevelObject": ref("level1"),
        "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": ref("l1VehicleSpawn"), "Playersecondspawning": ref("l1HeliSecond")},
        "Objectives": [
            {"FinishPoint": ref("l1Start"), "Instruction": "Walk to your vehicle and get in"},
            {"FinishPoint": ref("l1Fire"), "Instruction": "Go to the fire and put it out"},
            {"FinishPoint": ref("l1Finish"), "Instruction": "Stop at the finish point"},
            {"Instruction": "Get the animal: pick it up, or lower the cage"},
            {"FinishPoint": ref("l1Shelter"), "Instruction": "Bring the animal to the shelter"}],
        "playerspawnpoint": [{"index": 0, "Activepos": 1, "Activepositions": [ref("l1RobotOut")]},
                             {"index": 1, "Activepos": 2, "Activepositions": [ref("l1RobotOut"), ref("l1RobotOut")]}],
        "animalsspawnpoint": [{"index": 0, "AnimalActivepos": 1, "AnimalActivepositions": [ref("l1AnimalAt0")]}],
        "firespawnpoint": [{"index": 0, "FireOnpos": 3, "FireOnpositions": [ref("l1FireAt0"), ref("l1FireAt1"), ref("l1FireAt2")]}],
        "animallastspawnpoint": [{"index": 0, "Animallastpos": 1, "Animallastposition": ref("l1DropAt"), "Animallastmovepoint": ref("l1DropWalkTo")}],
    }
    content = obj("level1", "Level1", active=False, children=[
        guided_level(),
        point("l1VehicleSpawn", [0, 0.8, 0]), point("l1HeliSecond", [0, 6, 0]),
        point("l1RobotOut", [50, 1, 60]),
        point("l1AnimalAt0", [62, 0.8, 80]),
        point("l1FireAt0", [-3, 2, 70]), point("l1FireAt1", [0, 2, 70]), point("l1FireAt2", [3, 2, 70]),
        point("l1DropAt", [88, 0.8, 40]), point("l1DropWalkTo", [95, 0.8, 40]),
        walkzone("l1Start", "startpoint", [4, 1, 0]),
        zone("l1Fire", "Firepoint", [0, 1, 60]),
        zone("l1Finish", "finishpoint", [40, 1, 60]),
        walkzone("l1PlayerOut", "playeractive", [50, 1, 60]),
        walkzone("l1Shelter", "lastfinishpoint", [82, 1, 40]),
        obj("l1Road", "Road", pos=[0, 0.02, 35], scale=[8, 1, 60], comps=[shape("plane", [0.25, 0.25, 0.25, 1])]),
        obj("l1Road2", "Road", pos=[20, 0.02, 60], scale=[40, 1, 8], comps=[shape("plane", [0.25, 0.25, 0.25, 1])]),
        obj("l1Tree0", "Tree", pos=[-12, 3, 40], scale=[2, 6, 2], comps=[shape("cylinder", GRN)]),
        obj("l1Tree1", "Tree", pos=[12, 3, 30], scale=[2, 6, 2], comps=[shape("cylinder", GRN)]),
        obj("l1Tree2", "Tree", pos=[-10, 3, 80], scale=[2, 6, 2], comps=[shape("cylinder", GRN)]),
        obj("l1Tree3", "Tree", pos=[25, 3, 85], scale=[2, 6, 2], comps=[shape("cylinder", GRN)]),
        obj("l1Fence", "Shelter", pos=[86, 1, 44], scale=[1, 2, 8], comps=[shape("box", [0.6, 0.4, 0.2, 1])])])
    return Level(1, record, content, sheet=SHEET)

SHEET = """\
## Animals, level 1, tanker (vehicle 1): guided level

No countdown, no reward bands. `gametutorial` is set, so the `GameTutorial` messages guide the
player (9 messages; none of its counts reaches 9, so the guide reports no objective itself).

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l1Start` (tag "startpoint", beside the tanker) | `VehicleActivation`, start-point stay |
| 2 | Go to the fire and put it out | tanker fully inside `l1Fire` ("Firepoint"); the demonstration's Next buttons on messages 2 to 5; hold Spray: the jet reaches the middle fire at rest; turn the cannon right about 18 degrees (0.36 s on Turn right) for the next, then left about 36 degrees for the last (the jet takes one fire per 5 s) | `WaterParticlesEffect.FireOff`, group out |
| 3 | Stop at the finish point | tanker fully inside `l1Finish` ("finishpoint"): the tanker is lowered and the robot set down inside `l1PlayerOut`; wait 1.5 s (later hand-overs put the robot back), then walk out of `l1PlayerOut` ("playeractive") | `VehicleActivation`, playeractive exit, then its pending report |
| 4 | Get the animal: pick it up, or lower the cage | robot onto the animal (tag "animal", its collider enabled at objective 3) | `VehicleActivation`, animal pickup |
| 5 | Bring the animal to the shelter | robot into `l1Shelter` ("lastfinishpoint") | `VehicleActivation`, delivery |

Guide messages: 0 at start; 1 two seconds after boarding; 2 at the fire point (demonstration,
camera `t1cam`); 3, 4, 5 by the Next buttons (cylinder, pump, aim); 6 when the fires are out;
7 when the robot is set down; 8 at the pickup; 8 is hidden at the delivery.

Walkthrough: `content/walkthroughs/animals_level01_tanker.json` (about 32 s of game time).

## Animals, level 1, helicopter (vehicle 2): guided level

The same level record and objective list as the tanker's (five entries); the helicopter's
mission makes its five reports against them. `gametutorial2` is set: the `GameTutorial2`
messages (17) guide the player; messages 1 to 5 carry the flight demonstration's Next buttons
(`TutorialP2A` to `TutorialP2E`, the last one frees the helicopter and shows message 6). None of
its counts reaches 17, so the guide reports no objective itself.

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in (the robot boards the helicopter at the same place) | robot into `l1Start` | `VehicleActivation`, start-point stay |
| 2 | Go to the fire and put it out | fly over the pool (`WaterPool`, "waterfill"; its child `PoolWater`, "waterpool", fills the container as it dips in), Container down, fly to `l1Fire`, hold Drop water and hover so the jet meets each fire in turn (one fire per 5 s) | `WaterParticlesEffect.FireOff`, group out |
| 3 | Stop at the finish point | land fully inside `l1Finish` ("finishpoint") | `PlayerActive` / `HelicopterActive`, finish-point stay (one report per landing between them) |
| 4 | Get the animal: pick it up, or lower the cage | Lower cage: 1.5 s later the robot is set down at `l1RobotOut` | `PlayerActive.RobotActive` (vehicle 2) |
| 5 | Bring the animal to the shelter | robot into `l1Shelter` ("lastfinishpoint"), then Rope: the sack goes to the rope end and 2 s later the task is done | `VehicleActivation.LastTask` (once per stay) |

The instructions are shared with the tanker, so they name neither vehicle ("your vehicle",
"pick it up, or lower the cage"). The helicopter carries `PlayerActive` and
`HelicopterActive`; the landing reports once between them. `HelicopterActive` also releases a
second animal (the level's group entry 0 again) and sets the robot down 1.5 s after landing,
which raises `PlayerActiveIndex` to 1: the level therefore has `playerspawnpoint` entries 0 and 1,
entry 1 with two placements, both at `l1RobotOut`.

Walkthrough: `content/walkthroughs/animals_level01_helicopter.json` (about 30 s of game time). Its
save starts at level 1 so that the win unlocks level 2; in the game the helicopter opens only
once level 1 is won, so its level 1 is a replay.
"""


# Civilians: the robot gets out at the finish point (the tanker is lowered out of sight), steps out
# of its zone and picks the injured man up; the ambulance cut scene then plays out while the level
# is won (nothing can report after a tanker's patient pickup: the robot is gone and the tanker lowered).
FINISH = [40, 1, 60]
OUT = [50, 1, 60]
PATIENT = [62, 0.9, 78]

def build_civilians(variant):
    record = {
        "LevelObject": ref("level1"),
        "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": ref("l1VehicleSpawn"), "Playersecondspawning": ref("l1HeliSecond")},
        "Objectives": [
            {"FinishPoint": ref("l1Start"), "Instruction": "Walk to your vehicle and get in"},
            {"FinishPoint": ref("l1Fire"), "Instruction": "Put out the fire"},
            {"FinishPoint": ref("l1Finish"), "Instruction": "Stop at the crash site"},
            {"FinishPoint": ref("l1PatientMark"), "Instruction": "Help the injured man"}],
        "playerspawnpoint": [{"index": 0, "Activepos": 1, "Activepositions": [ref("l1RobotOut")]},
                             {"index": 1, "Activepos": 2, "Activepositions": [ref("l1RobotOut"), ref("l1RobotOut")]}],
        "animalsspawnpoint": [{"index": 0, "AnimalActivepos": 1, "AnimalActivepositions": [ref("l1PatientAt0")]}],
        "firespawnpoint": [{"index": 0, "FireOnpos": 3, "FireOnpositions": [ref("l1FireAt0"), ref("l1FireAt1"), ref("l1FireAt2")]}],
        "animallastspawnpoint": [{"index": 0, "Animallastpos": 1, "Animallastposition": ref("l1DropAt"), "Animallastmovepoint": ref("l1DropWalkTo")}],
    }
    road = [0.25, 0.25, 0.25, 1]
    content = obj("level1", "Level1", active=False, children=[
        guided_level(),
        point("l1VehicleSpawn", [0, 0.8, 0]), point("l1HeliSecond", [0, 6, 0]),
        point("l1RobotOut", OUT),
        point("l1PatientAt0", PATIENT),
        point("l1FireAt0", [-3, 2, 70]), point("l1FireAt1", [0, 2, 70]), point("l1FireAt2", [3, 2, 70]),
        point("l1DropAt", [88, 0.8, 30]), point("l1DropWalkTo", [95, 0.8, 30]),
        walkzone("l1Start", "startpoint", [4, 1, 0]),
        zone("l1Fire", "Firepoint", [0, 1, 60]),
        zone("l1Finish", "finishpoint", FINISH),
        walkzone("l1PlayerOut", "playeractive", OUT),
        obj("l1PatientMark", "InjuredMan", pos=[PATIENT[0], 0.05, PATIENT[2]], scale=[4, 1, 4], comps=[shape("plane", [1, 0.2, 0.2, 0.5])]),
        obj("l1Road", "Road", pos=[0, 0.02, 35], scale=[8, 1, 60], comps=[shape("plane", road)]),
        obj("l1Road2", "Road", pos=[20, 0.02, 60], scale=[40, 1, 8], comps=[shape("plane", road)]),
        obj("l1Car", "CrashedCar", pos=[58, 0.7, 84], euler=[0, 30, 12], scale=[2, 1.4, 4], comps=[shape("box", [0.3, 0.3, 0.6, 1])]),
        obj("l1Tree0", "Tree", pos=[-12, 3, 40], scale=[2, 6, 2], comps=[shape("cylinder", GRN)]),
        obj("l1Tree1", "Tree", pos=[12, 3, 30], scale=[2, 6, 2], comps=[shape("cylinder", GRN)]),
        obj("l1Tree2", "Tree", pos=[-10, 3, 80], scale=[2, 6, 2], comps=[shape("cylinder", GRN)]),
        obj("l1Tree3", "Tree", pos=[25, 3, 85], scale=[2, 6, 2], comps=[shape("cylinder", GRN)])])
    tanker_walkthrough(variant)
    helicopter_walkthrough(variant)
    road_walkthrough(variant)
    return Level(1, record, content, sheet=CIVILIANS_SHEET)

SAVED_LEVEL_2 = ("{\n    \"RemoveAds\": false,\n    \"Level\": 2,\n    \"Coins\": 0,\n    \"hashOfSaveData\": "
                 "\"ca5cbc14cd119d2f200f0bda2edafac01e1ffa9afa772a21caafed6f2dec8ff6\"\n}")

def tanker_walkthrough(variant):
    w = Walkthrough(variant, 1, 1, "civilians level 1 with the tanker, as a player: board, drive to the fire, the cannon "
                    "demonstration, put the three fires out, park at the crash site, step out, pick the injured man up, "
                    "then drive the ambulance of the cut scene to the hospital while the win plays out")
    tanker_steps(w, 0)
    w.write()

def tanker_steps(w, t0):
    """The tanker's level 1 from the level scene's start at t0 (real seconds) to the frozen game."""
    at = lambda t, **step: w.at(t0 + t, **step)
    at(0.2, expect={"session.Objectives": 4, "session.gametutorial": True, "#l1Start.active": True, "#tanker.active": True,
                    "#heli.active": False, "#t1m0.active": True, "#l1Finish.active": False, "#cutScene.active": False})
    at(0.5, set={"#robot.position": [4, 1, 0]})
    at(0.7, expect={"session.Objectives": 3, "#l1Start.active": False, "#l1Fire.active": True})
    at(3.2, expect={"#tankerDrive.active": True, "#driveCam.active": True, "#t1m1.active": True})
    at(3.5, set={"#tanker.position": [0, 0.8, 60]})
    at(5.0, expect={"#t1m2.active": True, "#t1cam.active": True, "#fireBar.active": True, "#tankerDrive.active": False})
    for t, b in [(5.2, "#t1m2Next"), (5.6, "#t1m3Next"), (6.0, "#t1m4Next"), (6.4, "#t1m5Next")]: at(t, click=b)
    at(6.6, expect={"#cannonPanel.active": True, "#t1m5.active": False})
    at(6.8, press="#spray")
    at(12.2, expect={"session.Countfire": 2})
    at(12.2, press="#rotorRight")
    at(12.56, release="#rotorRight")
    at(17.6, expect={"session.Countfire": 1})
    at(17.6, press="#rotorLeft")
    at(18.32, release="#rotorLeft")
    at(23.6, expect={"session.Countfire": 0, "session.Objectives": 2, "/Fire.exists": False, "#l1Finish.active": True})
    at(23.8, release="#spray")
    at(24.0, set={"#tanker.position": [FINISH[0], 0.8, FINISH[2]]})
    # The hand-over repeats for 1.5 s: step out once it is over.
    at(27.0, expect={"#robot.position": OUT, "#t1m7.active": True, "#tanker.position": [FINISH[0], -20, FINISH[2]]})
    at(27.0, axis={"Vertical": 1})
    at(28.2, axis={"Vertical": 0})
    at(28.3, expect={"session.Objectives": 1, "#l1Finish.active": False, "#l1PatientMark.active": True})
    at(28.5, set={"#robot.position": [PATIENT[0], 1, PATIENT[2] - 1]})
    at(28.7, expect={"session.Objectives": 0, "save.Level": 2, "#t1m8.active": True, "minimap.follow": "/CutScene/Ambulance",
                     "#carry.childCount": 1})
    at(29.3, expect={"#cutScene.active": True, "#cutSceneCam.active": True, "#robot.position": [PATIENT[0], -20, PATIENT[2] - 1],
                     "#ambulancePad.active": True})
    at(29.4, axis={"AmbulanceVertical": 1})
    at(33.5, expect={"#hospitalStop.active": False, "#cutSceneCam.active": False, "#hospitalCam.active": True,
                     "#tankerDrive.active": True, "#robotCam.active": False, "#robotControl.active": False,
                     "#tanker/CarController.engineRunning": True, "#hospitalBay/BoxCollider.enabled": False})
    at(33.5, axis={"AmbulanceVertical": 0})
    at(34.8, expect={win_panel(w.variant): True})
    at(36.8, expect={"engine.timeScale": 0, "saveFile": SAVED_LEVEL_2})
    at(36.8, expectNoLog=["[error]*", "[warning]*"])

def road_walkthrough(variant):
    """content/walkthroughs/road_civilians.json: a fresh install played from the splash screen by the game's buttons."""
    w = Walkthrough(variant, 1, 1, "the road of the civilians variant on a fresh install, scene to scene by the game's own "
                    "buttons: splash, main menu, the civilians level list, the tanker picked (the helicopter and the bus shown "
                    "locked), level 1 won as a player wins it, back to the menu, level 2 now open, the helicopter unlocked and "
                    "the bus still locked, then the back buttons to the main menu (once level 2 is playable: its next-level "
                    "button into level 2 instead)")
    for k in ("save", "session", "start"): del w.data[k]
    w.data["steps"].clear()  # the briefing is tapped once the level scene is there
    w.at(0.1, expect={"engine.scene": "SplashScreen", "/Mediation.exists": True, "/Music.exists": True})
    w.at(0.1, expectLog=["[info] New Game Creation Successful --> *"])
    w.at(2.2, expect={"engine.scene": "MainMenu", "/Mediation.exists": True, "/Music.exists": True})
    w.at(2.2, click="#civilians")
    w.at(2.3, expect={"engine.scene": "LevelSelection_civilians", "#loading.active": False, "#level1/Button.interactable": True,
                      "#level2/Button.interactable": False, "#level12/Button.interactable": False})
    w.at(2.3, click="#level2")
    w.at(2.32, expect={"session.SessionStatus": 0, "#loading.active": False})
    w.at(2.4, click="#level1")
    w.at(2.42, expect={"session.CurrentLevel": 1, "session.SessionStatus": 1, "#loading.active": True})
    w.at(2.8, expect={"engine.scene": "PlayerSelection_civ", "#vehicle1.active": True, "#vehicle2.active": False,
                      "#play.active": True, "#previous.active": False, "#next.active": True})
    w.at(2.8, click="#next")
    w.at(2.82, expect={"#vehicle2.active": True, "#play.active": False, "#lock.active": True, "#next.active": True})
    w.at(2.84, click="#next")
    w.at(2.86, expect={"#vehicle3.active": True, "#play.active": False, "#lock.active": True, "#next.active": False,
                       "#info/TextLabel.text": BUS_INFO})
    w.at(2.88, click="#previous")
    w.at(2.9, click="#previous")
    w.at(2.9, click="#play")
    w.at(3.5, expect={"engine.scene": "Civilians_scene", "session.CurrentPlayer": 1, "session.CurrentLevel": 1,
                      "/Mediation.exists": True, "/Mediation[1].exists": False, "/Music.exists": True})
    w.brief(3.55)
    tanker_steps(w, 3.6)
    if variant.playable > 1:
        # The next-level button: the level scene again, at level 2.
        w.at(40.5, click="#nextLevelBtn")
        w.at(41.2, expect={"engine.scene": "Civilians_scene", "session.CurrentLevel": 2, "engine.timeScale": 1,
                           "#level2.active": True, "#level1.active": False, "save.Level": 2})
        w.at(41.3, expectNoLog=["[error]*", "[warning]*"])
    else:
        # Level 1 is the last playable one: the final panel's Menu button, then the lists again.
        w.at(40.5, click="#finalMenuBtn")
        w.at(41.0, expect={"engine.scene": "MainMenu", "engine.timeScale": 1, "save.Level": 2})
        w.at(41.1, click="#civilians")
        w.at(41.2, expect={"engine.scene": "LevelSelection_civilians", "#level2/Button.interactable": True,
                           "#level3/Button.interactable": False})
        w.at(41.3, click="#level2")
        w.at(41.8, expect={"engine.scene": "PlayerSelection_civ", "session.CurrentLevel": 2})
        w.at(41.8, click="#next")
        w.at(41.9, expect={"#vehicle2.active": True, "#play.active": True, "#lock.active": False})
        w.at(41.9, click="#next")
        w.at(42.0, expect={"#vehicle3.active": True, "#play.active": False, "#lock.active": True, "#info/TextLabel.text": BUS_INFO})
        w.at(42.1, click="#back")
        w.at(42.2, expect={"engine.scene": "LevelSelection_civilians"})
        w.at(42.3, click="#back")
        w.at(42.4, expect={"engine.scene": "MainMenu"})
        w.at(42.5, expectNoLog=["[error]*", "[warning]*"])
    write(os.path.join(R, 'walkthroughs', 'road_civilians.json'), w.data)

BUS_INFO = "The bus is not in service yet"

def win_panel(variant):
    """The panel a won level 1 shows: the final one while level 1 is the only playable level."""
    return "#finalComplete.active" if variant.playable == 1 else "#levelComplete.active"

def helicopter_walkthrough(variant):
    w = Walkthrough(variant, 1, 2, "civilians level 1 with the helicopter, as a player: board, the flight demonstration by its "
                    "Next buttons, fill the container at the pool, drop water on the three fires, land at the crash site and "
                    "lower the cage: the robot is set down by the injured man (the save starts at level 1 so the win unlocks "
                    "level 2; in the game the helicopter opens once level 1 is won)")
    w.at(0.2, expect={"session.Objectives": 4, "session.gametutorial2": True, "#heli.active": True, "#heliModel.active": True,
                      "#tankerModel.active": False, "#t2m0.active": True})
    w.at(0.5, set={"#robot.position": [4, 1, 0]})
    w.at(0.7, expect={"session.Objectives": 3, "#l1Fire.active": True})
    w.at(3.2, expect={"#t2m1.active": True, "#tutorialcam.active": True})
    for t, b in [(3.3, "#t2m1Next"), (3.6, "#t2m2Next"), (3.9, "#t2m3Next"), (4.2, "#t2m4Next"), (4.5, "#t2m5Next")]: w.at(t, click=b)
    w.at(4.7, expect={"#t2m6.active": True, "#heliCam.active": True, "#heliControls.active": True})
    w.at(5.0, set={"#heli.position": [-60, 2.5, 20]})
    w.at(5.3, expect={"#containerDownBtn.active": True, "#t2m7.active": True})
    w.at(5.5, click="#containerDownBtn")
    w.at(6.0, expect={"session.waterfillcounter": 1, "#water.localScale": [1, 1, 1]})
    w.at(6.5, set={"#heli.position": [0, 3, 64]})
    w.at(6.8, expect={"#waterControls.active": True, "#fireBar.active": True})
    w.at(6.8, press="#heliSpray")
    w.at(12.0, set={"#heli.position": [3, 3, 64]})
    w.at(12.2, expect={"session.Countfire": 2})
    w.at(17.4, set={"#heli.position": [-3, 3, 64]})
    w.at(17.6, expect={"session.Countfire": 1})
    w.at(23.0, expect={"session.Countfire": 0, "session.Objectives": 2, "#l1Finish.active": True})
    w.at(23.0, release="#heliSpray")
    w.at(23.2, set={"#heli.position": [FINISH[0], 0.8, FINISH[2]]})
    w.at(23.4, expect={"session.Objectives": 1, "#cagedownbtn.active": True, "#l1PatientMark.active": True})
    w.at(23.5, click="#cagedownbtn")
    w.at(25.2, expect={"session.Objectives": 0, "save.Level": 2, "#robot.position": OUT, "#cutScene.active": False})
    w.at(31.3, expect={win_panel(variant): True})
    w.at(33.3, expect={"engine.timeScale": 0, "saveFile": SAVED_LEVEL_2})
    w.at(33.3, expectNoLog=["[error]*", "[warning]*"])
    w.write()

CIVILIANS_SHEET = """\
## Civilians, level 1, tanker (vehicle 1): guided level

No countdown, no reward bands. `gametutorial` is set: the same nine `GameTutorial` messages as
the animals level, messages 8 and 9 reworded for the injured man and the ambulance. Four
objectives, shared with the helicopter.

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l1Start` ("startpoint", beside the tanker) | `VehicleActivation`, start-point stay |
| 2 | Put out the fire | tanker fully inside `l1Fire` ("Firepoint"); the demonstration's Next buttons; hold Spray, turn the cannon right 0.36 s, then left 0.72 s (one fire per 5 s of jet) | `WaterParticlesEffect.FireOff`, group out |
| 3 | Stop at the crash site | tanker fully inside `l1Finish` ("finishpoint"): it is lowered and the robot set down in `l1PlayerOut`; after 1.5 s walk out of `l1PlayerOut` ("playeractive"; the walkthrough holds the "Vertical" axis for 1.2 s) | `VehicleActivation`, playeractive exit, then its pending report |
| 4 | Help the injured man | robot onto the patient (tag "patient", at `l1PatientAt0`, marked by `l1PatientMark`; its collider is enabled at objective 3) | `VehicleActivation`, patient pickup |

The pickup wins the level. 0.5 s later `robotOff_Pexil` sends the robot to height −20 and shows
the cut scene: the ambulance (`/CutScene/Ambulance`, tag "ambulance", a `CarController` on the
axes "AmbulanceVertical"/"AmbulanceHorizontal") and its pad `ambulancePad`. Driving it 37 units
south into `hospitalStop` (`Collider_Cut_ambulance`) ends the cut scene: the bay's collider off,
the cut-scene camera hidden, the pad hidden with the stop, the tanker's engine and controls on,
the robot's camera and control hidden, the driving camera and panel shown. The civilians scene
waits `GameWinDelay` 6 s before the completion panel, so the cut scene is played out first.

Walkthrough: `content/walkthroughs/civilians_level01_tanker.json` (about 37 s of game time; the
ambulance reaches the hospital 4 s after the pickup).

## Civilians, level 1, helicopter (vehicle 2): guided level

The same record and four objectives. `gametutorial2` is set (the 17 `GameTutorial2` messages).

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l1Start` | `VehicleActivation`, start-point stay |
| 2 | Put out the fire | the flight demonstration's Next buttons; over the pool, Container down; hover at `l1Fire` holding Drop water, moving onto each fire in turn | `WaterParticlesEffect.FireOff`, group out |
| 3 | Stop at the crash site | land fully inside `l1Finish` ("finishpoint") | `PlayerActive` / `HelicopterActive`, finish-point stay (one report between them) |
| 4 | Help the injured man | Lower cage: the robot is set down at `l1RobotOut`, by the injured man | `PlayerActive.RobotActive` (vehicle 2) |

The helicopter's robot never picks a patient up (only the tanker's robot picks anything up), so its
mission ends with the robot set down by him; the landing also releases a second patient
(`HelicopterActive`), who waits there. No cut scene.

Walkthrough: `content/walkthroughs/civilians_level01_helicopter.json` (about 33 s of game time).

## Civilians: the third vehicle (the bus)

`PlayerSelection_civ` lists the bus as vehicle 3 and shows it locked: `Ambulance3` is 13, which
the saved `Level` (at most 13, after level 12) never exceeds, so `IsUnlocl_Ambulance3` stays
false, the Play button stays hidden on it and the lock and its text are shown; its `Info`
("The bus is not in service yet", `LevelRequired` 14) is shown too. Why: with `CurrentPlayer` 3
the controller places and activates `Players` entry 2, no placer branch runs, `VehicleActivation`
shows neither vehicle model, and of the mission reports only the boarding (start point) and a
"Hospital_park" stay (if the bus carried a `PlayerActive`) work for a third vehicle: no fire can
be put out and no patient picked up, so no level's objective list can be completed. The scene's
controller has two `Players`; a bus played anyway would log "Player->3 has not been assigned in
the inspector !" and hide every vehicle. The bus stands at its stop (`busStop`, tag "bus",
`BusMove` off so the steering axis does not push it, `PasengerCollision` on it) with three waiting
passengers (tag "passenger", `passengermove`), outside their volumes.
"""
