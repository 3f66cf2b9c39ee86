// A save cut short by a power loss at each of its steps leaves the old or the new progress.
#include <gtest/gtest.h>

#include "platform/storage.h"
#include "runtime/world.h"
#include "session/save_load.h"
#include "tests/runtime/power_loss_files.h"

namespace rescue {
namespace {

using test_support::PowerLossFiles;

WorldSettings inData() {
    WorldSettings s;
    s.dataDir = "data";
    return s;
}

std::string record(const SaveData& r) {
    return std::to_string(r.RemoveAds) + "/" + std::to_string(r.Level) + "/" +
           std::to_string(r.Coins);
}

TEST(PowerLoss, EachCrashPointOfASaveLeavesTheOldOrTheNewProgress) {
    const std::string oldRecord = "0/4/20", newRecord = "1/5/30";
    for (int crashAt = 0;; ++crashAt) {
        SCOPED_TRACE("power lost at step " + std::to_string(crashAt) + " of the save");
        PowerLossFiles files;
        bool finished = false;
        {
            World world(inData());
            useFileLayer(&files);
            SaveData::Instance() = SaveData(false, 3, 10);
            SaveLoad::SaveProgress();
            SaveData::Instance() = SaveData(false, 4, 20);
            SaveLoad::SaveProgress();  // level 3 is the backup now
            files.powerLoss();         // both were durable already
            ASSERT_TRUE(files.durableText(SaveLoad::GetBackupPath()));
            SaveData::Instance() = SaveData(true, 5, 30);
            files.failAt = files.steps + crashAt;
            SaveLoad::SaveProgress();
            finished = !files.off();
            files.powerLoss();
        }
        World world(inData());
        useFileLayer(&files);
        SaveLoad::LoadProgress();
        const std::string loaded = record(SaveData::Instance());
        EXPECT_TRUE(loaded == oldRecord || loaded == newRecord) << loaded;
        if (finished) {
            EXPECT_EQ(loaded, newRecord);
        }
        std::vector<std::string> log;
        for (const LogLine& l : world.logLines()) log.push_back(formatLogLine(l));
        EXPECT_EQ(log,
                  std::vector<std::string>{"[info] Game Load Successful --> data/SavedGame.json"});
        if (finished) {
            // The save takes a step at least for every write, sync, rename and folder sync of
            // the backup and of the file: each was a crash point above.
            EXPECT_GE(crashAt, 8);
            break;
        }
    }
}

TEST(PowerLoss, TheLayerKeepsOnlyWhatWasMadeDurable) {
    PowerLossFiles files;
    World world(inData());
    useFileLayer(&files);
    ASSERT_TRUE(Storage::writeTextAtomic("data/kept", "old"));
    struct Case {
        const char* what;
        std::function<void()> write;
        std::optional<std::string> after;  // the text of data/kept after the power loss
    };
    const Case cases[] = {
        {"a write in place, never synced", [] { Storage::writeText("data/kept", "new"); }, "old"},
        {"a new file, never synced", [] { Storage::writeText("data/other", "x"); }, "old"},
        {"a rename whose folder was not synced",
         [&] {
             files.failAt = files.steps + 4;  // open, write, sync, rename: the folder sync fails
             Storage::writeTextAtomic("data/kept", "new");
         },
         "old"},
        {"an atomic write", [] { Storage::writeTextAtomic("data/kept", "new"); }, "new"},
        {"a removal whose folder was not synced", [] { Storage::remove("data/kept"); }, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        files.powerLoss();
        EXPECT_EQ(Storage::readText("data/kept"), c.after);
        EXPECT_FALSE(Storage::exists("data/other"));
    }
}

}  // namespace
}  // namespace rescue
