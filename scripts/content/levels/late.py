"""Levels 9 to 12: fire groups one after another, a finish point per vehicle, a countdown.

A level is described by its layout (Layout below); build_level() turns it into the level record,
its content, its mission sheet and the two walkthroughs (tanker, helicopter). From level 7 on no
animal group stands at the start: the tanker's robot takes a stranded animal at the finish, the
helicopter's landing releases the level's animal group.

Geometry: every vehicle faces +z. A fire place is the tanker's zone (its centre is where the tanker
stands); the fires of a group stand 10 ahead of it, at x offsets 0, +3 and -3 (the cannon turns
right about 18 degrees, then left about 36). The helicopter hovers 1 above and 6 short of each fire
(its jet hangs 1 below and 6 ahead), inside its own fire zone above the tanker's.
"""
import copy, hashlib, json, math, os
from kit import *
from level import Level

WORDS = {9: "Nine", 10: "Ten", 11: "Eleven", 12: "Twelve"}
# Placer entry counts: animal pick points, last finish points (both vehicles).
COUNTS = {9: (5, 6), 10: (5, 6), 11: (4, 5), 12: (6, 7)}
FIRE_DX = [0, 3, -3]
POST = [0.9, 0.9, 0.9, 1]
BEACON = [0.3, 0.8, 1, 1]


class Layout:
    def __init__(self, number, origin, fireplaces, groups, finish, minutes, seconds, gate=None,
                 rewards=((60, 100, 300), (30, 59, 200), (0, 29, 100)), stranded="Deer"):
        self.n = number
        self.origin = origin          # (x, z) of the parking place
        self.fireplaces = fireplaces  # (x, z) of each tanker fire zone, relative to origin
        self.groups = groups          # (fire place index, fire count 1-3) per fire group, in order
        self.finish = finish          # (x, z) of the tanker's finish zone; the helicopter's is 14 to its right
        self.minutes, self.seconds = minutes, seconds
        self.gate = gate              # (front (x, z), back (x, z), crossed before group k)
        self.rewards = rewards        # (min %, max %, coins) per band
        self.stranded = stranded      # template look of the tanker's stranded animal


def marker(i, pos, color, name=None):
    """A mission point with a minimap marker and a small post the window draws."""
    return obj(i, name or i, pos=pos, scale=[0.5, 2, 0.5], comps=[{"type": "MinimapMarker"}, shape("cylinder", color)])


def save_text(level):
    body = {"RemoveAds": False, "Level": level, "Coins": 0}
    digest = hashlib.sha256(json.dumps(dict(body, hashOfSaveData=""), indent=4).encode()).hexdigest()
    return json.dumps(dict(body, hashOfSaveData=digest), indent=4)


def playable_levels(variant, upto):
    """Levels 1.. that are built in a row (the controller's PlayableLevels), looking up to `upto`."""
    import importlib, os
    here = os.path.dirname(os.path.abspath(__file__))
    n = 0
    for k in range(1, upto + 1):
        if not os.path.exists(os.path.join(here, f"level{k:02d}.py")): break
        if k != upto and importlib.import_module(f"levels.level{k:02d}").build(variant) is None: break
        n = k
    return n


class Built:
    """Positions and ids of one level, worked out once from its layout."""
    def __init__(self, L):
        self.L = L
        p = f"l{L.n}"
        self.p = p
        ox, oz = L.origin
        self.at = lambda x, y, z: [ox + x, y, oz + z]
        self.spawn = self.at(0, 0.8, 0)
        self.start = self.at(4, 1, 0)
        self.robot0 = self.at(10, 1, -6)
        self.garage = self.at(-15, 0.8, 0)
        fx, fz = L.finish
        self.wt_finish = self.at(fx, 1, fz)
        self.heli_finish = self.at(fx + 14, 1, fz)
        self.heli_land = self.at(fx + 14, 0.8, fz)
        self.placement = self.at(fx + 7, 1, fz + 8)
        self.animal = self.at(fx + 7, 0.8, fz + 13)
        self.drop = self.at(fx + 7, 0.8, fz - 12)
        self.drop_walk = self.at(fx + 7, 0.8, fz - 18)
        self.tanker_at = [self.at(x, 0.8, z) for x, z in L.fireplaces]
        self.wt_zone = [self.at(x, 1, z) for x, z in L.fireplaces]
        self.heli_zone = [self.at(x, 4, z + 4) for x, z in L.fireplaces]
        self.fires = []  # per group: fire positions in the order the vehicles put them out
        for place, count in L.groups:
            x, z = L.fireplaces[place]
            self.fires.append([self.at(x + dx, 2, z + 10) for dx in FIRE_DX[:count]])
        if L.gate:
            (gx, gz), (bx, bz), _ = L.gate
            self.gate_front, self.gate_back = self.at(gx, 2, gz), self.at(bx, 2, bz)
        picks, lasts = COUNTS[L.n]
        # The helicopter's animal group stands around its finish point.
        self.release = [self.at(fx + 14 + 3 * (k - (picks - 1) / 2), 0.8, fz + 9) for k in range(picks)]
        self.picks, self.lasts = picks, lasts

    def objectives(self):
        L = self.L
        out = [{"FinishPoint": ref(f"{self.p}Board"), "Instruction": "Walk to your vehicle and get in"}]
        for j, (place, count) in enumerate(L.groups):
            what = "the fire" if count == 1 else f"the {count} fires"
            out.append({"FinishPoint": ref(f"{self.p}FirePlace{place}"),
                        "Instruction": f"Fire group {j + 1} of {len(L.groups)}: put out {what} at fire place {place + 1}"})
        out.append({"FinishPoint": ref(f"{self.p}Finish"),
                    "Instruction": f"Reach the rescue point: park the tanker and pick up the {self.who}, or land the helicopter"})
        return out


def template(name):
    with open(os.path.join(R, "templates", name + ".json")) as fh: return json.load(fh)


def stranded_object(variant, L, p):
    """The tanker's rescuee: a copy of a rescuee template whose collider is on from the start."""
    name = f"Animal_{L.stranded}" if variant.name == "animals" else variant.rescuees[L.n % len(variant.rescuees)]
    o = copy.deepcopy(template(name))
    o["id"] = f"{p}Stranded"
    for c in o["components"]:
        if c["type"] == "BoxCollider": c["fields"]["enabled"] = True
    for k, child in enumerate(o.get("children", [])):
        child["id"] = f"{p}Stranded{k}"
    return o


def build_level(variant, L):
    if variant.name not in ("animals", "civilians"): return None
    b = Built(L)
    b.variant = variant
    b.who = "patient" if variant.name == "civilians" else "animal"
    p, n = b.p, L.n
    word = WORDS[n]
    picks, lasts = b.picks, b.lasts

    # Fire places: the tanker's zone and the helicopter's zone above it, shown by the objective flow.
    places = []
    for k in range(len(L.fireplaces)):
        places.append(obj(f"{p}FirePlace{k}", f"FirePlace{k + 1}", children=[
            zone(f"{p}WTFire{k}", "Firepoint", b.wt_zone[k]),
            zone(f"{p}HeliFire{k}", "Firepoint", b.heli_zone[k])]))
    animal = stranded_object(variant, L, p)
    finish = obj(f"{p}Finish", "RescuePoint", children=[
        zone(f"{p}WTFinish", "finishpoint", b.wt_finish),
        zone(f"{p}HeliFinish", "finishpoint", b.heli_finish),
        obj(f"{p}WTRescueSpot", "StrandedAnimalSpot", pos=b.animal, comps=[{"type": "MinimapMarker"}], children=[animal])])

    # Padding points of the placer lists: the tanker's road posts and the helicopter's flight beacons.
    fx, fz = L.finish
    wt_posts = [marker(f"{p}WTPost{k}", b.at(fx - 6, 1, fz - 10 - 8 * k), POST, f"RoadPost{k + 1}") for k in range(lasts - 1)]
    heli_beacons = [marker(f"{p}HeliBeacon{k}", b.at(fx + 20, 6, fz - 10 - 8 * k), BEACON, f"FlightBeacon{k + 1}")
                    for k in range(lasts - len(L.fireplaces))]
    release = [marker(f"{p}AnimalAt{k}", pos, YEL, f"AnimalPick{k + 1}") for k, pos in enumerate(b.release)]

    wt_last = [ref(f"{p}WTRescueSpot")] + [ref(o["id"]) for o in wt_posts]
    heli_last = [ref(f"{p}HeliFire{k}") for k in range(len(L.fireplaces))] + [ref(o["id"]) for o in heli_beacons]
    picks_refs = [ref(o["id"]) for o in release]
    if n in (9, 10):
        fields = {"WTfireplace1": ref(f"{p}WTFire0"), "WTfireplace2": ref(f"{p}WTFire1"),
                  "WTFinishmainpoint": ref(f"{p}WTFinish"), "Helifinishmainpoint": ref(f"{p}HeliFinish"),
                  "Animalpickpoint": picks_refs, "WTLastfinishpoint": wt_last, "HeliLastfinishpoint": heli_last}
    else:
        fields = {"WTfirepoint": [ref(f"{p}WTFire{k}") for k in range(len(L.fireplaces))],
                  "WTfinishpoint": ref(f"{p}WTFinish"), "Helifinishpoint": ref(f"{p}HeliFinish"),
                  "Animalpickpoint": picks_refs, "WTLastfinishpoint": wt_last, "HeliLastfinishpoint": heli_last}
    placer = obj(f"{p}Points", "MissionPoints", comps=[{"type": f"ActivePointsLevel{word}", "fields": fields}])

    # Roads from the parking place through each fire place to the finish, and a few trees.
    route = [(0, 0)] + list(L.fireplaces) + [L.finish]
    roads = []
    for k in range(len(route) - 1):
        (x0, z0), (x1, z1) = route[k], route[k + 1]
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        roads.append(obj(f"{p}Road{k}", "Road", pos=b.at((x0 + x1) / 2, 0.02, (z0 + z1) / 2), euler=[0, round(yaw, 3), 0],
                         scale=[8, 1, round(length + 8, 3)], comps=[shape("plane", [0.25, 0.25, 0.25, 1])]))
    trees = [obj(f"{p}Tree{k}", "Tree", pos=b.at(x, 3, z), scale=[2, 6, 2], comps=[shape("cylinder", GRN)])
             for k, (x, z) in enumerate([(-14, 20), (14, -6), (-20, 60), (fx + 30, fz), (fx - 16, fz + 14)])]
    gates = {}
    extra = []
    if L.gate:
        gates = {f"gateFront{n}": b.gate_front, f"gateBack{n}": b.gate_back}
        (gx, gz), (bx, bz), _ = L.gate
        extra.append(obj(f"{p}ForkRoad", "Road", pos=b.at(bx, 0.02, bz), scale=[8, 1, 12], comps=[shape("plane", [0.3, 0.3, 0.3, 1])]))
        # The gate blocks carry no shape (they are shared objects); posts show where they stand.
        extra += [obj(f"{p}GatePost{k}", "GatePost", pos=b.at(x + s, 2, z), scale=[0.4, 4, 0.4], comps=[shape("box", RED)])
                  for k, (x, z, s) in enumerate([(gx, gz, -2.5), (gx, gz, 2.5), (bx, bz, -2.5), (bx, bz, 2.5)])]

    content = obj(f"level{n}", f"Level{n}", active=False, children=[
        point(f"{p}VehicleSpawn", b.spawn), point(f"{p}RobotStart", b.robot0), point(f"{p}Garage", b.garage),
        point(f"{p}RobotOut", b.placement), point(f"{p}DropAt", b.drop), point(f"{p}DropWalkTo", b.drop_walk),
        obj(f"{p}Board", "BoardingPoint", children=[walkzone(f"{p}Start", "startpoint", b.start)]),
        *places, finish, placer, *release, *wt_posts, *heli_beacons,
        *[point(f"{p}FireAt{j}_{k}", pos) for j, g in enumerate(b.fires) for k, pos in enumerate(g)],
        *roads, *trees, *extra])

    record = {
        "LevelObject": ref(f"level{n}"),
        "PrimaryPlayer": {"PlayerIndex": 0, "SpawnPoint": ref(f"{p}VehicleSpawn"), "Playersecondspawning": ref(f"{p}VehicleSpawn")},
        "Items": [{"Item": ref("robot"), "SpawnPoint": ref(f"{p}RobotStart")},
                  {"Item": ref("tanker"), "SpawnPoint": ref(f"{p}Garage")}],
        "Objectives": b.objectives(),
        "isTimeBased": True, "Minutes": L.minutes, "Seconds": L.seconds,
        "GiveReward": True,
        "RewardLevels": [{"MinTime": lo, "MaxTime": hi, "RewardInfo": [{"RewardType": "Coins", "RewardAmount": c}]}
                         for lo, hi, c in L.rewards],
        "playerspawnpoint": [{"index": 0, "Activepos": 1, "Activepositions": [ref(f"{p}RobotOut")]},
                             {"index": 1, "Activepos": 2, "Activepositions": [ref(f"{p}RobotOut"), ref(f"{p}RobotOut")]}],
        "animalsspawnpoint": [{"index": 0, "AnimalActivepos": picks, "AnimalActivepositions": picks_refs}],
        "firespawnpoint": [{"index": j, "FireOnpos": len(g), "FireOnpositions": [ref(f"{p}FireAt{j}_{k}") for k in range(len(g))]}
                           for j, g in enumerate(b.fires)],
        "animallastspawnpoint": [{"index": 0, "Animallastpos": 1, "Animallastposition": ref(f"{p}DropAt"),
                                  "Animallastmovepoint": ref(f"{p}DropWalkTo")}],
    }
    final = playable_levels(variant, n) == n and n == 12
    tanker_t = tanker_walkthrough(variant, b, final)
    heli_t = heli_walkthrough(variant, b, final)
    if n == 9 and variant.name == "animals": countdown_scenario(variant, b)
    return Level(n, record, content, sheet=sheet(b, tanker_t, heli_t), parking=(f"{p}VehicleSpawn", f"{p}VehicleSpawn"), gates=gates)


def reward_line(L, won_at):
    total = L.minutes * 60 + L.seconds
    left = total - math.floor(won_at)
    pct = int(left / total * 100)
    coins = 0
    for lo, hi, c in L.rewards:
        if lo <= pct <= hi: coins = c
    return f"[info] Reward # 0-> {coins} Coins"


def ending(w, b, t, final):
    """The win at t: unlocked and saved, no trouble logged so far, the reward, the panel, the freeze."""
    L = b.L
    w.at(t, expect={"session.Objectives": 0, "save.Level": L.n + 1})
    w.at(t, expectNoLog=["[error]*", "[warning]*"])
    w.at(t, expectLog=[reward_line(L, t)])
    panel = "#finalComplete.active" if final else "#levelComplete.active"
    delay = b.variant.win_delay
    w.at(t + delay + 0.4, expect={panel: True, "#timer.active": True})
    w.at(t + delay + 2.6, expect={"engine.timeScale": 0})
    w.at(t + delay + 2.6, expect={"saveFile": save_text(L.n + 1)})
    w.at(t + delay + 2.6, expectNoLog=["[error]*", "[warning]*"])
    w.data["until"] = round(t + delay + 2.7, 4)


def board(w, b, vehicle):
    L = b.L
    w.at(0.2, expect={"session.Objectives": len(L.groups) + 2, "#tanker.active": vehicle == 1, "#heli.active": vehicle == 2,
                      f"#{b.p}Start.active": True, f"#{b.p}Finish.active": False, "#timer.active": True,
                      "session.Countfire": len(b.fires[0]), "#robot.position": b.robot0})
    if vehicle == 1:
        w.at(0.2, expect={f"#{b.p}HeliFinish.active": False, f"#{b.p}HeliFire0.active": False,
                          f"#{b.p}AnimalAt0.active": False, f"#{b.p}WTFinish.active": True})
    else:
        w.at(0.2, expect={f"#{b.p}WTFinish.active": False, f"#{b.p}WTFire0.active": False, f"#{b.p}WTRescueSpot.active": False,
                          "#tanker.position": b.garage, "#heliModel.active": True})
    w.at(0.5, set={"#robot.position": b.start})
    w.at(0.7, expect={"session.Objectives": len(L.groups) + 1, f"#{b.p}Board.active": False, f"#{b.p}FirePlace{L.groups[0][0]}.active": True})


def cross_gate(w, b, t, key):
    """Drive or fly into the front gate block; the back block turns solid."""
    n = b.L.n
    front = list(b.gate_front)
    front[1] = 0.8 if key == "#tanker" else 3
    w.at(t, set={f"{key}.position": front})
    w.at(t + 0.2, expect={f"#gateBack{n}/BoxCollider.isTrigger": False, f"#gateFront{n}/BoxCollider.isTrigger": True})


def group_done(w, b, j, t):
    L = b.L
    left = len(L.groups) - j
    e = {"session.Objectives": left}
    if j + 1 < len(L.groups):
        e["session.Countfire"] = len(b.fires[j + 1])
        e["session.FireActiveIndex"] = j + 1
    w.at(t, expect=e)


def tanker_walkthrough(variant, b, final):
    L = b.L
    w = Walkthrough(variant, L.n, 1, f"{variant.name} level {L.n} with the tanker, as a player: board, put out {len(L.groups)} fire groups "
                    "one after another from the fire places (the cannon turned onto each fire of a group)"
                    + (", through the gate," if L.gate else "") + f" park at the finish point, get out and pick up the stranded {b.who}")
    board(w, b, 1)
    t = 3.0
    here = None
    for j, (place, count) in enumerate(L.groups):
        if place != here:
            if L.gate and L.gate[2] == j:
                cross_gate(w, b, t, "#tanker")
                t += 0.4
            w.at(t, set={"#tanker.position": b.tanker_at[place]})
            w.at(t + 0.3, expect={"#cannonPanel.active": True, "#tankerDrive.active": False})
            t += 0.4
            here = place
        w.at(t, press="#spray")
        w.at(t + 0.2, expect={"#jet.active": True, "session.Countfire": count})
        end = t + 5.05
        if count >= 2:
            w.at(t + 5.4, press="#rotorRight")
            w.at(t + 5.76, release="#rotorRight")
            end = t + 10.7
        if count >= 3:
            w.at(t + 11.0, press="#rotorLeft")
            w.at(t + 11.72, release="#rotorLeft")
            end = t + 16.7
        group_done(w, b, j, end + 0.3)
        w.at(end + 0.3, release="#spray")
        t = end + 0.5
    w.at(t, set={"#tanker.position": [b.wt_finish[0], 0.8, b.wt_finish[2]]})
    w.at(t + 2.0, expect={"#robot.position": b.placement, "#tanker.position": [b.wt_finish[0], -20, b.wt_finish[2]],
                          f"#{b.p}Stranded.active": True, "session.Objectives": 1})
    w.at(t + 3.5, set={"#robot.position": [b.animal[0], 1, b.animal[2]]})
    won = t + 3.7
    w.at(won, expect={f"#{b.p}Stranded.parent": "/Robot/CarryPoint"})
    if b.who == "patient": w.at(won + 0.5, expect={"#cutScene.active": True})
    ending(w, b, won, final)
    w.write()
    return won


def countdown_scenario(variant, b):
    """The tanker sprays one fire and then stands still: the countdown loses the level."""
    L = b.L
    total = L.minutes * 60 + L.seconds
    w = Walkthrough(variant, L.n, 1, f"{variant.name} level {L.n} against its countdown: the tanker boards and sprays the first fire, "
                    "then stands still until the time runs out; the level is lost and nothing is unlocked")
    board(w, b, 1)
    w.at(3.0, set={"#tanker.position": b.tanker_at[L.groups[0][0]]})
    w.at(3.4, press="#spray")
    w.at(10.5, expect={"#timerText/TextLabel.text": "%02d:%02d" % divmod(total - 11, 60), "#countDown.active": False})
    w.at(total - 4.5, expect={"#countDown.active": True, "session.GameStatus": ""})
    w.at(total + 0.5, expect={"session.GameStatus": "Loose", "#timerText/TextLabel.text": "00:00", "#countDown.active": False})
    w.at(total + 2.5, expect={"#levelFailed.active": True, "#levelComplete.active": False, "save.Level": L.n, "saveFile": save_text(L.n)})
    w.at(total + 4.6, expect={"engine.timeScale": 0})
    w.data["until"] = total + 4.7
    w.data["save"]["Level"] = L.n
    write(os.path.join(ROOT, "tests", "scenarios", "content", f"{variant.name}_level{L.n:02d}_countdown.json"), w.data)


def heli_walkthrough(variant, b, final):
    L = b.L
    w = Walkthrough(variant, L.n, 2, f"{variant.name} level {L.n} with the helicopter, as a player: board, fill the container at the pool, "
                    f"drop water on {len(L.groups)} fire groups one after another"
                    + (", through the gate," if L.gate else "") + f" and land at the finish point, which releases the {b.who} group")
    board(w, b, 2)
    w.at(3.2, set={"#heli.position": [-60, 2.5, 20]})
    w.at(3.4, expect={"#containerDownBtn.active": True})
    w.at(3.5, click="#containerDownBtn")
    w.at(4.0, expect={"session.waterfillcounter": 1})
    t = 4.3
    here = None
    hover = lambda f: [f[0], 3, f[2] - 6]
    for j, (place, count) in enumerate(L.groups):
        fires = b.fires[j]
        if place != here and L.gate and L.gate[2] == j:
            cross_gate(w, b, t, "#heli")
            t += 0.4
        w.at(t, set={"#heli.position": hover(fires[0])})
        w.at(t + 0.3, expect={"#waterControls.active": True, "#fireBar.active": True})
        t += 0.4
        here = place
        w.at(t, press="#heliSpray")
        w.at(t + 0.2, expect={"#heliJet.active": True, "session.Countfire": count})
        end = t + 5.05
        for k in range(1, count):
            w.at(t + 5.3 * k, set={"#heli.position": hover(fires[k])})
            end = t + 5.3 * k + 5.05
        group_done(w, b, j, end + 0.3)
        w.at(end + 0.3, release="#heliSpray")
        t = end + 0.5
    w.at(t, set={"#heli.position": b.heli_land})
    won = t + 0.2
    first = template(variant.rescuees[0])["name"]
    w.at(won, expect={f"/{first}.exists": True, "#cagedownbtn.active": True})
    w.at(won + 1.8, expect={"#robot.position": b.placement})
    ending(w, b, won, final)
    w.write()
    return won


def sheet(b, tanker_t, heli_t):
    L, p = b.L, b.p
    word = WORDS[L.n]
    groups = len(L.groups)
    total = L.minutes * 60 + L.seconds
    bands = ", ".join(f"{lo}-{hi} % of the time left: {c} coins" for lo, hi, c in L.rewards)
    rows = ["| 1 | Walk to your vehicle and get in | robot into `%sStart` (\"startpoint\", beside the parking place) | the same "
            "(the helicopter is parked where the tanker would be) | `VehicleActivation`, start-point stay |" % p]
    for j, (place, count) in enumerate(L.groups):
        rows.append(f"| {j + 2} | Fire group {j + 1} of {groups} ({count} fire{'s' if count > 1 else ''}) | tanker into `{p}WTFire{place}` "
                    f"(\"Firepoint\"), hold Spray{', turn the cannon onto each fire' if count > 1 else ''} | helicopter into "
                    f"`{p}HeliFire{place}` (\"Firepoint\", above), hold Drop water and hover before each fire | `WaterParticlesEffect.FireOff`, group out |")
    rows.append(f"| {groups + 2} | Reach the rescue point | tanker fully inside `{p}WTFinish` (\"finishpoint\": hand-over, no report; the tanker is "
                f"lowered, the robot set down at `{p}RobotOut`), wait 1.5 s, then the robot onto `{p}Stranded` (\"{b.who}\"{', the ambulance cut scene starts' if b.who == 'patient' else ''}) | helicopter "
                f"lands fully inside `{p}HeliFinish` (\"finishpoint\"); it releases the {b.picks} {b.who}s of group 0 at the "
                f"`Animalpickpoint` posts and sets the robot down at `{p}RobotOut` 1.5 s later | tanker: `VehicleActivation`, {b.who} pickup; "
                f"helicopter: `PlayerActive` / `HelicopterActive`, one landing report |")
    gate = ""
    if L.gate:
        gate = (f"\nGate: `gateFront{L.n}` (\"cubefront\") stands on the road to fire place {L.groups[L.gate[2]][0] + 1}, "
                f"`gateBack{L.n}` (\"cubeback\") on the fork beside it; driving (or flying) through the front block makes the "
                "back block solid for the rest of the level, so the fork is closed behind the player.\n")
    placer = ("`WTfireplace1`/`WTfireplace2` = `%sWTFire0`/`%sWTFire1`, `WTFinishmainpoint` = `%sWTFinish`, `Helifinishmainpoint` = `%sHeliFinish`"
              % (p, p, p, p)) if L.n in (9, 10) else \
             ("`WTfirepoint` = `%sWTFire0`..`%sWTFire%d`, `WTfinishpoint` = `%sWTFinish`, `Helifinishpoint` = `%sHeliFinish`"
              % (p, p, len(L.fireplaces) - 1, p, p))
    return f"""\
## {b.variant.title}, level {L.n}, tanker (vehicle 1) and helicopter (vehicle 2)

Countdown {L.minutes}:{L.seconds:02d} ({total} s); reward bands: {bands}. No animal group stands at
the start (levels 7 and up). {groups} fire groups burn one after another (`FireActiveIndex`): each
group is lit when the one before it is out, the first when the robot boards. One objective list of
{groups + 2} entries serves both vehicles; each objective's `FinishPoint` is a group holding the
tanker's and the helicopter's volume for it, and `ActivePointsLevel{word}` (in `level{L.n}`) hides
the other vehicle's volume inside it.

| # | Objective | Tanker | Helicopter | Reported by |
|---|---|---|---|---|
{chr(10).join(rows)}
{gate}
Placer `ActivePointsLevel{word}`: {placer}; `Animalpickpoint` = the {b.picks} posts `{p}AnimalAt0`.. where
the landing releases the animal group; `WTLastfinishpoint` = `{p}WTRescueSpot` (the stranded {b.who},
shown at the last objective) and the tanker's road posts `{p}WTPost*`; `HeliLastfinishpoint` = the
helicopter's fire zones `{p}HeliFire*` and its flight beacons `{p}HeliBeacon*`. The tanker stands in
`{p}Garage` during the helicopter's mission (Items); the robot starts at `{p}RobotStart` (Items).

{FINDINGS if L.n == 9 else "Levels 9 to 12 share one design; its findings are in the level 9 sheet."}

Walkthroughs: `content/walkthroughs/{b.variant.name}_level{L.n:02d}_tanker.json` (won at about {tanker_t:.0f} s of game time) and
`{b.variant.name}_level{L.n:02d}_helicopter.json` (won at about {heli_t:.0f} s); both check the reward line of the band reached.
"""


FINDINGS = """\
Findings of levels 9 to 12 (levels 7 and up release no animal group at the start, so the spawned-animal
list `Animalslisttwo` stays empty with the tanker):

- The tanker's robot walking out of a "playeractive" volume reports, then makes the current animal
  reachable (`Animalslisttwo[animalcolidercounter]`): with the list empty that is an OutOfRange
  error. These levels therefore have no "playeractive" volume; the tanker's last objective is the
  pickup of a stranded animal placed in the level (`lNStranded`, inside the rescue point), which needs
  no spawned animal. Smallest mend: `makeCurrentAnimalReachable` does nothing when the counter is past
  the list.
- A delivery by the tanker's robot ("lastfinishpoint") reads the same list and fails the same way
  before it reports, so the stranded animal cannot be delivered; the level ends at its pickup.
- Boarding again relights the current fire group (`VehicleActive`): once every group is out that
  indexes past `firespawnpoint`, and before that it doubles the group's fires. So the robot boards
  once per level, and the tanker makes board + groups + pickup reports. The helicopter's matching
  count is board + groups + landing; its cage and rope steps would add two reports the tanker
  cannot match, so they are not objectives here (the cage button is shown after the landing, the
  level is already won).
- Objective texts are shared, so the last one names both vehicles' actions.
"""
