"""Walkthrough moves shared by the modules of levels 5 to 8 (not a level module itself)."""
import copy, json, os
from kit import *

# Progress file digests of {"RemoveAds": false, "Level": N, "Coins": 0}, by N.
SAVE_HASH = {6: "cb60324e6f6f498f801e938fb33893aa4df619312dacc2d757d666becd70eb54",
             7: "3a79785e2cadc9f3908b8550f8feff6e281c26608d4c8338b439b0f0865a3141",
             8: "743d6a1e618d480d77af7e7fe6ac974379153c69bd1e7d92cff02bcba1a16701",
             9: "2cac376449161a7cdd8d36793ae51bb08d7234d32619f9e1a9830f003b963a4a"}

def save_text(level):
    return ('{\n    "RemoveAds": false,\n    "Level": %d,\n    "Coins": 0,\n    "hashOfSaveData": "%s"\n}'
            % (level, SAVE_HASH.get(level, "")))

def stranded(variant, i, pick=0):
    """A rescuee placed in the level with its collider on: the tanker's robot picks it up without
    a spawned group (levels 7 and up spawn none at start). A copy of a rescuee template."""
    with open(os.path.join(R, "templates", variant.rescuees[pick] + ".json")) as fh: o = copy.deepcopy(json.load(fh))
    o["id"] = i
    for c in o["components"]:
        if c["type"] == "BoxCollider": c["fields"]["enabled"] = True
    for k, child in enumerate(o.get("children", [])): child["id"] = f"{i}{k}"
    return o

def add(p, d):
    return [round(a + b, 4) for a, b in zip(p, d)]

class Moves:
    """Writes a walkthrough step by step; self.t is the game time of the next move."""
    def __init__(self, w, objectives, variant=None):
        self.w, self.t, self.left = w, 0.2, objectives
        self.win_delay = variant.win_delay if variant else 2
        self.playable = getattr(variant, "playable", 0)
        w.at(0.2, expect={"session.Objectives": objectives})

    def wait(self, dt):
        self.t = round(self.t + dt, 4)
        return self

    def reported(self, extra=None, dt=0.2):
        """Expects one more objective done dt seconds from now."""
        self.left -= 1
        e = {"session.Objectives": self.left}
        if extra: e.update(extra)
        self.w.at(self.t + dt, expect=e)
        return self

    def board(self, start):
        self.w.at(0.5, set={"#robot.position": start})
        self.t = 0.5
        self.reported()
        self.t = 3.0
        return self

    def tanker_fire(self, at, fires=1, turns=()):
        """Tanker into a fire point; hold Spray until the group's fires are out (one per 5 s).
        turns: seconds on Turn right (positive) or Turn left (negative), one before each fire."""
        w = self.w
        w.at(self.t, set={"#tanker.position": at})
        w.at(self.t + 0.3, expect={"#cannonPanel.active": True})
        w.at(self.t + 0.4, press="#spray")
        self.t += 0.4
        for k in range(fires):
            turn = turns[k] if k < len(turns) else 0
            if turn:
                button = "#rotorRight" if turn > 0 else "#rotorLeft"
                w.at(self.t + 0.1, press=button)
                w.at(self.t + 0.1 + abs(turn), release=button)
                self.t += 0.1 + abs(turn)
            self.t += 5.0
        self.reported()
        w.at(self.t + 0.3, release="#spray")
        self.t += 0.4
        return self

    def heli_fill(self):
        w = self.w
        w.at(self.t, set={"#heli.position": [-60, 2.5, 20]})
        w.at(self.t + 0.3, click="#containerDownBtn")
        w.at(self.t + 0.8, expect={"session.waterfillcounter": 1})
        self.t += 1.0
        return self

    def heli_fire(self, fires):
        """Hover so that the drop jet meets each fire of the group in turn."""
        w = self.w
        for k, f in enumerate(fires):
            w.at(self.t, set={"#heli.position": add(f, [0, 1, -6])})
            if k == 0:
                w.at(self.t + 0.3, press="#heliSpray")
                self.t += 0.3
            self.t += 5.2
        self.reported(dt=0.0)
        w.at(self.t + 0.1, release="#heliSpray")
        self.t += 0.2
        return self

    def tanker_out(self, finish, robot_out, walk_to):
        """Park in the finish point, wait for the hand-over, walk out of the playeractive volume."""
        w = self.w
        w.at(self.t, set={"#tanker.position": finish})
        w.at(self.t + 2.0, expect={"#robot.position": robot_out})
        self.t += 3.2
        w.at(self.t, set={"#robot.position": walk_to})
        self.reported()
        self.t += 0.3
        return self

    def robot_to(self, at, dt=0.3):
        self.w.at(self.t, set={"#robot.position": at})
        self.reported()
        self.t += dt
        return self

    def tanker_patient(self, at):
        """Robot onto the patient: the pickup reports, then the ambulance cut scene is driven to
        the hospital bay (about 37 units straight ahead)."""
        w = self.w
        w.at(self.t, set={"#robot.position": [at[0], 1, at[2]]})
        self.reported({"#carry.childCount": 1, "minimap.follow": "/CutScene/Ambulance"})
        w.at(self.t + 0.8, expect={"#cutScene.active": True, "#cutSceneCam.active": True, "#ambulancePad.active": True})
        w.at(self.t + 0.9, axis={"AmbulanceVertical": 1})
        w.at(self.t + 5.0, expect={"#hospitalStop.active": False, "#cutSceneCam.active": False, "#tankerDrive.active": True})
        w.at(self.t + 5.0, axis={"AmbulanceVertical": 0})
        self.t += 0.2
        return self

    def tanker_rescue(self, finish, robot_out, rescuee, civ):
        """Park in the finish point (the tanker is lowered, the robot set down), then the robot onto
        the stranded rescuee: the pickup reports (a patient's starts the ambulance cut scene)."""
        w = self.w
        w.at(self.t, set={"#tanker.position": finish})
        w.at(self.t + 2.0, expect={"#robot.position": robot_out, "#tanker.position": [finish[0], -20, finish[2]]})
        self.t += 3.5
        if civ: return self.tanker_patient(rescuee)
        return self.robot_to(rescuee)

    def heli_land(self, at):
        self.w.at(self.t, set={"#heli.position": at})
        self.reported({"#cagedownbtn.active": True})
        self.t += 0.3
        return self

    def heli_cage(self, robot_at):
        self.w.at(self.t, click="#cagedownbtn")
        self.t += 1.5
        self.reported({"#robot.position": robot_at})
        self.t += 0.3
        return self

    def heli_rope(self, shelter, leave):
        w = self.w
        w.at(self.t, set={"#robot.position": shelter})
        w.at(self.t + 0.2, expect={"#ropebtn.active": True})
        w.at(self.t + 0.3, click="#ropebtn")
        self.t += 0.3 + 0.5 + 2.0
        self.reported({"session.animalrope": True}, dt=0.2)
        self.t += 0.3
        w.at(self.t, set={"#robot.position": leave})
        self.t += 0.2
        return self

    def heli_to(self, at):
        self.w.at(self.t, set={"#heli.position": at})
        self.reported()
        self.t += 0.3
        return self

    def end(self, level):
        """The win: the next level unlocked and saved, the panel of a won level (the final one on
        the last playable level), the game frozen, no error or warning logged."""
        w = self.w
        final = level == self.playable
        assert self.left == 0, f"level {level}: {self.left} objectives left in the walkthrough"
        w.at(self.t, expect={"save.Level": level + 1})
        panel = "#finalComplete.active" if final else "#levelComplete.active"
        w.at(self.t + self.win_delay + 0.2, expect={panel: True})
        t = round(self.t + self.win_delay + 2.4, 4)
        w.at(t, expect={"engine.timeScale": 0})
        w.at(t, expect={"saveFile": save_text(level + 1)})
        w.at(t, expectNoLog=["[error]*", "[warning]*"])
        w.data["until"] = round(t + 0.1, 4)
        return self
