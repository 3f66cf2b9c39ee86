// The progress file: new game, round trip, tampering, unreadable files, interrupted and failed
// writes.
#include "session/save_load.h"

#include "platform/storage.h"
#include "session_fixture.h"

namespace rescue::sessiontest {
namespace {

using Lines = std::vector<std::string>;

class SaveLoadTest : public SessionTest {
  protected:
    std::string fileText() { return Storage::readText(savePath()).value_or("<none>"); }
    void writeFile(const std::string& path, const std::string& text) {
        ASSERT_TRUE(Storage::writeText(path, text)) << path;
    }
    // A valid file of the record (ads, level, coins), then a fresh current record.
    void saveRecord(bool ads, int level, int coins) {
        SaveData::Instance() = SaveData(ads, level, coins);
        SaveLoad::SaveProgress();
        SaveData::Instance() = SaveData();
        newLog();
    }
    void expectNewGame() {
        const SaveData& r = SaveData::Instance();
        EXPECT_EQ(r.Level, 1);
        EXPECT_EQ(r.Coins, 0);
        EXPECT_FALSE(r.RemoveAds);
    }
    Lines resetLines() {
        return {"[warning] Save file modification detected, Resetting your progress !",
                "[info] Game Load Successful --> " + savePath()};
    }
    // The file verifies: loading it again resets nothing.
    void expectFileVerifies() {
        SaveData::Instance() = SaveData();
        SaveLoad::LoadProgress();
        EXPECT_EQ(newLog(), Lines{"[info] Game Load Successful --> " + savePath()});
    }
};

TEST_F(SaveLoadTest, FirstRunWritesTheNewGameInTheFileFormat) {
    SaveLoad::LoadProgress();
    EXPECT_EQ(newLog(), Lines{"[info] New Game Creation Successful --> " + savePath()});
    EXPECT_EQ(SaveLoad::GetSavePath(), savePath());
    // The format a later version must still read: the digest covers the same text with it empty.
    const std::string withoutDigest =
        "{\n    \"RemoveAds\": false,\n    \"Level\": 1,\n    \"Coins\": 0,\n    "
        "\"hashOfSaveData\": \"\"\n}";
    const std::string digest = sha256Hex(withoutDigest);
    EXPECT_EQ(SaveLoad::SaveObjectJSON(), withoutDigest);
    EXPECT_EQ(fileText(),
              "{\n    \"RemoveAds\": false,\n    \"Level\": 1,\n    \"Coins\": 0,\n    "
              "\"hashOfSaveData\": \"" +
                  digest + "\"\n}");
    EXPECT_EQ(SaveData::Instance().hashOfSaveData, digest);
    EXPECT_EQ(digest.size(), 64u);
    expectFileVerifies();
}

TEST_F(SaveLoadTest, RoundTripKeepsEveryField) {
    saveRecord(true, 7, 42);
    SaveLoad::LoadProgress();
    EXPECT_EQ(newLog(), Lines{"[info] Game Load Successful --> " + savePath()});
    const SaveData& r = SaveData::Instance();
    EXPECT_TRUE(r.RemoveAds);
    EXPECT_EQ(r.Level, 7);
    EXPECT_EQ(r.Coins, 42);
    EXPECT_EQ(r.hashOfSaveData, SaveLoad::HashGenerator(SaveLoad::SaveObjectJSON()));
}

TEST_F(SaveLoadTest, ModifiedFilesResetToANewGame) {
    struct Case {
        const char* what;
        std::function<std::string(std::string)> edit;
    };
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const Case cases[] = {
        {"hand-edited level",
         [&](std::string t) { return replace(t, "\"Level\": 7", "\"Level\": 12"); }},
        {"upper-case digest",
         [&](std::string t) {
             const auto at = t.find("\"hashOfSaveData\": \"") + 19;
             for (auto i = at; i < at + 64; ++i) t[i] = static_cast<char>(std::toupper(t[i]));
             return t;
         }},
        {"missing digest",
         [](std::string t) { return t.substr(0, t.find(",\n    \"hashOfSaveData\"")) + "\n}"; }},
        {"edited coins",
         [&](std::string t) { return replace(t, "\"Coins\": 3", "\"Coins\": 999"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveRecord(true, 7, 3);
        writeFile(savePath(), c.edit(fileText()));
        SaveLoad::LoadProgress();
        EXPECT_EQ(newLog(), resetLines());
        expectNewGame();
        EXPECT_NE(fileText().find("\"Level\": 1,"), std::string::npos);
        EXPECT_FALSE(Storage::exists(SaveLoad::GetCorruptPath()));
        expectFileVerifies();
    }
}

TEST_F(SaveLoadTest, UnreadableFileIsKeptAsideThenResets) {
    // The last is nested too deep to build: once a stack overflow at every level start.
    const std::string texts[] = {"{ \"Level\": 5,", "", "[1, 2, 3]", "not json at all",
                                 "{\"Level\": " + std::string(47'600, '[') + ", \"Coins\": 1}"};
    writeFile(SaveLoad::GetCorruptPath(), "an older corrupt file");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 30));
        SaveLoad::DeleteProgress();  // no backup either
        saveRecord(false, 5, 0);
        writeFile(savePath(), text);
        SaveLoad::LoadProgress();
        const Lines log = newLog();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "[warning] Unreadable save file kept as " + SaveLoad::GetCorruptPath());
        EXPECT_EQ(Lines(log.begin() + 1, log.end()), resetLines());
        EXPECT_EQ(Storage::readText(SaveLoad::GetCorruptPath()).value_or("<none>"), text);
        expectNewGame();
        expectFileVerifies();
    }
}

TEST_F(SaveLoadTest, AnUnreadableFileFallsBackToTheLastVerifiedOne) {
    saveRecord(false, 4, 1);
    saveRecord(true, 5, 2);  // the level 4 file is now the backup
    const std::string previous = fileText();
    saveRecord(true, 6, 3);
    EXPECT_EQ(Storage::readText(SaveLoad::GetBackupPath()).value_or("<none>"), previous);
    writeFile(savePath(), "{\"RemoveAds\": true, \"Lev");  // torn
    SaveLoad::LoadProgress();
    EXPECT_EQ(newLog(),
              (Lines{"[warning] Unreadable save file kept as " + SaveLoad::GetCorruptPath(),
                     "[warning] Progress restored from the backup " + SaveLoad::GetBackupPath(),
                     "[info] Game Load Successful --> " + savePath()}));
    EXPECT_EQ(SaveData::Instance().Level, 5);
    EXPECT_EQ(SaveData::Instance().Coins, 2);
    EXPECT_TRUE(SaveData::Instance().RemoveAds);
    expectFileVerifies();

    // A readable file with a wrong digest still resets, whatever the backup holds; a backup that
    // does not verify is no fallback.
    saveRecord(false, 7, 0);
    saveRecord(false, 8, 0);
    std::string edited = fileText();
    edited.replace(edited.find("\"Level\": 8"), 10, "\"Level\": 9");
    writeFile(savePath(), edited);
    SaveLoad::LoadProgress();
    EXPECT_EQ(newLog(), resetLines());
    expectNewGame();
    EXPECT_FALSE(Storage::exists(SaveLoad::GetBackupPath()));  // the reset deleted it
    saveRecord(false, 3, 0);
    writeFile(SaveLoad::GetBackupPath(), "{\"Level\": 12, \"hashOfSaveData\": \"00\"}");
    writeFile(savePath(), "");
    SaveLoad::LoadProgress();
    const Lines log = newLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(Lines(log.begin() + 1, log.end()), resetLines());
    expectNewGame();
}

TEST_F(SaveLoadTest, InterruptedSaveLeavesTheOldFileWhole) {
    saveRecord(false, 6, 2);
    const std::string old = fileText();
    // A save that wrote and flushed its temporary file, then stopped before the rename.
    SaveData::Instance() = SaveData(false, 7, 2);
    Storage::simulateCrashBeforeRename(true);
    SaveLoad::SaveProgress();
    Storage::simulateCrashBeforeRename(false);
    const Lines log = newLog();
    ASSERT_EQ(log.size(), 2u);
    // The backup of the old file is written the same way, and stops at the same point.
    EXPECT_EQ(log[0].rfind("[warning] Could not keep a backup of the progress: ", 0), 0u) << log[0];
    EXPECT_EQ(log[1].rfind("[error] Could not save progress to " + savePath() + ": ", 0), 0u)
        << log[1];
    EXPECT_TRUE(Storage::exists(savePath() + ".tmp"));
    EXPECT_EQ(fileText(), old);
    EXPECT_EQ(SaveData::Instance().hashOfSaveData, "");  // the record stays as it was

    // The next run loads the old file, whole, and pays no heed to the temporary one.
    SaveData::Instance() = SaveData();
    SaveLoad::LoadProgress();
    EXPECT_EQ(newLog(), Lines{"[info] Game Load Successful --> " + savePath()});
    EXPECT_EQ(SaveData::Instance().Level, 6);
    // The next save replaces the file whole and leaves no temporary file behind.
    SaveData::Instance().Level = 7;
    SaveLoad::SaveProgress();
    EXPECT_FALSE(Storage::exists(savePath() + ".tmp"));
    expectFileVerifies();
    EXPECT_EQ(SaveData::Instance().Level, 7);
}

TEST_F(SaveLoadTest, DeleteRemovesTheFileOnly) {
    saveRecord(false, 4, 0);
    SaveLoad::DeleteProgress();
    EXPECT_FALSE(Storage::exists(savePath()));
    SaveLoad::DeleteProgress();  // nothing to delete
    EXPECT_TRUE(newLog().empty());
    // A failure is logged with its reason: here a folder where the file should be.
    ASSERT_TRUE(Storage::writeText(savePath() + "/inside", "x"));
    SaveLoad::DeleteProgress();
    EXPECT_EQ(newLog(), Lines{"[error] Could not delete progress " + savePath() +
                              ": cannot remove '" + savePath() + "': Is a directory"});
    EXPECT_TRUE(Storage::exists(savePath() + "/inside"));
}

TEST(SaveLoadFailedWrite, LogsPathAndReasonAndKeepsTheRecord) {
    const std::string dir = makeDataDir();
    const std::string notAFolder = dir + "/file";
    ASSERT_TRUE(Storage::writeText(notAFolder, "x"));
    {
        World world(settingsFor(notAFolder));
        SaveData::Instance() = SaveData(false, 3, 1);
        SaveLoad::SaveProgress();
        ASSERT_EQ(world.logLines().size(), 1u);
        const LogLine& line = world.logLines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        const std::string prefix = "Could not save progress to " + notAFolder + "/SavedGame.json: ";
        EXPECT_EQ(line.text.rfind(prefix, 0), 0u) << line.text;
        EXPECT_GT(line.text.size(), prefix.size()) << "a reason is given";
        EXPECT_EQ(SaveData::Instance().Level, 3);
        EXPECT_EQ(SaveData::Instance().hashOfSaveData, "");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rescue::sessiontest
