#!/usr/bin/env python3
"""Building blocks of the generated content: scene objects, components, file writing."""
import json, os, sys
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
R = os.path.join(ROOT, 'content')
CHECK = '--check' in sys.argv[1:]
STALE = []
DRY = False  # while set, nothing is written or compared (make.py's first pass over the levels)
def ref(i): return {"ref": i}
def shape(kind, color): return {"type": "Shape", "fields": {"kind": kind, "color": color}}
def box(size, trig=True, enabled=None, center=None):
    f = {"isTrigger": trig, "size": size}
    if enabled is not None: f["enabled"] = enabled
    if center: f["center"] = center
    return {"type": "BoxCollider", "fields": f}
def obj(i, name=None, pos=None, comps=None, children=None, tag=None, active=None, scale=None, euler=None):
    o = {"id": i, "name": name or i}
    if tag: o["tag"] = tag
    if active is not None: o["active"] = active
    if pos: o["position"] = pos
    if euler: o["euler"] = euler
    if scale: o["scale"] = scale
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o
GREY=[0.5,0.5,0.5,1]; RED=[0.85,0.1,0.1,1]; YEL=[0.95,0.8,0.1,1]; GRN=[0.2,0.7,0.2,1]
BLUE=[0.2,0.4,0.9,0.6]; ORG=[1,0.5,0,0.8]; WHITE=[1,1,1,1]; ZONE=[0.2,0.9,0.3,0.35]
def label(i, text, rect, active=None):
    return obj(i, comps=[{"type": "TextLabel", "fields": {"text": text, "rect": rect}}], active=active)
def panel(i, rect, children=None, active=None, color=[0,0,0,0.5]):
    return obj(i, comps=[{"type": "Image", "fields": {"color": color, "rect": rect}}], children=children, active=active)
def call(target, comp, method, arg=None):
    c = {"target": ref(target), "component": comp, "method": method}
    if arg is not None: c["arg"] = arg
    return c
def button(i, text, rect, calls, active=None):
    """A button that clicks (the scene's `buttonSound`, see button_sound()) before its calls."""
    calls = [call("buttonSound", "AudioSource", "PlayOneShot", "click")] + calls
    return obj(i, comps=[{"type": "Button", "fields": {"rect": rect, "onClick": calls}},
                         {"type": "TextLabel", "fields": {"text": text, "rect": rect}}], active=active)
def sound_button(i, rect, owner=None):
    """The stored sound switch: a button whose image shows sound on or off, and the `soudddss` on
    `owner` (the button itself by default). A tap runs UpdateIconstop and then UpdateIcon: with the
    sound on that is the switch off; with it off, UpdateIcon applies the "on" that the flip stored."""
    owner = owner or i
    calls = [call("buttonSound", "AudioSource", "PlayOneShot", "click"),
             call(owner, "soudddss", "UpdateIconstop"), call(owner, "soudddss", "UpdateIcon")]
    comps = [{"type": "Image", "fields": {"sprite": "sound_on", "rect": rect}},
             {"type": "Button", "fields": {"rect": rect, "onClick": calls}}]
    if owner == i: comps.append(sound_setting(i))
    return obj(i, comps=comps)
def sound_setting(button_id):
    return {"type": "soudddss", "fields": {"musictoggleButton": ref(button_id),
                                           "musicOnSprite": "sound_on", "musicOffSprite": "sound_off"}}
def button_sound():
    return obj("buttonSound", "ButtonSound", comps=[{"type": "AudioSource", "fields": {"clip": "click", "playOnCreate": False}}])
def hold(i, text, rect, down, up, active=None):
    return obj(i, comps=[{"type": "PointerEvents", "fields": {"rect": rect, "onDown": down, "onUp": up}},
                         {"type": "TextLabel", "fields": {"text": text, "rect": rect}}], active=active)
def cam(i, pos, euler=None, active=None, depth=1, ortho=False):
    f = {"depth": depth}
    if ortho: f.update({"orthographic": True, "orthographicSize": 40})
    return obj(i, pos=pos, euler=euler, active=active, comps=[{"type": "Camera", "fields": f}])
def write(path, data):
    write_text(path, json.dumps(data, indent=2) + '\n')
def write_text(path, text):
    if DRY: return
    if CHECK:
        try:
            with open(path) as fh: same = fh.read() == text
        except OSError:
            same = False
        if not same: STALE.append(os.path.relpath(path, ROOT))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as fh: fh.write(text)


def zone(i, tag, pos, name=None, active=None):
    o = {"id": i, "name": name or i, "template": "MissionZone", "tag": tag, "position": pos}
    if active is not None: o["active"] = active
    return o
def walkzone(i, tag, pos, active=None):
    o = {"id": i, "name": i, "template": "WalkZone", "tag": tag, "position": pos}
    if active is not None: o["active"] = active
    return o
def point(i, pos): return {"id": i, "name": i, "template": "Point", "position": pos}

PA = "PlayerActive"

VEHICLES = {1: "tanker", 2: "helicopter", 3: "bus"}

class Walkthrough:
    """A generated walkthrough: content/walkthroughs/<variant>_levelNN_<vehicle>.json.

    Steps are the scenario steps of DESIGN.md: w.at(3.5, set={"#tanker.position": [0, 0.8, 60]}),
    w.at(5.2, click="#t1m2Next"), w.at(6.8, press="#spray"), w.at(10, expect={...})."""
    def __init__(self, variant, level, vehicle, description, save_level=None):
        self.variant, self.level, self.vehicle = variant, level, vehicle
        self.data = {"description": description, "seed": 1, "frameTime": 0.02, "fixedStep": 0.02,
                     "save": {"Level": save_level or level, "Coins": 0},
                     "session": {"CurrentLevel": level, "CurrentPlayer": vehicle, "SessionStatus": 1},
                     "start": variant.scene, "steps": []}
        self.brief(0.1)
    def brief(self, t):
        """The player reads the level's briefing and taps Go (the countdown waits for it)."""
        return self.at(t, click="#briefingGo")
    def at(self, t, **step):
        self.data["steps"].append(dict({"at": round(t, 4)}, **step))
        return self
    def completed(self, t):
        """Expects the level's completion panel at t: FinalComplete on the variant's last playable
        level (variant.playable, from make.py's first pass), LevelComplete otherwise."""
        last = self.level == self.variant.playable
        self.data["steps"].append({"at": round(t, 4), "expect": {"#finalComplete.active" if last else "#levelComplete.active": True}})
        return self
    def write(self):
        name = f'{self.variant.name}_level{self.level:02d}_{VEHICLES[self.vehicle]}.json'
        write(os.path.join(R, 'walkthroughs', name), self.data)
