"""Level 3: the first countdown, two fire groups of three, each vehicle its own finish and drop points."""
from kit import *
from level import Level
from levels import lv24

MINUTES, SECONDS = 2, 30
START = [-26, 1, -30]
ZONES = [[-50, 1, -70], [-100, 1, -70]]
GROUPS = [[0, 3, -3], [0, -3, 3]]
WT_FINISH, HELI_FINISH = [-80, 1, -105], [-80, 1, -125]
ROBOT_OUT = [-92, 1, -115]
WALK_TO = [-100, 1, -102]
ANIMAL = [-110, 0.8, -90]
WT_SHELTERS = [[-125, 1, -100], [-125, 1, -115]]
HELI_ROPE = [[-66, 1, -132], [-66, 1, -118]]
BANDS = [(0, 49, 20), (50, 79, 50), (80, 100, 100)]
INSTRUCTIONS = ["Walk to your vehicle and get in", "Put out the three fires at the quarry",
                "Put out the three fires by the river", "Stop at your finish point",
                "Get the animal: pick it up, or lower the cage", "Bring the animal to a shelter"]

# Civilians: the patient's pickup (tanker) or the cage (helicopter) ends the level.
CIV_INSTRUCTIONS = INSTRUCTIONS[:4] + ["Help the injured hiker: pick them up, or lower the cage"]
CIV_PATIENT = [-98, 0.9, -92]   # off the ambulance's road (x -110)


def build(variant):
    civ = variant.name == "civilians"
    rescuee = CIV_PATIENT if civ else ANIMAL
    fire_groups, fire_points = lv24.fire_groups("l3FireAt", ZONES, GROUPS)
    finish_points = [ref("l3Start"), ref("l3FireA"), ref("l3FireB"), None, None, None]
    if civ: finish_points = finish_points[:4] + [ref("l3PatientMark")]
    record = lv24.record(3, civ, finish_points, CIV_INSTRUCTIONS if civ else INSTRUCTIONS, fire_groups, (MINUTES, SECONDS), BANDS)
    road = lambda i, pos, scale: obj(i, "Road", pos=pos, scale=scale, comps=[shape("plane", [0.25, 0.25, 0.25, 1])])
    tree = lambda i, pos: obj(i, "Tree", pos=pos, scale=[2, 6, 2], comps=[shape("cylinder", GRN)])
    content = obj("level3", "Level3", active=False, children=[
        obj("l3Points", "MissionPoints", comps=[{"type": "ActivePointsLevelThree", "fields": {
            "watertankfirepoint": [ref("l3FireA"), ref("l3FireB")],
            "watertankfinishpoint": ref("l3WTFinish"), "helifinishpoint": ref("l3HeliFinish"),
            "watertanklastfinishpoint1": ref("l3WTShelter1"), "helilastfinishpoint1": ref("l3HeliRope1"),
            "watertanklastfinishpoint2": ref("l3WTShelter2"), "helilastfinishpoint2": ref("l3HeliRope2"),
            "helianimalpoint2": ref("l3HeliAnimals")}}]),
        point("l3TankerPark", [-30, 0.8, -30]), point("l3HeliPark", [-30, 0.8, -30]),
        point("l3TankerIdle", [-44, 0.8, -30]), point("l3RobotStart", [-20, 1, -40]),
        point("l3RobotOut", ROBOT_OUT), point("l3AnimalAt0", rescuee),
        walkzone("l3Start", "startpoint", START),
        zone("l3FireA", "Firepoint", ZONES[0]), zone("l3FireB", "Firepoint", ZONES[1]),
        *fire_points,
        zone("l3WTFinish", "finishpoint", WT_FINISH), zone("l3HeliFinish", "finishpoint", HELI_FINISH),
        walkzone("l3PlayerOut", "playeractive", ROBOT_OUT),
        *drop_points(civ),
        obj("l3HeliAnimals", "HeliAnimalPoint", pos=[ANIMAL[0], 3, ANIMAL[2]],
            comps=[{"type": "MinimapMarker"}, shape("sphere", [1, 0.9, 0.2, 0.6])]),
        road("l3Road0", [-40, 0.02, -50], [6, 1, 40]), road("l3Road1", [-75, 0.02, -80], [60, 1, 6]),
        road("l3Road2", [-80, 0.02, -95], [6, 1, 30]),
        obj("l3Quarry", "Quarry", pos=[-42, 1, -52], scale=[8, 2, 6], comps=[shape("box", [0.6, 0.6, 0.55, 1])]),
        obj("l3River", "River", pos=[-100, 0.03, -50], scale=[40, 1, 4], comps=[shape("plane", [0.2, 0.4, 0.9, 1])]),
        tree("l3Tree0", [-60, 3, -40]), tree("l3Tree1", [-115, 3, -75]), tree("l3Tree2", [-95, 3, -135]),
        tree("l3Tree3", [-140, 3, -90])])
    walkthroughs(variant, len(record["Objectives"]), civ)
    return Level(3, record, content, sheet=CIV_SHEET if civ else SHEET, parking=("l3TankerPark", "l3HeliPark"),
                 guide=([-40, 0.05, -50], [2, 1, 30]))


def drop_points(civ):
    """The vehicles' drop points: shelters and rope points for animals; for civilians, whom the
    ambulance takes, the placer's points are first-aid signposts (map markers, no volume)."""
    ids = [("l3WTShelter1", WT_SHELTERS[0]), ("l3WTShelter2", WT_SHELTERS[1]),
           ("l3HeliRope1", HELI_ROPE[0]), ("l3HeliRope2", HELI_ROPE[1])]
    if civ:
        post = lambda i, pos: obj(i, "AidPost", pos=[pos[0], 1.5, pos[2]], scale=[0.4, 3, 0.4],
                                  comps=[{"type": "MinimapMarker"}, shape("cylinder", WHITE)])
        return [post(i, pos) for i, pos in ids] + [
            obj("l3PatientMark", "InjuredHiker", pos=[CIV_PATIENT[0], 0.05, CIV_PATIENT[2]], scale=[4, 1, 4],
                comps=[shape("plane", [1, 0.2, 0.2, 0.5])])]
    return [walkzone(i, "lastfinishpoint", pos) for i, pos in ids] + [
        point("l3DropAt", [-133, 0.8, -107]), point("l3DropWalkTo", [-140, 0.8, -107]),
        obj("l3Fence", "Shelter", pos=[-129, 1, -107], scale=[1, 2, 24], comps=[shape("box", [0.6, 0.4, 0.2, 1])])]


def reward_check(w, t, win_at):
    # The countdown ticks at the start and once a second; the band comes from the whole percent left.
    total = MINUTES * 60 + SECONDS
    left = total - 1 - int(win_at)
    p = int(left / total * 100)
    amount = next(n for lo, hi, n in BANDS if lo <= p <= hi)
    w.at(t, expectLog=[f"[info] Reward # 0-> {amount} Coins"])


def walkthroughs(variant, n, civ):
    rescuee = ("pick up the injured hiker and drive the ambulance of the cut scene to the hospital while the win "
               "plays out") if civ else "pick up the animal and bring it to the second shelter"
    w = Walkthrough(variant, 3, 1, f"{variant.name} level 3 with the tanker against the countdown, as a player: "
                    "board, put out the three fires at the quarry and then the three by the river, turning the "
                    f"cannon from fire to fire, park at the tanker's finish point, get out, {rescuee}")
    w.at(0.2, expect={"session.Objectives": n, "#timer.active": True, "#timerText/TextLabel.text": "02:29",
                      "#l3FireA.active": True, "#l3FireB.active": True, "#l3WTFinish.active": True,
                      "#l3HeliFinish.active": False, "#l3WTShelter2.active": True, "#l3HeliRope1.active": False,
                      "#l3HeliAnimals.active": False})
    t = lv24.board(w, 0.5, START, n)
    left = n - 1
    for g, (centre, offsets) in enumerate(zip(ZONES, GROUPS)):
        left -= 1
        t = lv24.tanker_group(w, t, centre, offsets, left)
    t = lv24.tanker_park(w, t, WT_FINISH, ROBOT_OUT, WALK_TO, left - 1)
    if civ:
        t = lv24.tanker_patient(w, t + 0.3, CIV_PATIENT)
    else:
        t = lv24.tanker_animal(w, t + 0.3, [ANIMAL[0], 1, ANIMAL[2]], WT_SHELTERS[1], left - 2) + 0.1
    reward_check(w, t, t - 0.1)
    lv24.finish(w, t, 3, variant.win_delay)
    w.write()

    rescuee = "" if civ else ", walk the robot to the first rope point and hand the sack to the rope"
    w = Walkthrough(variant, 3, 2, f"{variant.name} level 3 with the helicopter against the countdown, as a player: "
                    "board, fill the container at the pool, drop water on the quarry's three fires and then the "
                    f"river's, land at the helicopter's finish point, lower the cage{rescuee}")
    w.at(0.2, expect={"session.Objectives": n, "#timer.active": True, "#l3FireA.active": False,
                      "#l3WTFinish.active": False, "#l3HeliFinish.active": True, "#l3HeliRope1.active": True,
                      "#l3WTShelter1.active": False, "#l3HeliAnimals.active": True,
                      "#heli.position": [-30, 0.8, -30], "#tanker.position": [-44, 0.8, -30]})
    t = lv24.board(w, 0.5, START, n)
    t = lv24.heli_fill(w, t)
    left = n - 1
    for g, (centre, offsets) in enumerate(zip(ZONES, GROUPS)):
        left -= 1
        t = lv24.heli_group(w, t, centre, offsets, left)
    t = lv24.heli_land(w, t, HELI_FINISH, ROBOT_OUT, left - 1)
    if not civ: t = lv24.heli_rope(w, t, HELI_ROPE[0])
    reward_check(w, t, t - 0.5)
    lv24.finish(w, t, 3, variant.win_delay)
    w.write()


CIV_SHEET = """\
## Civilians, level 3, tanker (vehicle 1)

The animals level's countdown (2:30), reward bands and two fire groups of three, with an injured
hiker (a patient) at `l3AnimalAt0`, off the ambulance's road, marked by `l3PatientMark`. The
placer's drop points are first-aid signposts here (`AidPost`, map markers without a volume): the
ambulance takes the patient, so no drop point reports.

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l3Start` | `VehicleActivation`, start-point stay |
| 2-3 | the two fire groups | `l3FireA`, then `l3FireB`, Spray and the cannon as in the animals level | `WaterParticlesEffect.FireOff`, one per group |
| 4 | Stop at your finish point | tanker fully inside `l3WTFinish`, wait 1.5 s, walk out of `l3PlayerOut` | `VehicleActivation`, playeractive exit |
| 5 | Help the injured hiker: pick them up, or lower the cage | robot onto the patient: the ambulance cut scene, driven into the hospital bay while the win waits 6 s | `VehicleActivation`, patient pickup |

Walkthrough: `content/walkthroughs/civilians_level03_tanker.json` (about 53 s of game time).

## Civilians, level 3, helicopter (vehicle 2)

The same five objectives; the mission ends when the cage sets the crew down beside the patient.

| # | Objective | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l3Start` | `VehicleActivation`, start-point stay |
| 2-3 | the two fire groups | Container down over the pool, Drop water at `l3FireA`, then `l3FireB` | `WaterParticlesEffect.FireOff`, one per group |
| 4 | Stop at your finish point | land fully inside `l3HeliFinish` | `PlayerActive` / `HelicopterActive`, one landing report |
| 5 | Help the injured hiker: pick them up, or lower the cage | Lower cage: the robot is set down at `l3RobotOut` | `PlayerActive.RobotActive` (vehicle 2) |

Walkthrough: `content/walkthroughs/civilians_level03_helicopter.json` (about 50 s of game time).
"""

SHEET = """\
## Animals, level 3, tanker (vehicle 1)

Countdown 2:30 (`isTimeBased`); reward bands by the percent of time left at the win: 0-49 %
20 coins, 50-79 % 50 coins, 80-100 % 100 coins (the walkthroughs win with about 69 % left).
Two fire groups of three burn one after another, each ahead of its fire point. `ActivePointsLevelThree`
shows the tanker's two fire points, its finish point `l3WTFinish` and its two shelters
`l3WTShelter1` and `l3WTShelter2`, and hides and unmarks the helicopter's points.

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l3Start` ("startpoint") | `VehicleActivation`, start-point stay |
| 2 | Put out the three fires at the quarry | tanker fully inside `l3FireA`, hold Spray: the middle fire, Turn right 0.36 s, then Turn left 0.72 s | `WaterParticlesEffect.FireOff`, group 0 out |
| 3 | Put out the three fires by the river | `l3FireB`: the middle fire, Turn left 0.36 s, then Turn right 0.72 s | `FireOff`, group 1 out |
| 4 | Stop at your finish point | tanker fully inside `l3WTFinish` ("finishpoint"), wait 1.5 s, walk out of `l3PlayerOut` ("playeractive") | `VehicleActivation`, playeractive exit |
| 5 | Get the animal: pick it up, or lower the cage | robot onto the animal at `l3AnimalAt0` | `VehicleActivation`, animal pickup |
| 6 | Bring the animal to a shelter | robot into either shelter ("lastfinishpoint"); the animal is set down at `l3DropAt`, outside both | `VehicleActivation`, delivery |

Walkthrough: `content/walkthroughs/animals_level03_tanker.json` (about 50 s of game time).

## Animals, level 3, helicopter (vehicle 2)

The same six objectives and countdown. The placer hides the tanker's points, shows the helicopter's
finish point `l3HeliFinish` and its two rope points `l3HeliRope1`, `l3HeliRope2`, and leaves
`l3HeliAnimals` (a marker over the animal) shown. The fire points come up in their turn.

| # | Objective | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l3Start` | `VehicleActivation`, start-point stay |
| 2-3 | the two fire groups | Container down over the pool, then at each fire point hover with the jet on each fire in turn, holding Drop water | `WaterParticlesEffect.FireOff`, one per group |
| 4 | Stop at your finish point | land fully inside `l3HeliFinish` | `PlayerActive` / `HelicopterActive`, one landing report |
| 5 | Get the animal: pick it up, or lower the cage | Lower cage: the robot is set down at `l3RobotOut` | `PlayerActive.RobotActive` (vehicle 2) |
| 6 | Bring the animal to a shelter | robot into either rope point ("lastfinishpoint"), then Rope | `VehicleActivation.LastTask` |

The tanker stands at `l3TankerIdle`. Walkthrough: `content/walkthroughs/animals_level03_helicopter.json`
(about 50 s of game time).
"""
