#include "session/save_load.h"

#include "platform/app.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "session/game_manager.h"

namespace rescue {

SaveData& SaveData::Instance() { return App::runSingleton<SaveData>(); }

void SaveData::reflect(Fields<SaveData>& f) {
    f.field("RemoveAds", &SaveData::RemoveAds)
        .field("Level", &SaveData::Level)
        .field("Coins", &SaveData::Coins)
        .field("hashOfSaveData", &SaveData::hashOfSaveData);
}

namespace SaveLoad {

namespace {
constexpr const char* kFileName = "SavedGame.json";

// Makes a fresh record current, removes the file and writes the new game.
void resetProgress() {
    SaveData::Instance() = SaveData();
    DeleteProgress();
    SaveProgress();
    Log::warning("Save file modification detected, Resetting your progress !");
}

// Keeps an unreadable file as SavedGame.json.corrupt (replacing an older one) so the reset that
// follows destroys nothing unseen. False when it could not be moved.
bool keepAside(const std::string& path) {
    const std::string aside = GetCorruptPath();
    std::string reason;
    if (Storage::rename(path, aside, &reason)) {
        Log::warning("Unreadable save file kept as ", aside);
        return true;
    }
    Log::error("Could not keep the unreadable save file ", path, " aside: ", reason);
    return false;
}

// Reads a progress file's text into `record`; false when it is not a JSON object.
bool readRecord(const std::string& text, SaveData& record) {
    // Members of the wrong type are left as they were; the digest then tells.
    const RecordRead read = readRecordText(text, valueTypeOf<SaveData>(), &record);
    return read == RecordRead::Read || read == RecordRead::BadMembers;
}

std::string digestOf(const SaveData& r) {
    return HashGenerator(toJsonText(SaveData(r.RemoveAds, r.Level, r.Coins)));
}

// The record of a file that reads and verifies.
std::optional<SaveData> verifiedFile(const std::string& path) {
    std::optional<std::string> text = Storage::readText(path);
    SaveData record;
    if (!text || !readRecord(*text, record) || digestOf(record) != record.hashOfSaveData)
        return std::nullopt;
    return record;
}

// Before a save replaces the file, a file that verifies becomes the backup.
void keepBackup(const std::string& path) {
    std::optional<std::string> text = Storage::readText(path);
    if (!text || !verifiedFile(path)) return;
    const std::string backup = GetBackupPath();
    if (Storage::readText(backup) == text) return;
    std::string reason;
    if (!Storage::writeTextAtomic(backup, *text, &reason))
        Log::warning("Could not keep a backup of the progress: ", reason);
}
}  // namespace

std::string GetSavePath() { return Storage::combine(Storage::dataPath(), kFileName); }
std::string GetCorruptPath() { return GetSavePath() + ".corrupt"; }
std::string GetBackupPath() { return GetSavePath() + ".bak"; }

SaveData SaveObjectCreator() {
    const SaveData& current = SaveData::Instance();
    return SaveData(current.RemoveAds, current.Level, current.Coins);
}

std::string SaveObjectJSON() { return toJsonText(SaveObjectCreator()); }

std::string HashGenerator(const std::string& saveContent) { return sha256Hex(saveContent); }

void SaveProgress() {
    SaveData record = SaveData::Instance();
    record.hashOfSaveData = HashGenerator(SaveObjectJSON());
    const std::string path = GetSavePath();
    keepBackup(path);
    std::string reason;
    if (!Storage::writeTextAtomic(path, toJsonText(record), &reason)) {
        Log::error("Could not save progress to ", path, ": ", reason);
        return;
    }
    SaveData::Instance().hashOfSaveData = record.hashOfSaveData;
}

void InitializeGame() {
    SaveData::Instance() = SaveData();
    LoadProgress();
    GameManager::Instance().Initialized = true;
}

void LoadProgress() {
    const std::string path = GetSavePath();
    if (!Storage::exists(path)) {
        Log::info("New Game Creation Successful --> ", path);
        SaveProgress();
        return;
    }
    std::optional<std::string> text = Storage::readText(path);
    const bool readable = text && readRecord(*text, SaveData::Instance());
    if (!readable) {
        const bool aside = keepAside(path);
        if (std::optional<SaveData> backup = verifiedFile(GetBackupPath()); aside && backup) {
            SaveData::Instance() = *backup;
            Log::warning("Progress restored from the backup ", GetBackupPath());
            SaveProgress();
        } else if (aside) {
            resetProgress();
        } else {
            // The file stays where it is rather than be overwritten unseen.
            SaveData::Instance() = SaveData();
            Log::warning("Save file modification detected, Resetting your progress !");
        }
    } else if (HashGenerator(SaveObjectJSON()) != SaveData::Instance().hashOfSaveData) {
        resetProgress();
    }
    Log::info("Game Load Successful --> ", path);
}

void DeleteProgress() {
    const std::string path = GetSavePath();
    for (const std::string& file : {path, GetBackupPath()}) {
        std::string reason;
        if (Storage::exists(file) && !Storage::remove(file, &reason))
            Log::error("Could not delete progress ", file, ": ", reason);
    }
}

}  // namespace SaveLoad

namespace {
[[maybe_unused]] const bool registered = [] {
    registerRoot<SaveData>("save", &SaveData::Instance);
    auto& r = Registry::instance();
    r.addStaticHost("SaveLoad");
    r.addStatic("SaveLoad.SaveProgress", &SaveLoad::SaveProgress);
    r.addStatic("SaveLoad.LoadProgress", &SaveLoad::LoadProgress);
    r.addStatic("SaveLoad.DeleteProgress", &SaveLoad::DeleteProgress);
    return true;
}();
}  // namespace

}  // namespace rescue
