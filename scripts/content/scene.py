"""The parts every level scene shares: controller, vehicles, robot, world and UI."""
from kit import *

CLEAR = [0, 0, 0, 0]              # a group of controls that draws nothing of its own
SHEET = [0.08, 0.12, 0.18, 1]     # the end and pause panels: what stays up behind them is hidden

def guided_level():
    """The guides of the first level of each vehicle; they start with the level's content."""
    return obj("guide", "GuidedLevel", comps=[
        {"type": "GameTutorial", "fields": {"MsgPanel": ref("t1msgPanel"), "Instruction": [ref(f"t1m{k}") for k in range(9)]}},
        {"type": "GameTutorial2", "fields": {"MsgPanel": ref("t2msgPanel"), "Instruction": [ref(f"t2m{k}") for k in range(17)]}}])

def robot_flight_buttons():
    """Take off, land, climb and descend; each button acts on the shared robot, whatever the vehicle."""
    robots = {"OfficRobot": ref("robot"), "SchoolRobot": ref("robot"), "PassengerRobot": ref("robot")}
    def bound(b, kind):
        b["components"].append({"type": kind, "fields": dict(robots)})
        return b
    return [bound(button("robotFlyBtn", "Take off", [1020, 60, 200, 70], []), "Flybuttonclick"),
            bound(button("robotLandBtn", "Land", [1020, 60, 200, 70], [], active=False), "GroundbuttonClick"),
            hold("robotUpBtn", "Up", [1020, 140, 95, 70], [call("robot", "FlyControls", "UpMove")],
                 [call("robot", "FlyControls", "OnButtonDown")], active=False),
            bound(button("robotDownBtn", "Down", [1125, 140, 95, 70], [], active=False), "DownFlyclick")]

def briefing(variant):
    """The level's briefing, typed into a box that holds the countdown until the player taps Go."""
    return [panel("briefing", [300, 255, 680, 170], [
                obj("briefingText", comps=[{"type": "TextLabel", "fields": {"text": "", "rect": [320, 335, 640, 80]}},
                                           {"type": variant.typewriter, "fields": {"letterPause": 0.02}}]),
                button("briefingGo", "Go!", [560, 265, 160, 55], [call("briefingBox", "DailogueBox", "Skip"),
                                                                    call("playControls", "GameObject", "SetActive", True)])], color=SHEET),
            obj("briefingBox", "BriefingBox", comps=[{"type": "DailogueBox", "fields": {"dailoguebox": ref("briefing")}}])]

def build_scene(variant, levels):
    """The whole level scene of a variant. levels: Level objects in level order, gaps allowed
    (a missing level gets an empty record so that later levels keep their index)."""
    last = max(l.number for l in levels)
    by_number = {l.number: l for l in levels}
    playable = 0
    while playable + 1 in by_number: playable += 1
    records, contents = [], []
    for n in range(1, last + 1):
        if n in by_number:
            records.append(by_number[n].record)
            contents.append(by_number[n].content)
        else:
            # A placeholder that passes the check; the level cannot be reached (PlayableLevels).
            records.append({"LevelObject": ref("levelMissing"), "PrimaryPlayer": {"SpawnPoint": ref("parkingUnused")},
                            "Objectives": [{"Instruction": "Not built yet"}]})
    gates = {"gateFront9": [0, -100, 0], "gateBack9": [0, -100, 10], "gateFront10": [20, -100, 0],
             "gateBack10": [20, -100, 10], "gateFront12": [40, -100, 0], "gateBack12": [40, -100, 10]}
    for l in levels: gates.update(l.gates)
    guides = [([0, 0.05, 30], [1, 1, 50])] + [([0, 0.05, 0], [1, 1, 1])] * 5
    for l in levels:
        if l.guide and 1 <= l.number <= 6: guides[l.number - 1] = l.guide
    parking = []
    for n in range(1, 13):
        l = by_number.get(n)
        parking += [ref(p) for p in l.parking()] if l else [ref("parkingUnused"), ref("parkingUnused")]
    # UI
    t1_texts = ["Welcome, firefighter! Walk the robot to the tanker's door.",
                "Drive the tanker to the fire point.",
                "This is the main rotor: it turns the water cannon.",
                "The cylinder raises and lowers the cannon.",
                "The pump pushes the water out.",
                "Aim with the arrows and hold Spray to put the fires out.",
                "Well done! Drive to the finish point.",
                "Walk the robot to the animal and pick it up.",
                "Carry the animal to the shelter."]
    for k, t in variant.guide_texts().items(): t1_texts[k] = t
    t1 = []
    for k, t in enumerate(t1_texts):
        kids = [label(f"t1m{k}Text", t, [340, 520, 600, 80])]
        calls = []
        if k == 2: calls = [call("tanker", PA, "NxtTutorial"), call("guide", "GameTutorial", "ShowInstruction", 3)]
        if k == 3: calls = [call("tanker", PA, "NxtTutorial1"), call("guide", "GameTutorial", "ShowInstruction", 4)]
        if k == 4: calls = [call("tanker", PA, "NxtTutorial2"), call("guide", "GameTutorial", "ShowInstruction", 5)]
        if k == 5: calls = [call("tanker", PA, "NxtTutorial3")]
        if calls: kids.append(button(f"t1m{k}Next", "Next", [860, 460, 120, 50], calls))
        t1.append(panel(f"t1m{k}", [320, 440, 640, 180], kids, active=False))
    t2_texts = ["Welcome, pilot! Walk the robot to the helicopter.",
                "The rotor is turning: this is how the helicopter climbs.",
                "And this is how it comes down again.",
                "Turning left and right steers it.",
                "Forward flies it ahead.",
                "It tilts into the flight. Your turn now!",
                "Fly to the blue pool to fetch water.",
                "Tap Container down to fill the container.",
                "The container fills as it dips in.",
                "Keep it in the water until it is full.",
                "Tap Container up when it is full.",
                "The container comes back up.",
                "Fly to the fire and hold Drop water over it.",
                "Keep the water on the fire until it is out.",
                "Land at the finish point.",
                "Lower the cage for the animal.",
                "Well done, pilot!"]
    t2_next = {1: ("TutorialP2A", 2), 2: ("TutorialP2B", 3), 3: ("TutorialP2C", 4), 4: ("TutorialP2D", 5), 5: ("TutorialP2E", None)}
    t2 = []
    for k in range(17):
        kids = [label(f"t2m{k}Text", t2_texts[k], [340, 520, 600, 80])]
        if k in t2_next:
            step, nxt = t2_next[k]
            calls = [call("heli", PA, step)]
            if nxt: calls.append(call("guide", "GameTutorial2", "ShowInstruction", nxt))
            kids.append(button(f"t2m{k}Next", "Next", [860, 460, 120, 50], calls))
        t2.append(panel(f"t2m{k}", [320, 440, 640, 180], kids, active=False))

    ui_children = [
        cam("uiCam", [0, 100, 0], [90, 0, 0], depth=-1, ortho=True),
        obj("robotControls", comps=[{"type": "ControlGroup"}]),
        # every control the player plays with: shown once the briefing is closed
        obj("playControls", "PlayControls", active=False, children=[
            # the robot's walking stick; hidden while the robot is in a vehicle
            panel("robotPadkit", [40, 40, 240, 240], [obj("robotJoystick", comps=[
                {"type": "Joystick", "fields": {"horizontalAxis": "Horizontal", "verticalAxis": "Vertical", "rect": [40, 40, 240, 240]}},
                {"type": "TextLabel", "fields": {"text": "Move", "rect": [100, 120, 120, 80]}}]),
                # the flight stick takes the walking stick's place while the robot flies
                obj("robotFlyJoystick", active=False, comps=[
                    {"type": "Joystick", "fields": {"horizontalAxis": "Turn", "verticalAxis": "Move", "rect": [40, 40, 240, 240]}},
                    {"type": "TextLabel", "fields": {"text": "Fly", "rect": [100, 120, 120, 80]}}])]),
            # the robot's take-off and flight buttons: hidden with it while it rides a vehicle
            panel("robotControl", [1000, 40, 240, 180], robot_flight_buttons()),
            # shown when the robot gets out: tells the player who they steer now
            panel("robotBack", [20, 640, 140, 60], [label("robotBackText", "On foot", [20, 640, 140, 60])], active=False),
            # the tanker's steering and throttle stick, the axes of its CarController
            panel("tankerDrive", [900, 40, 340, 240], [
                obj("tankerJoystick", comps=[
                    {"type": "Joystick", "fields": {"horizontalAxis": "DriveHorizontal", "verticalAxis": "DriveVertical", "rect": [960, 40, 240, 240]}},
                    {"type": "TextLabel", "fields": {"text": "Drive", "rect": [1020, 120, 120, 80]}}])], active=False),
            panel("vaPadkit", [40, 40, 240, 240], active=False),
            panel("cannonPanel", [860, 40, 380, 300], [
                hold("rotorRight", "Turn right", [1100, 260, 120, 60], [call("tanker", PA, "OnpointerDown_is_MoveRight")], [call("tanker", PA, "onpointerup_is_MoveRight")]),
                hold("rotorLeft", "Turn left", [880, 260, 120, 60], [call("tanker", PA, "OnpointerDown_is_MoveLeft")], [call("tanker", PA, "onpointerup_is_MoveLeft")]),
                hold("cannonUp", "Up", [990, 180, 120, 60], [call("tanker", PA, "OnPointerDown_is_Move_up")], [call("tanker", PA, "OnPointerUp_is_Move_up")]),
                hold("cannonDown", "Down", [990, 100, 120, 60], [call("tanker", PA, "OnPointerDown_is_Down")], [call("tanker", PA, "OnPointerUp_is_Down")]),
                hold("spray", "Spray", [1120, 50, 120, 70], [call("tanker", PA, "WaterEffect")], [call("tanker", PA, "NoWaterEffect")])], active=False),
            # the flight stick and the climb / descend holds of HelicopterMove
            panel("heliPadkits", [40, 40, 240, 240], [
                obj("heliJoystick", comps=[{"type": "Joystick", "fields": {"horizontalAxis": "HeliHorizontal", "verticalAxis": "HeliVertical",
                                                                            "rect": [40, 40, 240, 240]}},
                                           {"type": "TextLabel", "fields": {"text": "Fly", "rect": [100, 120, 120, 80]}}])], active=False),
            panel("heliControls", [900, 40, 340, 240], [
                hold("heliUp", "Up", [1120, 160, 100, 80], [call("heli", "HelicopterMove", "UpMove")], [call("heli", "HelicopterMove", "OnButtonUp")]),
                hold("heliDown", "Down", [1120, 60, 100, 80], [call("heli", "HelicopterMove", "FlyUpDown")], [call("heli", "HelicopterMove", "OnButtonDown")])],
                active=False),
            panel("waterControls", [1090, 40, 160, 90], [
                hold("heliSpray", "Drop water", [1100, 50, 140, 70], [call("heli", PA, "WaterEffect")], [call("heli", PA, "NoWaterEffect")])], active=False),
            button("waterFillBtn", "Fill", [1060, 360, 180, 60], [call("heli", PA, "OnWaterFillBtn")], active=False),
            button("containerDownBtn", "Container down", [1060, 420, 180, 60], [call("heli", PA, "OnWaterContainerDownBtn")], active=False),
            button("containerUpBtn", "Container up", [1060, 420, 180, 60], [call("heli", PA, "OnWaterContainerUpBtn")], active=False),
            button("cagedownbtn", "Lower cage", [1060, 420, 180, 60], [call("heli", PA, "OnCageDownButton")], active=False),
            button("ropebtn", "Rope", [1060, 360, 180, 60], [call("heli", PA, "Ropedown")], active=False),
            button("heliBtn", "Helicopter", [560, 640, 160, 60], [call("tanker", PA, "OnTransform2Helibtn")], active=False),
        ]),
        label("heliTxt", "Switch to the helicopter", [480, 590, 320, 40], active=False),
        label("fireblowntext", "Fire put out!", [490, 460, 300, 60], active=False),
        label("movetocagetxt", "Move to the cage", [490, 460, 300, 60], active=False),
        label("movetowatertxt", "Fly to the water", [490, 460, 300, 60], active=False),
        label("waterfillcall", "Fill the container at the pool", [440, 460, 400, 60], active=False),
        obj("fireBar", comps=[{"type": "Slider", "fields": {"value": 1, "rect": [440, 670, 400, 30]}}], active=False),
        obj("waterSlider", comps=[{"type": "Slider", "fields": {"value": 0, "rect": [440, 630, 400, 30]}}], active=False),
        obj("tankerCtl", comps=[{"type": "ControlGroup"}]),
        obj("heliCtl", comps=[{"type": "ControlGroup"}]),
        label("instruction", "", [190, 10, 900, 40]),  # wide: some objectives take two lines
        label("timerText", "", [905, 660, 120, 40]),
        panel("timer", [890, 650, 150, 60], active=False),
        panel("levelComplete", [290, 110, 700, 530], [
            label("levelCompleteTitle", "Level complete!", [440, 490, 400, 80]),
            button("nextLevelBtn", "Next level", [540, 270, 200, 70], [call("gc", "GameController", "NextLevel")]),
            button("winRetryBtn", "Retry", [540, 190, 200, 70], [call("gc", "GameController", "RetryLevel")]),
            button("winMenuBtn", "Menu", [540, 120, 200, 60], [call("gc", "GameController", "MainMenu")])], active=False, color=SHEET),
        panel("finalComplete", [290, 110, 700, 530], [
            label("finalTitle", "Every level done!", [440, 490, 400, 80]),
            button("finalMenuBtn", "Menu", [540, 190, 200, 70], [call("gc", "GameController", "MainMenu")])], active=False, color=SHEET),
        panel("levelFailed", [290, 110, 700, 530], [
            label("failedTitle", "Level failed", [440, 490, 400, 80]),
            button("failRetryBtn", "Retry", [540, 270, 200, 70], [call("gc", "GameController", "RetryLevel")]),
            button("failMenuBtn", "Menu", [540, 190, 200, 70], [call("gc", "GameController", "MainMenu")])], active=False, color=SHEET),
        panel("gameExit", [390, 210, 500, 300], active=False),
        panel("pauseMenu", [290, 110, 700, 500], [
            button("resumeBtn", "Resume", [540, 350, 200, 70], [call("gc", "GameController", "ResumeGame"), call("pauseMenu", "GameObject", "SetActive", False)]),
            button("pauseMenuBtn", "Menu", [540, 250, 200, 70], [call("gc", "GameController", "MainMenu")]),
            sound_button("pauseSoundBtn", [605, 150, 70, 70], owner="soundSetting")], active=False, color=SHEET),
        # applies the stored sound choice when the level starts; the pause panel's button flips it
        obj("soundSetting", "SoundSetting", comps=[sound_setting("pauseSoundBtn")]),
        # PauseGame only freezes the game: the button shows the panel itself
        button("pauseBtn", "Pause", [20, 560, 100, 60], [call("gc", "GameController", "PauseGame"), call("pauseMenu", "GameObject", "SetActive", True)]),
        panel("helpScreen", [290, 110, 700, 500], active=False),
        panel("loadingScreen", [0, 0, 1280, 720], [label("loadingText", "Loading...", [540, 330, 200, 60])], active=False, color=[0, 0, 0, 1]),
        panel("exitDialog", [390, 210, 500, 300], [label("exitText", "Leave the level?", [440, 410, 400, 60])], active=False),
    ] + briefing(variant) + [button_sound(), obj("countDown", comps=[{"type": "AudioSource", "fields": {"clip": "countdown"}}], active=False),
                   obj("music", comps=[{"type": "AudioSource", "fields": {"clip": "level_music", "loop": True, "playOnCreate": True}}]),
                   # played by their behaviours only: the pump while spraying, the steps while walking
                   obj("tankSound", comps=[{"type": "AudioSource", "fields": {"clip": "pump", "loop": True, "playOnCreate": False}}]),
                   obj("robotWalkSound", comps=[{"type": "AudioSource", "fields": {"clip": "steps", "loop": True, "playOnCreate": False}}])]

    gc = obj("gc", "GameController", tag="GameController", comps=[{"type": "GameController", "fields": {
        "PreviousScene": "MainMenu", "NextScene": variant.scene, "PlayableLevels": playable,
        "GameWinDelay": variant.win_delay, "GameLooseDelay": 2, "ExitDialogue": ref("exitDialog"),
        "Players": [{"PlayerObject": ref("tanker"), "PlayerControls": ref("tankerCtl"), "PlayerCamera": ref("driveCam")},
                    {"PlayerObject": ref("heli"), "PlayerControls": ref("heliCtl"), "PlayerCamera": ref("heliCam")}],
        "Game_Elements": {"LevelComplete": ref("levelComplete"), "FinalComplete": ref("finalComplete"),
                          "LevelFailed": ref("levelFailed"), "GameExit": ref("gameExit"), "PauseMenu": ref("pauseMenu"),
                          "HelpScreen": ref("helpScreen"), "LoadingScreen": ref("loadingScreen"), "Timer": ref("timer"),
                          "Timer_txt": ref("timerText"), "InstructionText": ref("instruction")},
        "SFX_Elements": {"BGMusicLoops": [ref("music")], "CountDown": ref("countDown")},
        "Levels": records}}])

    def vehicle_fields(me, anim, controls, cam, corners, jet, watercam):
        return {
            "p1": {"obj": ref("robot"), "controls": ref("robotControls"), "cam": ref("robotCam"), "padkitcontrols": ref("robotPadkit"),
                   "control": ref("robotControl"), "robotback": ref("robotBack"), "Bori": ref("bori"), "cagedooropencam": ref("cageCam")},
            "p2": {"obj": ref(me), "objanim": ref(anim), "controls": ref(controls), "helipadkits": ref("heliPadkits"),
                   "cam": ref(cam), "watercontrols": ref("waterControls"), "waterfillbtn": ref("waterFillBtn"),
                   "watercontainerdownbtn": ref("containerDownBtn"), "watercontainerupbtn": ref("containerUpBtn"),
                   "ropemovecam": ref("ropeCam"), "waterthroughcontrols": ref("cannonPanel"), "doorcam": ref("doorCam"),
                   "t1cam": ref("t1cam"), "t2cam": ref("t2cam"), "t3cam": ref("t3cam")},
            "corners": [ref(c) for c in corners], "water1": ref(jet),
            "Tutoriapath1": [ref(f"path{k}") for k in range(6)], "watercam": ref(watercam), "dRVcam": ref("dRVcam"),
            "waterpump": ref("waterpump"), "rope": ref("rope"), "animalrope": ref("animalRope"), "MainRotar": ref("mainRotar"),
            "CylinderUp": ref("cylinderUp"), "pumprotar": ref("pumpArm"), "water": ref("water"), "Cage": ref("cage"),
            "waterpool": ref("waterpoolMark"), "waterfilcol": ref("waterfilcol"), "tutorialcam": ref("tutorialcam"),
            "cagepos": ref("cagepos"), "cagedownbtn": ref("cagedownbtn"), "Uppercylindercollider": ref("upperCylStop"),
            "lowerpumpcollider": ref("lowerPumpStop"), "cagedoor": ref("cagedoor"), "animaltriggercollider": ref("animalTrigger"),
            "pumpcamera": ref("pumpcamera"), "waterfillslider": ref("waterSlider"), "fireblowntext": ref("fireblowntext"),
            "fireBar": ref("fireBar"), "movetocagetxt": ref("movetocagetxt"), "trandform2helibtn": ref("heliBtn"),
            "transform2helitxt": ref("heliTxt"), "helicopter": ref("heli"), "tankercontrols": ref("tankerDrive"),
            "tankerwatercontrols": ref("cannonPanel"), "helicontrols": ref("heliControls"), "helipadkit": ref("heliPadkits"),
            "helicoptercam": ref("heliCam"), "tankercam": ref("driveCam"), "heliposition": ref("heliPlace"),
            "CubeFront": ref("gateFront9"), "CubeBack": ref("gateBack9"), "cubefront10": ref("gateFront10"),
            "cubeback10": ref("gateBack10"), "cubefront12": ref("gateFront12"), "cubeback12": ref("gateBack12"),
            "waterfillcall": ref("waterfillcall"), "watertanksound": ref("tankSound")}

    corner = lambda p, pos: obj(p, pos=pos)
    tanker = obj("tanker", "Tanker", pos=[-20, 0.8, 0], comps=[
        {"type": "RigidBody", "fields": {"mass": 1500, "useGravity": False}}, box([2.4, 1.6, 5], False),
        {"type": "CarController", "fields": {"followCamera": ref("driveCam"), "throttleAxis": "DriveVertical", "steeringAxis": "DriveHorizontal"}},
        {"type": "Animator", "fields": {"enabled": False}},
        {"type": PA, "fields": vehicle_fields("tanker", "tankerModel", "tankerDrive", "driveCam", ["tc0", "tc1", "tc2", "tc3"], "jet", "watercam")},
        {"type": "MinimapMarker"}],
        children=[corner("tc0", [-1.1, 0, 2.4]), corner("tc1", [1.1, 0, 2.4]), corner("tc2", [1.1, 0, -2.4]), corner("tc3", [-1.1, 0, -2.4]),
                  # the tanker's guided panels hang under its look, so they show only while it is the vehicle shown
                  obj("tankerModel", "Body", comps=[{"type": "Animator"}, shape("box", RED)], scale=[2.4, 1.6, 5],
                      children=[panel("t1msgPanel", [300, 420, 680, 220], active=False, color=CLEAR)] + t1),
                  # the rotor and cannon looks are children of their own: one unit cylinder inside the other flickers
                  obj("mainRotar", "MainRotor", pos=[0, 1, 0.5], children=[
                      obj("rotorLook", "RotorLook", comps=[shape("cylinder", GREY)], scale=[1.4, 0.4, 1.4]),
                      obj("cylinderUp", "Cannon", pos=[0, 0.6, 0], children=[
                          obj("cannonLook", "CannonLook", pos=[0, 0.2, 0], comps=[shape("cylinder", WHITE)], scale=[0.4, 1, 0.4]),
                          obj("jet", "Jet", active=False, comps=[
                              {"type": "RigidBody", "fields": {"useGravity": False, "isKinematic": True}}, box([0.6, 0.6, 14], True, None, [0, 0, 7]),
                              {"type": "WaterParticlesEffect"}, {"type": "ParticleEffect"}],
                              # the stream along the jet's reach
                              children=[obj("jetLook", "JetLook", pos=[0, 0, 7], euler=[90, 0, 0], scale=[0.5, 7, 0.5], comps=[shape("capsule", BLUE)])])])]),
                  obj("pumpArm", "PumpArm", pos=[0, 1, -1.5], comps=[shape("box", GREY)], scale=[0.3, 0.3, 1.2]),
                  obj("upperCylStop", "UpperCylinderStop", pos=[0, 2.5, 0.5], comps=[box([0.5, 0.5, 0.5])]),
                  obj("lowerPumpStop", "LowerPumpStop", pos=[0, 0.6, -1.5], comps=[box([0.5, 0.5, 0.5])]),
                  obj("engineSound", "EngineSound", comps=[{"type": "AudioSource", "fields": {"clip": "engine", "loop": True}}]),
                  cam("driveCam", [0, 6, -12], [20, 0, 0], active=False),
                  cam("doorCam", [4, 2, 2], [10, -90, 0], active=False),
                  cam("t1cam", [3, 4, 3], [30, -135, 0], active=False), cam("t2cam", [-3, 4, 3], [30, 135, 0], active=False),
                  cam("t3cam", [0, 5, -4], [40, 0, 0], active=False), cam("watercam", [0, 4, -6], [20, 0, 0], active=False),
                  cam("pumpcamera", [2, 3, -3], [30, -45, 0], active=False)])
    heli = obj("heli", "Helicopter", pos=[0, 0.5, 0], active=False, comps=[
        # light: one climb or descend command gives 4 units per second
        {"type": "RigidBody", "fields": {"mass": 5, "useGravity": False, "constraints": 116}}, box([3, 2, 6], False),
        # HelicopterMove flies it; the car part only holds it still on the ground axes
        {"type": "CarController", "fields": {"controlEnabled": False}}, {"type": "HelicopterMove"},
        {"type": "Animator", "fields": {"enabled": False}},
        {"type": PA, "fields": vehicle_fields("heli", "heliModel", "heliControls", "heliCam", ["hc0", "hc1", "hc2", "hc3"], "heliJet", "heliWaterCam")},
        {"type": "HelicopterActive", "fields": {
            "p1": {"obj": ref("robot"), "controls": ref("robotControls"), "cam": ref("robotCam"), "padkitcontrols": ref("robotPadkit")},
            "p2": {"obj": ref("heli"), "controls": ref("heliControls"), "cam": ref("heliCam"), "watercontrols": ref("waterControls")},
            "corners": [ref(c) for c in ["hc0", "hc1", "hc2", "hc3"]], "water1": ref("heliJet"), "watercam": ref("heliWaterCam"),
            "dRVcam": ref("dRVcam"), "waterpump": ref("waterpump")}},
        {"type": "MinimapMarker"}],
        children=[corner("hc0", [-1.2, 0, 2.5]), corner("hc1", [1.2, 0, 2.5]), corner("hc2", [1.2, 0, -2.5]), corner("hc3", [-1.2, 0, -2.5]),
                  obj("heliModel", "Body", comps=[{"type": "Animator"}, shape("capsule", YEL)], euler=[90, 0, 0], scale=[2.4, 3, 2],  # lying along its flight
                      children=[panel("t2msgPanel", [300, 420, 680, 220], active=False, color=CLEAR)] + t2),
                  obj("container", "Container", pos=[0, -3, 0], comps=[
                      {"type": "RigidBody", "fields": {"useGravity": False}}, box([1.5, 1.5, 1.5], False),
                      {"type": "ContainerInwater", "fields": {"Helicopter": ref("heli")}}, shape("cylinder", GREY)],
                      children=[obj("water", "Water", scale=[1, 1, 0], comps=[shape("cylinder", BLUE)])]),
                  obj("heliJet", "Jet", pos=[0, -1, 6], active=False, comps=[
                      {"type": "RigidBody", "fields": {"useGravity": False, "isKinematic": True}}, box([1, 1.5, 1]),
                      {"type": "WaterParticlesEffect"}, {"type": "ParticleEffect"}, shape("capsule", BLUE)]),
                  obj("waterpump", "Hose", pos=[0, -1.5, 0], comps=[{"type": "RigidBody", "fields": {"useGravity": False, "constraints": 116}},
                      {"type": "SphereCollider", "fields": {"radius": 0.2}}]),
                  obj("rope", "Rope", pos=[0, -2, 0], active=False, comps=[{"type": "Animator"}, box([0.2, 0.2, 0.2], False), shape("cylinder", WHITE)],
                      scale=[0.1, 2, 0.1]),
                  obj("animalRope", "AnimalRope", pos=[0, -2, 1], active=False, comps=[shape("cylinder", WHITE)], scale=[0.1, 2, 0.1],
                      children=[obj("ropeEnd", "RopeEnd", pos=[0, -1, 0])]),
                  obj("cage", "Cage", pos=[0, -1, -2], active=False, comps=[{"type": "Animator"}, shape("box", [0.6, 0.6, 0.6, 0.5])]),
                  obj("cagedoor", "CageDoor", pos=[0, -1, -3], comps=[{"type": "Animator"}, box([2, 2, 1], True, False)]),
                  obj("animalTrigger", "AnimalTrigger", pos=[0, -1, -2], comps=[box([2, 2, 2], True, False)]),
                  obj("cagepos", "CagePoint", pos=[0, -1, -2]),
                  obj("rotorSound", "RotorSound", comps=[{"type": "AudioSource", "fields": {"clip": "rotor", "loop": True}}]),
                  cam("heliCam", [0, 8, -14], [20, 0, 0], active=False), cam("tutorialcam", [6, 4, 6], [20, -135, 0], active=False),
                  cam("ropeCam", [0, 2, -6], [40, 0, 0], active=False), cam("cageCam", [4, 1, -4], [10, -45, 0], active=False),
                  cam("dRVcam", [0, 8, -14], [20, 0, 0], active=False), cam("heliDoorCam", [4, 2, 0], [10, -90, 0], active=False),
                  cam("heliWaterCam", [0, 7, -11], [28, 0, 0], active=False)])
    robot = obj("robot", "Robot", tag="Robot", pos=[-6, 1, -10], comps=[
        # upright (rotations frozen); the drag keeps a climb to a few metres a press and a fall
        # after landing (gravity on from then) slow enough to stop on the floor
        {"type": "RigidBody", "fields": {"mass": 2, "useGravity": False, "constraints": 112, "drag": 1}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2, "direction": 1}},
        # 3 m/s on foot: the drag takes 1 / (1 + 0.02) of the set speed each step
        {"type": "WalkingController", "fields": {"moveSpeed": 3.06}}, {"type": "WalkingInput"}, {"type": "Animator", "fields": {"layerCount": 2}}, {"type": "MinimapMarker"},
        # take-off and flight: the buttons of robotControl and the flight stick of robotPadkit
        {"type": "GroundFlyTransformation", "fields": {
            "joystikground": ref("robotJoystick"), "joystikfly": ref("robotFlyJoystick"), "upbtn": ref("robotUpBtn"),
            "downbtn": ref("robotDownBtn"), "groundbtn": ref("robotLandBtn"), "flybtn": ref("robotFlyBtn")}},
        {"type": "FlyControls", "enabled": False},
        {"type": "VehicleActivation", "fields": {
            "p1": {"obj": ref("robot"), "controls": ref("robotControls"), "cam": ref("robotCam"), "padkitcanvas": ref("robotPadkit"), "control": ref("robotControl")},
            "p2": {"obj": ref("tanker"), "objanim": ref("tankerModel"), "control": ref("tankerDrive"), "padkit": ref("vaPadkit"),
                   "cam": ref("driveCam"), "ropebtn": ref("ropebtn"), "RopeEnd": ref("ropeEnd"), "doorcam": ref("doorCam")},
            # each vehicle's own controls, camera and door, taken by the vehicle chosen
            "p2ByVehicle": [
                {"obj": ref("tanker"), "objanim": ref("tankerModel"), "control": ref("tankerDrive"), "padkit": ref("vaPadkit"),
                 "cam": ref("driveCam"), "ropebtn": ref("ropebtn"), "RopeEnd": ref("ropeEnd"), "doorcam": ref("doorCam")},
                {"obj": ref("heli"), "objanim": ref("heliModel"), "control": ref("heliControls"), "padkit": ref("heliPadkits"),
                 "cam": ref("heliCam"), "ropebtn": ref("ropebtn"), "RopeEnd": ref("ropeEnd"), "doorcam": ref("heliDoorCam")}],
            "Fireprefab": {"template": "Fire"}, "Animals": [{"template": t} for t in variant.rescuees],
            "robotpos": [ref("carry")], "watertank": ref("tankerModel"), "helicopter": ref("heliModel"),
            "Tutoriapath1": [ref(f"path{k}") for k in range(6)], "waterpoolcol": ref("waterpoolMark"),
            "movetowatertxt": ref("movetowatertxt"), "robotwalk": ref("robotWalkSound"), "Door_anim": ref("doorAnim"),
            "amulance_car": ref("ambulance"), "cutScene": ref("cutScene"), "cutScene_cam": ref("cutSceneCam")}}],
        children=[obj("robotBody", "Body", comps=[shape("capsule", [0.3, 0.6, 0.9, 1])], scale=[1, 2, 1]),
                  obj("carry", "CarryPoint", pos=[0, 1.5, 0.8]), obj("bori", "Sack", pos=[0, 1, -0.6], comps=[shape("sphere", [0.6, 0.5, 0.3, 1])], scale=[0.6, 0.6, 0.6]),
                  cam("robotCam", [0, 4, -8], [20, 0, 0])])

    pool = obj("pool", "WaterPool", tag="waterfill", pos=[-60, 0, 20], comps=[box([20, 4, 20]), {"type": "RobotInWater"}, shape("box", BLUE)],
               children=[obj("waterpoolMark", "PoolMarker", comps=[{"type": "MinimapMarker", "fields": {"enabled": False}}]),
                         obj("poolWater", "PoolWater", tag="waterpool", pos=[0, -1, 0], comps=[box([20, 2, 20])])])
    world = [
        obj("ground", "Ground", comps=[{"type": "NavSurface", "fields": {"voxelSize": 3}}, {"type": "RunTime_navMesh_genration", "fields": {"a": ref("ground")}}], children=[
            obj("floor", "Floor", pos=[0, -0.5, 0], comps=[box([300, 1, 300], False)]),
            obj("grass", "Grass", scale=[300, 1, 300], comps=[shape("plane", [0.35, 0.55, 0.25, 1])])]),
        obj("sun", "Sun", pos=[0, 50, 0]),
        obj("doorAnim", "Door", comps=[{"type": "Animator", "fields": {"enabled": False}}]),
        obj("waterfilcol", "WaterFillPlace", pos=[-60, 2, 20], comps=[box([6, 4, 6])]),
        pool,
    ] + variant.cut_scene() + [
        obj("heliPlace", "HelicopterPlace", pos=[0, 6, 0]),
        obj("paths", "GuidePaths", children=[obj(f"path{k}", f"Path{k + 1}", active=False,
            pos=guides[k][0], comps=[shape("plane", [1, 1, 0, 0.4])], scale=guides[k][1]) for k in range(6)]),
        obj("gates", "Gates", children=[
            obj("gateFront9", "CubeFront", tag="cubefront", pos=gates["gateFront9"], comps=[box([4, 4, 1])]),
            obj("gateBack9", "CubeBack", tag="cubeback", pos=gates["gateBack9"], comps=[box([4, 4, 1])]),
            obj("gateFront10", "cubefront10", tag="cubefront", pos=gates["gateFront10"], comps=[box([4, 4, 1])]),
            obj("gateBack10", "cubeback10", tag="cubeback", pos=gates["gateBack10"], comps=[box([4, 4, 1])]),
            obj("gateFront12", "cubefront12", tag="cubefront", pos=gates["gateFront12"], comps=[box([4, 4, 1])]),
            obj("gateBack12", "cubeback12", tag="cubeback", pos=gates["gateBack12"], comps=[box([4, 4, 1])])]),
    ]
    world += [obj("parking", "Parking", comps=[{"type": "SpawningVehicles", "fields": {
                  "watertanker": ref("tanker"), "helicopter": ref("heli"), "positions": parking}}],
                  children=[point("parkingUnused", [0, 0.8, 0])])]
    if len(records) > len(contents): world.append(obj("levelMissing", "LevelMissing", active=False))
    world += variant.extra_world()
    return {"name": variant.scene, "objects": [gc, obj("ads", "Mediation", comps=[{"type": "Mediation"}])] + world + contents +
            # the helicopter first: shown with the tanker in its own levels, it is then "the first PlayerActive"
            [heli, tanker, robot, obj("ui", "UI", children=ui_children)]}
