"""Level 5: eight fire groups along the ridge, one after another, then two animals (animals
variant) or an injured driver at a crash site (civilians variant). See SHEET and CIV_SHEET."""
from kit import *
from level import Level
from levels.steps58 import Moves

ROAD = [0.25, 0.25, 0.25, 1]
# Fire group k burns at FIRES[k]; groups 0 and 1 share the helicopter's first fire point.
FIRES = [[-53, 2, -60], [-47, 2, -60]] + [[-50 + 12 * (k - 1), 2, -60] for k in range(2, 8)]
WT_ZONE = [[f[0], 1, -70] for f in FIRES]          # the tanker stands here, the jet 10 ahead
HELI_ZONE = [[-50, 1, -68]] + [[f[0], 1, -68] for f in FIRES[2:]]
ANIMAL_AT = [[70, 0.8, 0], [82, 0.8, 0]]
HELI_FINISH = [38, 1, -20]
# Entry 0 lies on the helicopter's finish point (see the sheet); the others are the meadow's posts.
PICK_AT = [HELI_FINISH] + [[70 + 12 * k, 1, 12] for k in range(1, 6)]
PATIENT_AT = [52, 0.9, -10]

def build(variant):
    civ = variant.name == "civilians"
    fires = [{"index": k, "FireOnpos": 1, "FireOnpositions": [ref(f"l5FireAt{k}")]} for k in range(8)]
    record = {
        "LevelObject": ref("level5"),
        "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": ref("l5VehicleSpawn"), "Playersecondspawning": ref("l5VehicleSpawn")},
        "Items": [{"Item": ref("robot"), "SpawnPoint": ref("l5RobotStart")},
                  {"Item": ref("tanker"), "SpawnPoint": ref("l5TankerPark")}],
        "Objectives": [{"FinishPoint": ref("l5Start"), "Instruction": "Walk to your vehicle and get in"}] +
            [{"Instruction": f"Put out fire {k + 1} of 8 on the ridge"} for k in range(8)] +
            ([{"Instruction": "Stop at the crash site"},
              {"Instruction": "Help the injured driver"}] if civ else
             [{"Instruction": "Stop at the finish point"},
              {"FinishPoint": ref("l5HeliAnimal0"), "Instruction": "Rescue the first animal"},
              {"FinishPoint": ref("l5HeliDrop"), "Instruction": "Bring the first animal to the shelter"},
              {"Instruction": "Rescue the second animal"},
              {"Instruction": "Bring the second animal to the shelter"}]),
        "playerspawnpoint": [{"index": 0, "Activepos": 1, "Activepositions": [ref("l5RobotOut")]},
                             {"index": 1, "Activepos": 2, "Activepositions": [ref("l5RobotOut"), ref("l5RobotOut2")]}],
        "animalsspawnpoint": [{"index": 0, "AnimalActivepos": 1, "AnimalActivepositions": [ref("l5PatientAt0")]}] if civ else
                             [{"index": 0, "AnimalActivepos": 2, "AnimalActivepositions": [ref("l5AnimalAt0"), ref("l5AnimalAt1")]}],
        "firespawnpoint": fires,
        "animallastspawnpoint": [{"index": 0, "Animallastpos": 1, "Animallastposition": ref("l5DropAt"), "Animallastmovepoint": ref("l5DropWalkTo")}],
    }
    placer = {"WTfirepoint": ref("l5WTFire0"), "WTfinishpoint": ref("l5WTFinish"), "helifinishpoint": ref("l5HeliFinish"),
              "helianimalpoints": [ref(f"l5HeliAnimal{k}") for k in range(6)]}
    for k in range(1, 8):
        placer[f"WTFP{k}"] = ref(f"l5WTFire{k}")
        placer[f"HFP{k}"] = ref(f"l5HeliFire{k}")
    kids = [point("l5VehicleSpawn", [-50, 0.8, -100]), point("l5TankerPark", [-62, 0.8, -100]),
            point("l5RobotStart", [-40, 1, -108]), walkzone("l5Start", "startpoint", [-46, 1, -100]),
            point("l5RobotOut", [50, 1, -30]), point("l5RobotOut2", [46, 1, -14]),
            walkzone("l5PlayerOut", "playeractive", [50, 1, -30]),
            zone("l5WTFinish", "finishpoint", [38, 1, -40]), zone("l5HeliFinish", "finishpoint", HELI_FINISH),
            point("l5DropAt", [108, 0.8, -14]), point("l5DropWalkTo", [116, 0.8, -10])]
    if civ:
        kids += [point("l5PatientAt0", PATIENT_AT),
                 obj("l5Car", "CrashedCar", pos=[56, 0.7, -7], euler=[0, 40, 14], scale=[2, 1.4, 4], comps=[shape("box", [0.3, 0.3, 0.6, 1])])]
    else:
        kids += [point("l5AnimalAt0", ANIMAL_AT[0]), point("l5AnimalAt1", ANIMAL_AT[1]),
                 walkzone("l5Shelter", "lastfinishpoint", [100, 1, -20]),
                 # On the helicopter's finish point too: its landing is its last flight (see the sheet).
                 zone("l5HeliDrop", "helilastfinishpoint", HELI_FINISH),
                 obj("l5Fence", "Shelter", pos=[104, 1, -24], scale=[1, 2, 8], comps=[shape("box", [0.6, 0.4, 0.2, 1])])]
    kids += [point(f"l5FireAt{k}", f) for k, f in enumerate(FIRES)]
    kids += [zone(f"l5WTFire{k}", "Firepoint", p, active=False) for k, p in enumerate(WT_ZONE)]
    kids += [zone(f"l5HeliFire{k + 1}", "Firepoint", p, active=False) for k, p in enumerate(HELI_ZONE)]
    kids += [zone(f"l5HeliAnimal{k}", "animalpickpoint", p, active=False) for k, p in enumerate(PICK_AT)]
    kids += [obj("l5Road", "Road", pos=[-50, 0.02, -85], scale=[8, 1, 30], comps=[shape("plane", ROAD)]),
             obj("l5Ridge", "Ridge", pos=[-15, 0.02, -70], scale=[80, 1, 8], comps=[shape("plane", ROAD)]),
             obj("l5Road2", "Road", pos=[38, 0.02, -52], scale=[8, 1, 30], comps=[shape("plane", ROAD)])]
    kids += [obj(f"l5Tree{k}", "Tree", pos=p, scale=[2, 6, 2], comps=[shape("cylinder", GRN)])
             for k, p in enumerate([[-60, 3, -50], [-30, 3, -48], [0, 3, -52], [30, 3, -50], [60, 3, -40], [90, 3, 20]])]
    content = obj("level5", "Level5", active=False, children=kids,
                  comps=[{"type": "ActivePointsLevelFive", "fields": placer}])
    if civ:
        civ_tanker_walkthrough(variant)
        civ_heli_walkthrough(variant)
    else:
        tanker_walkthrough(variant)
        heli_walkthrough(variant)
    return Level(5, record, content, sheet=CIV_SHEET if civ else SHEET, guide=([-50, 0.05, -85], [1, 1, 30]))

def tanker_walkthrough(variant):
    w = Walkthrough(variant, 5, 1, "animals level 5 with the tanker, as a player: board, drive along the ridge and put out "
                    "the eight fire groups one after another from their fire points, park at the finish point, get out, "
                    "bring the two animals to the shelter one after the other")
    m = Moves(w, 14, variant).board([-46, 1, -100])
    w.at(0.3, expect={"#l5WTFire0.active": True, "#l5HeliFire1.active": False, "#l5HeliFinish.active": False,
                      "#l5HeliAnimal0.active": False, "#tanker.position": [-50, 0.8, -100]})
    for k in range(8):
        m.tanker_fire(add0(WT_ZONE[k]))
    m.tanker_out([38, 0.8, -40], [50, 1, -30], [50, 1, -22])
    m.robot_to(ANIMAL_AT[1]).robot_to([100, 1, -20])
    m.wait(3.2).robot_to(ANIMAL_AT[0]).robot_to([100, 1, -20])
    m.end(5)
    w.write()

def heli_walkthrough(variant):
    w = Walkthrough(variant, 5, 2, "animals level 5 with the helicopter, as a player: board, fill the container at the pool, "
                    "drop water on the eight fire groups one after another, land at the finish point (where the pick "
                    "point and the drop volume of the first animal take their reports in turn), lower the cage, hand "
                    "the second animal's sack to the rope at the shelter")
    m = Moves(w, 14, variant).board([-46, 1, -100])
    w.at(0.3, expect={"#l5WTFire0.active": False, "#l5HeliFire1.active": True, "#l5HeliFinish.active": True,
                      "#tanker.position": [-62, 0.8, -100]})
    m.heli_fill()
    for k in range(8):
        m.heli_fire([FIRES[k]])
    # One landing, three reports on consecutive physics steps: the landing, then the pick point
    # and the drop volume, each shown on the report before it.
    w.at(m.t, set={"#heli.position": [38, 0.8, -20]})
    m.left -= 2
    m.reported({"#cagedownbtn.active": True, "#l5HeliDrop.active": False, "#l5HeliAnimal0.active": False,
                "session.countanimals": 1, "session.animalcolidercounter": 1}, dt=0.3)
    m.t += 0.5
    m.heli_cage([46, 1, -14]).heli_rope([100, 1, -20], [90, 1, -30])
    m.end(5)
    w.write()

def civ_tanker_walkthrough(variant):
    w = Walkthrough(variant, 5, 1, "civilians level 5 with the tanker, as a player: board, put out the eight fire groups "
                    "along the ridge one after another, stop at the crash site, get out, pick up the injured driver, "
                    "drive the ambulance to the hospital")
    m = Moves(w, 11, variant).board([-46, 1, -100])
    w.at(0.3, expect={"#l5WTFire0.active": True, "#l5HeliFire1.active": False, "#l5HeliFinish.active": False})
    for k in range(8):
        m.tanker_fire(add0(WT_ZONE[k]))
    m.tanker_out([38, 0.8, -40], [50, 1, -30], [50, 1, -22])
    m.tanker_patient(PATIENT_AT)
    m.end(5)
    w.write()

def civ_heli_walkthrough(variant):
    w = Walkthrough(variant, 5, 2, "civilians level 5 with the helicopter, as a player: board, fill the container at the "
                    "pool, drop water on the eight fire groups one after another, land at the crash site, lower the "
                    "cage: the robot is set down by the injured driver")
    m = Moves(w, 11, variant).board([-46, 1, -100])
    w.at(0.3, expect={"#l5WTFire0.active": False, "#l5HeliFire1.active": True, "#l5HeliFinish.active": True})
    m.heli_fill()
    for k in range(8):
        m.heli_fire([FIRES[k]])
    m.heli_land([38, 0.8, -20]).heli_cage([46, 1, -14])
    m.end(5)
    w.write()

def add0(p): return [p[0], 0.8, p[2]]

SHEET = """\
## Animals, level 5: the burning ridge (both vehicles)

No countdown, no reward bands. Eight fire groups of one fire each burn along the ridge; each is lit
when the one before it is out (`FireActiveIndex`). The placer `ActivePointsLevelFive` sits on
`level5`: with the tanker it shows `WTfirepoint` (`l5WTFire0`), `WTFP1` to `WTFP7` (`l5WTFire1`
to `l5WTFire7`, the tanker's fire points of groups 1 to 7) and `WTfinishpoint` (`l5WTFinish`), and
hides and unmarks the helicopter's `HFP1` to `HFP7`, `helifinishpoint` and the six
`helianimalpoints`; with the helicopter it shows `HFP1` to `HFP7` (`l5HeliFire1` covers groups 0
and 1, which burn 6 units apart) and leaves `helifinishpoint` (active) and `helianimalpoints`
(inactive; entry 0, on the finish point, is shown as objective 11's finish point) as the scene has them. One animal
group of two (`l5AnimalAt0`, `l5AnimalAt1`); the first picked is the one at `l5AnimalAt1` (the
group is spawned from its last position down).

| # | Objective | Tanker (vehicle 1) | Helicopter (vehicle 2) | Reported by |
|---|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l5Start` ("startpoint") | the same | `VehicleActivation`, start-point stay |
| 2-9 | Put out fire k of 8 | tanker fully inside `l5WTFire`k-1 ("Firepoint"), hold Spray: the jet reaches the fire 10 ahead at rest | fill at the pool once, hover 6 short of the fire inside `l5HeliFire`, hold Drop water | `WaterParticlesEffect.FireOff`, group out |
| 10 | Stop at the finish point | tanker fully inside `l5WTFinish` ("finishpoint"), wait 1.5 s, walk out of `l5PlayerOut` ("playeractive") | land fully inside `l5HeliFinish` ("finishpoint") | tanker: `VehicleActivation`, playeractive exit; helicopter: `PlayerActive`/`HelicopterActive` landing |
| 11 | Rescue the first animal | robot onto the animal at `l5AnimalAt1` | stay landed: `l5HeliAnimal0` ("animalpickpoint", this objective's finish point) lies on the finish point and is shown now | `VehicleActivation` pickup / `PlayerActive` animal pick point |
| 12 | Bring the first animal to the shelter | robot into `l5Shelter` ("lastfinishpoint") | stay landed: `l5HeliDrop` ("helilastfinishpoint", this objective's finish point) lies there too; the animal is set down at `l5DropAt` by the shelter | `VehicleActivation` delivery / `PlayerActive` last finish point |
| 13 | Rescue the second animal | 3 s after the delivery, robot onto the animal at `l5AnimalAt0` | Lower cage: the robot is set down at `l5RobotOut2` 1.5 s later | `VehicleActivation` pickup / `PlayerActive.RobotActive` |
| 14 | Bring the second animal to the shelter | robot into `l5Shelter` | robot into `l5Shelter`, Rope; 2 s later | `VehicleActivation` delivery / `VehicleActivation.LastTask` |

Objectives 11 and 12 carry the helicopter's pick and drop volumes as finish points: both report on
every physics step while the helicopter stands inside, so only the objective flow (which hides
the finish point at the report) keeps them to one report each. With the tanker they show up on
the helicopter's landing place beside the tanker's finish point.

Finding: every helicopter landing freezes it for good. The finish-point landing and the pick-point
landing set `Freeze::All` and hand the controls to the robot; only `AnimalInside` (an animal walking
into the cage) frees the helicopter again (`LasttaskOnlastpoint` after a drop gives its controls
back but leaves it frozen). The scene has no cage volumes (`Animalcoming`, `AnimalInside`), the cage
door carries no "cagedoor" tag, and `AnimalInside` would free the first `PlayerActive` of the
scene, which in a helicopter level is the shown tanker (it comes first in the scene). So the
landing is the helicopter's last flight: the pick point and the drop volume lie on its finish
point, and the one landing makes the three reports in turn (finish, pick, drop) as each volume is
shown. Mend: the cage volumes and tag in the scene and `AnimalInside` reaching the helicopter
(the helicopter before the tanker in the scene, or the `VehicleActivation` fix of the level 1
findings); then the pick point can move to the meadow (`l5HeliAnimal1` to `5` stand there,
inactive) and the drop point to the shelter.

Walkthroughs: `content/walkthroughs/animals_level05_tanker.json` (about 62 s of game time),
`animals_level05_helicopter.json` (about 60 s).
"""

CIV_SHEET = """\
## Civilians, level 5: the burning ridge and the crash site (both vehicles)

No countdown, no reward bands. The ridge's eight fire groups, fire points and placer are those
of the animals level 5 (see there). Past the ridge a car has crashed: one patient (`l5PatientAt0`,
tag "patient") lies by it. `helianimalpoints` are kept inactive (the helicopter has no pick-point
task here).

| # | Objective | Tanker (vehicle 1) | Helicopter (vehicle 2) | Reported by |
|---|---|---|---|---|
| 1 | Walk to your vehicle and get in | robot into `l5Start` | the same | `VehicleActivation`, start-point stay |
| 2-9 | Put out fire k of 8 on the ridge | as in the animals level | as in the animals level | `WaterParticlesEffect.FireOff` |
| 10 | Stop at the crash site | tanker fully inside `l5WTFinish` ("finishpoint"), wait 1.5 s, walk out of `l5PlayerOut` | land fully inside `l5HeliFinish` | `VehicleActivation` playeractive exit / landing |
| 11 | Help the injured driver | robot onto the patient: the pickup wins the level, and the ambulance cut scene follows (drive it into the hospital bay) | Lower cage: the robot is set down at `l5RobotOut2` by the driver | `VehicleActivation` patient pickup / `PlayerActive.RobotActive` |

Walkthroughs: `content/walkthroughs/civilians_level05_tanker.json`, `civilians_level05_helicopter.json`.
"""
