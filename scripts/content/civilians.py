"""What the civilians scene holds beyond the animals one: the ambulance cut scene and the bus stop.

The cut scene is scene-wide (every level's patient pickup starts the same one): the hospital sits
in the south-west corner of the ground. `robotOff_Pexil` shows `cutScene` (with the ambulance and
the hospital's stop volume) and `cutSceneCam`; the player drives the ambulance with the pad of the
stop volume (axes "AmbulanceHorizontal" and "AmbulanceVertical") into the bay, where
`Collider_Cut_ambulance` ends the cut scene, hides itself with the pad (the axes go back to 0)
and gives the tanker its controls back.
"""
from kit import *

HOSPITAL = [-110, 0, -125]          # the building's foot
AMBULANCE_START = [-110, 0.9, -70]  # facing south (-Z), 37 units before the bay
BAY = [-110, 1, -107]               # Collider_Cut_ambulance's volume
WHITE_CROSS = [0.95, 0.95, 0.95, 1]

GUIDE_TEXTS = {7: "Walk the robot to the injured man and pick him up.",
               8: "The ambulance is on its way: drive it to the hospital."}


def cut_scene():
    ambulance = obj("ambulance", "Ambulance", tag="ambulance", pos=AMBULANCE_START, euler=[0, 180, 0], comps=[
        {"type": "RigidBody", "fields": {"mass": 1200, "useGravity": False}}, box([2.2, 1.8, 4.6], False),
        {"type": "CarController", "fields": {"followCamera": ref("cutSceneCam"), "throttleAxis": "AmbulanceVertical",
                                             "steeringAxis": "AmbulanceHorizontal", "maxSpeed": 14}},
        {"type": "MinimapMarker", "fields": {"shown": False}}],
        children=[obj("ambulanceBody", "Body", scale=[2.2, 1.8, 4.6], comps=[shape("box", WHITE_CROSS)]),
                  obj("ambulanceCross", "Cross", pos=[0, 1, 0], scale=[1.4, 0.05, 0.4], comps=[shape("box", RED)]),
                  obj("ambulanceLight", "Light", pos=[0, 1.1, 1.6], scale=[0.4, 0.3, 0.4], comps=[shape("sphere", BLUE)])])
    # Beside the robot's pad (bottom left) and control panel (bottom right), which stay shown.
    pad = panel("ambulancePad", [720, 40, 240, 240], [
        obj("ambulanceStick", comps=[{"type": "Joystick", "fields": {
            "horizontalAxis": "AmbulanceHorizontal", "verticalAxis": "AmbulanceVertical", "rect": [740, 60, 200, 200]}},
            {"type": "TextLabel", "fields": {"text": "Drive", "rect": [780, 120, 120, 80]}}])])
    stop = obj("hospitalStop", "HospitalStop", pos=BAY, comps=[
        box([8, 4, 10]),
        {"type": "Collider_Cut_ambulance", "fields": {
            "cam_cut": ref("cutSceneCam"), "drv_controls": ref("tankerDrive"), "drv_cam": ref("hospitalCam"),
            "robot_cam": ref("robotCam"), "robot_control": ref("robotControl"), "ambulance_tag": ref("hospitalBay")}}],
        children=[pad, label("ambulanceText", "Drive the ambulance to the hospital", [440, 390, 400, 40])])
    road = [-110, 0.02, -95]
    cut = obj("cutScene", "CutScene", active=False, children=[
        ambulance, stop,
        obj("hospitalBay", "AmbulanceBay", pos=[BAY[0], 0.03, BAY[2]], comps=[box([6, 0.2, 8]), shape("plane", [1, 1, 1, 0.5])],
            scale=[6, 1, 8])])
    hospital = obj("hospital", "Hospital", pos=HOSPITAL, children=[
        obj("hospitalBuilding", "Building", pos=[0, 5, -8], scale=[32, 10, 12], comps=[shape("box", [0.9, 0.9, 0.85, 1])]),
        obj("hospitalSign", "Sign", pos=[0, 11, -1.9], scale=[3, 3, 0.2], comps=[shape("box", RED)]),
        obj("hospitalRoad", "Road", pos=[road[0] - HOSPITAL[0], road[1], road[2] - HOSPITAL[2]], scale=[8, 1, 60],
            comps=[shape("plane", [0.25, 0.25, 0.25, 1])])])
    camera = cam("cutSceneCam", [AMBULANCE_START[0], 5, AMBULANCE_START[2] + 9], [15, 180, 0], active=False, depth=2)
    # The view the cut scene ends on: the ambulance in its bay. The tanker's own camera would look
    # from where the tanker was lowered out of sight, below the ground.
    arrival = cam("hospitalCam", [BAY[0] + 12, 8, BAY[2] + 12], [22, -135, 0], active=False)
    return [hospital, cut, camera, arrival]


def bus_stop():
    """The bus and its waiting passengers, parked in the south-east corner. The bus is not one of
    the controller's vehicles (vehicle selection shows it locked): it stands outside the
    passengers' volumes, so they wait; `BusMove` is off so the steering input does not push it."""
    at = [110, 0.9, -110]
    bus = obj("bus", "Bus", tag="bus", pos=at, comps=[
        {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}}, box([2.6, 2.4, 9], False),
        {"type": "BusMove", "enabled": False}, {"type": "PasengerCollision"}, {"type": "MinimapMarker", "fields": {"shown": False}}],
        children=[obj("busBody", "Body", scale=[2.6, 2.4, 9], comps=[shape("box", YEL)])])
    people = []
    for k, (dx, col) in enumerate([(-3, [0.2, 0.3, 0.7, 1]), (0, [0.8, 0.2, 0.5, 1]), (3, [0.3, 0.5, 0.2, 1])]):
        people.append(obj(f"passenger{k}", "Passenger", tag="passenger", pos=[at[0] + 12 + dx, 0.9, at[2]], comps=[
            box([4, 4, 4]), {"type": "passengermove"}],
            children=[obj(f"passenger{k}Body", "Body", scale=[0.7, 1.7, 0.7], comps=[shape("capsule", col)])]))
    shelter = obj("busShelter", "BusShelter", pos=[at[0] + 12, 1.5, at[2] - 3], scale=[10, 3, 1], comps=[shape("box", GREY)])
    return [obj("busStop", "BusStop", children=[bus, shelter] + people)]
