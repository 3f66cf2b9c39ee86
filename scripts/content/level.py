"""What a level module returns: its record, its content and its mission sheet."""

class Level:
    def __init__(self, number, record, content, sheet, parking=None, gates=None, guide=None):
        self.number = number      # 1 to 12
        self.record = record      # the Level_Data entry of GameController.Levels
        self.content = content    # the LevelObject (inactive until the level starts)
        self.sheet = sheet        # markdown for docs/levels.md
        self._parking = parking   # (tanker point id, helicopter point id) for SpawningVehicles
        self.gates = gates or {}  # positions of the gate objects of levels 9, 10 and 12
        self.guide = guide        # (position, scale) of the guide strip shown after boarding, levels 1-6

    def parking(self):
        if self._parking: return self._parking
        spawn = self.record["PrimaryPlayer"]["SpawnPoint"]["ref"]
        return (spawn, spawn)
