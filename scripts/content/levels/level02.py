"""Level 2: four fire groups one after another, each at its own fire point; one animal."""
from kit import *
from level import Level
from levels import lv24

PARK = [50, 0.8, -85]         # facing the first fire point, 25 units ahead
START = [54, 1, -85]          # the start point beside the parked vehicle
ZONES = [[50, 1, -60], [90, 1, -60], [90, 1, -110], [50, 1, -110]]
GROUPS = [[0], [0], [0, 3], [0, -3]]
FINISH = [20, 1, -80]
ROBOT_OUT = [8, 1, -80]
WALK_TO = [0, 1, -70]
ANIMAL = [0, 0.8, -60]
SHELTER = [-14, 1, -100]
INSTRUCTIONS = ["Walk to your vehicle and get in", "Put out the fire by the old barn",
                "Put out the fire at the crossroads", "Put out the two fires in the orchard",
                "Put out the two fires by the sawmill", "Stop at the finish point",
                "Get the animal: pick it up, or lower the cage", "Bring the animal to the shelter"]
# Civilians: the patient's pickup (tanker) or the cage (helicopter) ends the level.
CIV_INSTRUCTIONS = INSTRUCTIONS[:5] + ["Stop by the injured woodcutter", "Help him: pick him up, or lower the cage"]


def build(variant):
    civ = variant.name == "civilians"
    fire_groups, fire_points = lv24.fire_groups("l2FireAt", ZONES, GROUPS)
    finish_points = [ref("l2Start")] + [ref(f"l2Fire{g + 1}") for g in range(4)] + [ref("l2Finish")]
    finish_points += [ref("l2PatientMark")] if civ else [None, ref("l2Shelter")]
    record = lv24.record(2, civ, finish_points, CIV_INSTRUCTIONS if civ else INSTRUCTIONS, fire_groups)
    if civ:
        rescue = [obj("l2PatientMark", "InjuredMan", pos=[ANIMAL[0], 0.05, ANIMAL[2]], scale=[4, 1, 4],
                      comps=[shape("plane", [1, 0.2, 0.2, 0.5])]),
                  obj("l2Woodpile", "Woodpile", pos=[ANIMAL[0] - 4, 0.5, ANIMAL[2] + 3], scale=[3, 1, 1.5],
                      comps=[shape("box", [0.5, 0.35, 0.2, 1])])]
    else:
        rescue = [point("l2DropAt", [-20, 0.8, -100]), point("l2DropWalkTo", [-26, 0.8, -100]),
                  walkzone("l2Shelter", "lastfinishpoint", SHELTER),
                  obj("l2Fence", "Shelter", pos=[-18, 1, -96], scale=[8, 2, 1], comps=[shape("box", [0.6, 0.4, 0.2, 1])])]
    road = lambda i, pos, scale: obj(i, "Road", pos=pos, scale=scale, comps=[shape("plane", [0.25, 0.25, 0.25, 1])])
    tree = lambda i, pos: obj(i, "Tree", pos=pos, scale=[2, 6, 2], comps=[shape("cylinder", GRN)])
    content = obj("level2", "Level2", active=False, children=[
        obj("l2Points", "MissionPoints", comps=[{"type": "ActivePointsLevelTwo", "fields": {
            "watertankfirepoint": [ref(f"l2Fire{g + 1}") for g in range(4)]}}]),
        point("l2TankerPark", PARK), point("l2HeliPark", PARK),
        point("l2TankerIdle", [36, 0.8, -85]), point("l2RobotStart", [60, 1, -92]),
        point("l2RobotOut", ROBOT_OUT), point("l2AnimalAt0", ANIMAL),
        walkzone("l2Start", "startpoint", START),
        *[zone(f"l2Fire{g + 1}", "Firepoint", z) for g, z in enumerate(ZONES)],
        *fire_points,
        zone("l2Finish", "finishpoint", FINISH),
        walkzone("l2PlayerOut", "playeractive", ROBOT_OUT),
        *rescue,
        road("l2Road0", [50, 0.02, -72], [8, 1, 26]), road("l2Road1", [70, 0.02, -70], [48, 1, 6]),
        road("l2Road2", [90, 0.02, -85], [6, 1, 40]), road("l2Road3", [70, 0.02, -120], [48, 1, 6]),
        road("l2Road4", [35, 0.02, -95], [6, 1, 40]),
        tree("l2Tree0", [60, 3, -40]), tree("l2Tree1", [110, 3, -80]), tree("l2Tree2", [70, 3, -95]),
        tree("l2Tree3", [30, 3, -130]), tree("l2Tree4", [-5, 3, -85]),
        obj("l2Barn", "Barn", pos=[56, 2, -46], scale=[6, 4, 4], comps=[shape("box", [0.55, 0.2, 0.15, 1])]),
        obj("l2Sawmill", "Sawmill", pos=[56, 2, -96], scale=[6, 4, 5], comps=[shape("box", [0.5, 0.45, 0.4, 1])])])
    walkthroughs(variant, len(record["Objectives"]), civ)
    return Level(2, record, content, sheet=CIV_SHEET if civ else SHEET, parking=("l2TankerPark", "l2HeliPark"),
                 guide=([50, 0.05, -72], [2, 1, 20]))


def walkthroughs(variant, n, civ):
    rescuee = ("pick up the injured woodcutter, then drive the ambulance of the cut scene to the hospital while the "
               "win plays out") if civ else "pick up the animal, bring it to the shelter"
    w = Walkthrough(variant, 2, 1, f"{variant.name} level 2 with the tanker, as a player: board, drive to each of the "
                    "four fire points in turn and put its group out with the cannon, park at the finish point, get "
                    f"out, {rescuee}")
    w.at(0.2, expect={"session.Objectives": n, "#l2Start.active": True, "#l2Fire1.active": True,
                      "#l2Fire4.active": True, "#tanker.position": PARK, "#heli.active": False})
    t = lv24.board(w, 0.5, START, n)
    w.at(t - 0.2, expect={"#tankerDrive.active": True, "/Fire.exists": True})
    left = n - 1
    for g, (zone, offsets) in enumerate(zip(ZONES, GROUPS)):
        left -= 1
        # The first fire point lies straight ahead of the parking place: full throttle, and it stops the tanker.
        t = lv24.tanker_group(w, t, zone, offsets, left, drive=2.6 if g == 0 else None)
        w.at(t, expect={f"#l2Fire{ZONES.index(zone) + 1}.active": False})
    t = lv24.tanker_park(w, t, FINISH, ROBOT_OUT, WALK_TO, left - 1)
    if civ:
        t = lv24.tanker_patient(w, t + 0.3, ANIMAL)
    else:
        t = lv24.tanker_animal(w, t + 0.3, [ANIMAL[0], 1, ANIMAL[2]], SHELTER, left - 2) + 0.1
    lv24.finish(w, t, 2, variant.win_delay)
    w.write()

    rescuee = "the last report" if civ else "walk the robot to the shelter and hand the sack to the rope"
    w = Walkthrough(variant, 2, 2, f"{variant.name} level 2 with the helicopter, as a player: board, fill the "
                    "container at the pool, drop water on the four fire groups at their fire points in turn, land at "
                    f"the finish point, lower the cage{', ' + rescuee if not civ else ' (' + rescuee + ')'}")
    w.at(0.2, expect={"session.Objectives": n, "#l2Fire1.active": False, "#l2Fire4.active": False,
                      "#heli.position": PARK, "#tanker.position": [36, 0.8, -85]})
    t = lv24.board(w, 0.5, START, n)
    t = lv24.heli_fill(w, t)
    left = n - 1
    for g, (zone, offsets) in enumerate(zip(ZONES, GROUPS)):
        left -= 1
        w.at(t, expect={f"#l2Fire{g + 1}.active": True})
        t = lv24.heli_group(w, t, zone, offsets, left)
    t = lv24.heli_land(w, t, FINISH, ROBOT_OUT, left - 1)
    if not civ: t = lv24.heli_rope(w, t, SHELTER)
    lv24.finish(w, t, 2, variant.win_delay)
    w.write()


CIV_SHEET = """\
## Civilians, level 2, tanker (vehicle 1)

The animals level's road and fire groups (no countdown, no reward bands), with an injured
woodcutter (a patient, tag "patient") at `l2AnimalAt0`, marked by `l2PatientMark`.

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l2Start` | `VehicleActivation`, start-point stay |
| 2-5 | the four fire groups | as in the animals level: `l2Fire1` to `l2Fire4` in turn, Spray and the cannon | `WaterParticlesEffect.FireOff`, one per group |
| 6 | Stop by the injured woodcutter | tanker fully inside `l2Finish`, wait 1.5 s, walk out of `l2PlayerOut` | `VehicleActivation`, playeractive exit |
| 7 | Help him: pick him up, or lower the cage | robot onto the patient: the robot leaves for the ambulance cut scene; the win's panel waits 6 s (`GameWinDelay`) while the player drives the ambulance into the hospital bay, which gives the tanker its controls back | `VehicleActivation`, patient pickup |

Walkthrough: `content/walkthroughs/civilians_level02_tanker.json` (about 53 s of game time).

## Civilians, level 2, helicopter (vehicle 2)

The same seven objectives. The helicopter cannot carry a patient to the ambulance, so its mission
ends with the crew set down by the cage beside the patient.

| # | Objective | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l2Start` | `VehicleActivation`, start-point stay |
| 2-5 | the four fire groups | Container down over the pool, Drop water at each fire point in turn | `WaterParticlesEffect.FireOff`, one per group |
| 6 | Stop by the injured woodcutter | land fully inside `l2Finish` | `PlayerActive` / `HelicopterActive`, one landing report |
| 7 | Help him: pick him up, or lower the cage | Lower cage: 1.5 s later the robot is set down at `l2RobotOut` | `PlayerActive.RobotActive` (vehicle 2) |

Walkthrough: `content/walkthroughs/civilians_level02_helicopter.json` (about 52 s of game time).
"""

SHEET = """\
## Animals, level 2, tanker (vehicle 1)

No countdown, no reward bands. Four fire groups (`firespawnpoint` 0 to 3) burn one after another:
the first is lit when the robot boards, each next one when the one before is out. Each group
burns ahead (+z) of its own fire point; the fire points are the objectives' finish points, so the
controller hides each one when its group is out and the vehicle may leave. `ActivePointsLevelTwo`
shows the four fire points for the tanker (so the tanker's road must not cross a later one).

| # | Objective (instruction) | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l2Start` ("startpoint") | `VehicleActivation`, start-point stay |
| 2 | Put out the fire by the old barn | drive straight ahead from the parking place (the walkthrough holds the throttle 2.6 s): once fully inside `l2Fire1` ("Firepoint") the tanker is stopped; hold Spray: the jet meets the fire straight ahead | `WaterParticlesEffect.FireOff`, group 0 out |
| 3 | Put out the fire at the crossroads | the same at `l2Fire2` | `FireOff`, group 1 out |
| 4 | Put out the two fires in the orchard | `l2Fire3`: the middle fire, then Turn right 0.36 s (18 degrees) for the one 3 units right | `FireOff`, group 2 out |
| 5 | Put out the two fires by the sawmill | `l2Fire4`: the middle fire, then Turn left 0.36 s | `FireOff`, group 3 out |
| 6 | Stop at the finish point | tanker fully inside `l2Finish` ("finishpoint"): tanker lowered, robot set down in `l2PlayerOut`; wait 1.5 s, walk out of `l2PlayerOut` ("playeractive") | `VehicleActivation`, playeractive exit |
| 7 | Get the animal: pick it up, or lower the cage | robot onto the animal at `l2AnimalAt0` | `VehicleActivation`, animal pickup |
| 8 | Bring the animal to the shelter | robot into `l2Shelter` ("lastfinishpoint"); the animal is set down at `l2DropAt`, outside it | `VehicleActivation`, delivery |

Walkthrough: `content/walkthroughs/animals_level02_tanker.json` (about 50 s of game time).

## Animals, level 2, helicopter (vehicle 2)

The same eight objectives. `ActivePointsLevelTwo` hides the four fire points at the start; the
controller shows each in its turn, and the helicopter's water controls come up inside it.

| # | Objective | Where / what the player does | Reported by |
|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l2Start` | `VehicleActivation`, start-point stay |
| 2-5 | the four fire groups | over the pool (`WaterPool`) Container down once (the full container holds 33 presses of Drop water); at each fire point hover with the jet (6 units ahead, 1 below) on each fire, holding Drop water | `WaterParticlesEffect.FireOff`, one per group |
| 6 | Stop at the finish point | land fully inside `l2Finish` | `PlayerActive` / `HelicopterActive`, one landing report |
| 7 | Get the animal: pick it up, or lower the cage | Lower cage: 1.5 s later the robot is set down at `l2RobotOut` | `PlayerActive.RobotActive` (vehicle 2) |
| 8 | Bring the animal to the shelter | robot into `l2Shelter`, then Rope: 2 s after the sack reaches the rope end | `VehicleActivation.LastTask` |

The tanker stands at `l2TankerIdle` (the level's `Items`), off every volume. Walkthrough:
`content/walkthroughs/animals_level02_helicopter.json` (about 50 s of game time).
"""
