#pragma once
// The player's progress record and its file "SavedGame.json" in the persistent data folder,
// guarded by a SHA-256 digest of the record's own JSON text.
#include <string>

#include "platform/reflect.h"

namespace rescue {

struct SaveData {
    bool RemoveAds = false;
    int Level = 1;  // highest unlocked level, from 1
    int Coins = 0;
    std::string hashOfSaveData;  // lower-case hex SHA-256 of the record's text without it

    SaveData() = default;
    SaveData(bool ads, int levels, int coins) : RemoveAds(ads), Level(levels), Coins(coins) {}

    // The current record, shared by every scene of a run. A new game replaces it with a fresh one.
    static SaveData& Instance();

    static void reflect(Fields<SaveData>& f);
};

namespace SaveLoad {
// Stores the current record's digest in it and writes the file atomically, after keeping the file
// it replaces, when that verifies, as the backup. A failed write is logged with the path and the
// reason and leaves the record as it was.
void SaveProgress();
// Loads the file over the current record and verifies its digest; a modified or missing file
// gives a new game. An unreadable one is kept aside and the backup is loaded in its place, with a
// warning, or a new game when there is none that verifies.
void LoadProgress();
// The first screen of a run calls this: a fresh record made current and loaded from the file; the
// session is then Initialized.
void InitializeGame();
// Removes the file and its backup.
void DeleteProgress();
// A copy of the current record without its digest.
SaveData SaveObjectCreator();
// The pretty-printed JSON of that copy: the text the digest covers.
std::string SaveObjectJSON();
std::string HashGenerator(const std::string& saveContent);
std::string GetSavePath();
// Where an unreadable file is kept aside before the new game replaces it.
std::string GetCorruptPath();
// The last file that verified before the current one was written.
std::string GetBackupPath();
}  // namespace SaveLoad

}  // namespace rescue
