"""Level 12: seven fire places, one fire group at each, the gate of level 12, a countdown. See late.py for the geometry and the mission."""
from levels.late import Layout, build_level

LAYOUT = Layout(12, (10, -140), [(0, 20), (16, 34), (0, 48), (16, 62), (0, 76), (16, 90), (0, 104)], [(0, 1), (1, 1), (2, 2), (3, 1), (4, 1), (5, 2), (6, 1)], (25, 125), 3, 0, gate=((8, 69), (-12, 69), 4), stranded="Bear")

def build(variant):
    return build_level(variant, LAYOUT)
