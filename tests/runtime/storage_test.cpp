// Storage, preferences and SHA-256.
#include "platform/storage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "runtime/file_layer.h"
#include "runtime/world.h"

namespace rescue {
namespace {

namespace fs = std::filesystem;

// A fresh folder under /tmp, removed at the end of the test.
struct TempFolder {
    TempFolder() {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal. The result points into the array, and the assignment
        // copies it before the array goes away.
        char name[] = "/tmp/rescue-storage-XXXXXX";
        path = mkdtemp(name);
    }
    // Removes the folder with all it holds. The tests declare the folder before the World, so it
    // is destroyed after it and the world has its folder for its whole life.
    ~TempFolder() { fs::remove_all(path); }
    std::string path;
};

// Changes the data folder alone; the other settings keep their defaults.
WorldSettings withData(const std::string& dataDir) {
    WorldSettings s;
    s.dataDir = dataDir;
    return s;
}

std::vector<std::string> linesAt(World& world, LogLevel level) {
    std::vector<std::string> out;
    for (const auto& l : world.logLines())
        if (l.level == level) out.push_back(l.text);
    return out;
}

TEST(Storage, CombineJoinsWithOneSeparator) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // A separator already present is not doubled, and an empty part adds none. An absolute name
    // replaces the folder altogether.
    for (const Case& c : {Case{"data", "SavedGame.json", "data/SavedGame.json"},
                          Case{"data/", "SavedGame.json", "data/SavedGame.json"},
                          Case{"", "SavedGame.json", "SavedGame.json"}, Case{"data", "", "data"},
                          Case{"data", "/abs/file", "/abs/file"}})
        EXPECT_EQ(Storage::combine(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(Storage, FilesRoundTripInADataFolderCreatedOnFirstWrite) {
    TempFolder tmp;
    // Two levels are missing, so the first write has to create the whole chain of folders and not
    // just the last one.
    const std::string data = tmp.path + "/nested/data";
    World world(withData(data));
    EXPECT_EQ(Storage::dataPath(), data);
    const std::string file = Storage::combine(Storage::dataPath(), "a.json");
    EXPECT_FALSE(Storage::exists(file));
    // A missing file gives no value, which callers can tell apart from a file that exists and is
    // empty.
    EXPECT_FALSE(Storage::readText(file).has_value());

    const std::string text = "{\n    \"Level\": 3\n}\xc3\xa9";  // bytes kept as they are
    ASSERT_TRUE(Storage::writeText(file, text));
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(Storage::readText(file), text);
    ASSERT_TRUE(Storage::writeText(file, "short"));
    EXPECT_EQ(Storage::readText(file), "short");  // replaced whole, not overwritten in place

    const std::string moved = Storage::combine(data, "b.json");
    ASSERT_TRUE(Storage::rename(file, moved));
    EXPECT_FALSE(Storage::exists(file));
    EXPECT_EQ(Storage::readText(moved), "short");
    EXPECT_TRUE(Storage::remove(moved));
    EXPECT_FALSE(Storage::exists(moved));
    // The result tells whether something was removed, so a second removal of the same file gives
    // false.
    EXPECT_FALSE(Storage::remove(moved));

    std::string error;
    // Renaming a file that no longer exists fails, and the message has to name the source path.
    EXPECT_FALSE(Storage::rename(moved, file, &error));
    EXPECT_NE(error.find(moved), std::string::npos) << error;
    EXPECT_FALSE(Storage::readText(data).has_value()) << "a folder is not a text file";
}

TEST(Storage, DataPathDefaultsToDataFolder) {
    World world;
    EXPECT_EQ(Storage::dataPath(), "data");
}

// The same on the disk and on the disk without flushes (a scenario's throwaway folder).
TEST(Storage, AtomicWriteLeavesTheOldOrTheNewFileWhole) {
    for (const bool unflushed : {false, true}) {
        SCOPED_TRACE(unflushed ? "unflushed disk" : "disk");
        TempFolder tmp;
        World world(withData(tmp.path));
        if (unflushed) useFileLayer(&unflushedDisk());
        const std::string file = Storage::combine(tmp.path, "SavedGame.json");
        // Puts known content in place first, so that the failed write below has something it could
        // damage.
        ASSERT_TRUE(Storage::writeTextAtomic(file, "old"));
        EXPECT_EQ(Storage::readText(file), "old");

        // A crash after the temporary file is flushed but before the rename: the target is
        // untouched.
        Storage::simulateCrashBeforeRename(true);
        std::string error;
        // An atomic write puts the text in a file beside the target, with ".tmp" added to the
        // name, and then renames it over the target. The switch stops it between the two steps, so
        // the call fails, the target still reads "old" and "new" sits in the temporary file.
        EXPECT_FALSE(Storage::writeTextAtomic(file, "new", &error));
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_EQ(Storage::readText(file), "old");
        EXPECT_EQ(Storage::readText(file + ".tmp"), "new")
            << "the interrupted write stays beside it";

        // The next write goes through and leaves no temporary file behind.
        Storage::simulateCrashBeforeRename(false);
        // Starts with the leftover "new" still on disk, so a stale temporary file must not block
        // or leak into a later write. The rename then uses it up, which is why it is gone
        // afterwards.
        ASSERT_TRUE(Storage::writeTextAtomic(file, "newer", &error)) << error;
        EXPECT_EQ(Storage::readText(file), "newer");
        EXPECT_FALSE(Storage::exists(file + ".tmp"));
    }
}

TEST(Storage, CrashSwitchBelongsToOneWorld) {
    TempFolder tmp;
    const std::string file = Storage::combine(tmp.path, "f.txt");
    {
        World world(withData(tmp.path));
        // Left on when this world ends. The second world uses the same folder and file, so a
        // switch kept for the whole process would make its write fail.
        Storage::simulateCrashBeforeRename(true);
    }
    World world(withData(tmp.path));
    EXPECT_TRUE(Storage::writeTextAtomic(file, "x"));
}

TEST(Storage, FailedWritesReportThePathAndTheReason) {
    TempFolder tmp;
    const std::string notAFolder = tmp.path + "/data";
    // Runs before there is a World, so writeText must work on a full path without one. The regular
    // file now stands where the data folder should be, and nothing can be created below it.
    ASSERT_TRUE(Storage::writeText(notAFolder, "I am a file"));
    World world(withData(notAFolder));
    const std::string file = Storage::combine(Storage::dataPath(), "SavedGame.json");

    std::string error;
    EXPECT_FALSE(Storage::writeText(file, "x", &error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    // Without this, text left from the previous failure could satisfy the next checks.
    error.clear();
    EXPECT_FALSE(Storage::writeTextAtomic(file, "x", &error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;

    // A rename that fails (a folder stands where the file goes) removes its temporary file.
    const std::string blocked = tmp.path + "/blocked";
    // The target is a folder with something in it. The temporary file can be written beside it,
    // but renaming a file over a folder fails, so this reaches the last step of the write. Unlike
    // the simulated crash, an ordinary failure must clean up, and the folder must keep its
    // contents.
    fs::create_directories(blocked + "/inside");
    error.clear();
    EXPECT_FALSE(Storage::writeTextAtomic(blocked, "x", &error));
    EXPECT_NE(error.find(blocked), std::string::npos) << error;
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    EXPECT_FALSE(Storage::exists(blocked + ".tmp"));
    EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
}

TEST(Prefs, PersistAcrossWorldsSharingADataFolder) {
    TempFolder tmp;
    {
        World world(withData(tmp.path));
        EXPECT_FALSE(Prefs::hasKey("Muted"));
        EXPECT_EQ(Prefs::getInt("Muted", 7), 7);
        Prefs::setInt("Muted", 1);
        Prefs::setFloat("Volume", 0.25f);
        Prefs::setString("Name", "robot");
        // Set and then deleted, to check below that the deletion reaches the disk as well as the
        // set.
        Prefs::setInt("Gone", 3);
        Prefs::deleteKey("Gone");
        // Checked while the world is still alive, so saving at shutdown would not be enough.
        EXPECT_TRUE(Storage::exists(Storage::combine(tmp.path, "prefs.json")))
            << "saved on every set";
    }
    World world(withData(tmp.path));
    EXPECT_EQ(Prefs::getInt("Muted"), 1);
    EXPECT_FLOAT_EQ(Prefs::getFloat("Volume"), 0.25f);
    EXPECT_EQ(Prefs::getString("Name"), "robot");
    EXPECT_FALSE(Prefs::hasKey("Gone"));
    // A key read as another kind of value gives the fallback.
    EXPECT_EQ(Prefs::getInt("Name", -1), -1);
    // 0.25 is not truncated to 0: a fraction read as an int counts as another kind and gives the
    // fallback. The other direction is allowed, and the int 1 reads as the float 1.0 below.
    EXPECT_EQ(Prefs::getInt("Volume", -1), -1);
    EXPECT_EQ(Prefs::getString("Muted", "none"), "none");
    EXPECT_FLOAT_EQ(Prefs::getFloat("Muted"), 1.0f);
}

TEST(Prefs, EachWorldStartsFromItsOwnFolder) {
    TempFolder a, b;
    {
        // The value is set in one folder and looked up from another in the same process, so
        // preferences kept in a static across worlds would show up here.
        World world(withData(a.path));
        Prefs::setInt("Muted", 1);
    }
    World world(withData(b.path));
    EXPECT_FALSE(Prefs::hasKey("Muted"));
}

TEST(Prefs, CorruptFileIsAWarningAndReadsAsEmpty) {
    TempFolder tmp;
    const std::string file = Storage::combine(tmp.path, "prefs.json");
    // Nested too deep to build: once a stack overflow at every start.
    const std::string deep = "{\"Muted\": " + std::string(47'600, '[') + "}";
    // Four ways to be unusable: an object cut off before its end, valid JSON that is not an
    // object, an empty file, and nesting beyond what can be built. Each must give the same single
    // warning and the fallback value.
    for (const std::string& corrupt :
         {std::string("{\"Muted\": 1"), std::string("[1, 2]"), std::string(), deep}) {
        ASSERT_TRUE(Storage::writeText(file, corrupt));
        World world(withData(tmp.path));
        EXPECT_EQ(Prefs::getInt("Muted", 5), 5) << corrupt.substr(0, 20);
        EXPECT_EQ(linesAt(world, LogLevel::Warning),
                  std::vector<std::string>{"preferences file '" + file +
                                           "' is corrupt; starting with none"})
            << corrupt.substr(0, 20);
        Prefs::setInt("Muted", 0);  // the next set writes a sound file again
        // Compares parsed values, so the file's layout is free to change. Muted is the sole key,
        // as nothing is carried over from the corrupt text.
        EXPECT_EQ(Json::parse(*Storage::readText(file)), Json({{"Muted", 0}}));
    }
}

TEST(Prefs, FailedSaveIsLoggedAndTheValueStaysForTheRun) {
    TempFolder tmp;
    const std::string notAFolder = tmp.path + "/data";
    ASSERT_TRUE(Storage::writeText(notAFolder, "file"));
    World world(withData(notAFolder));
    // Setting a value reports no failure to the caller. The value is kept in memory and the failed
    // save goes to the log, once.
    Prefs::setInt("Muted", 1);
    EXPECT_EQ(Prefs::getInt("Muted"), 1);
    const auto errors = linesAt(world, LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Checks the start of the line, with the full file path, and leaves the system's reason after
    // it open.
    EXPECT_TRUE(errors[0].starts_with("cannot save preferences: cannot write '" + notAFolder +
                                      "/prefs.json'"))
        << errors[0];
}

TEST(Prefs, ScenarioRootReadsAndPresetsKeys) {
    TempFolder tmp;
    World world(withData(tmp.path));
    const Registry::Root* root = Registry::instance().findRoot("prefs");
    ASSERT_NE(root, nullptr);
    TextDecodeContext cx;
    writeRoot(*root, Json{{"Muted", 1}, {"Volume", 0.5}, {"Name", "x"}}, cx);
    EXPECT_TRUE(cx.errors.empty());
    EXPECT_EQ(readRoot(*root, EncodeContext{}),
              (Json{{"Muted", 1}, {"Volume", 0.5}, {"Name", "x"}}));
    // Null deletes a key and is not an error, while an array is a kind preferences cannot hold: it
    // is reported and not stored. The context is the one used above and was still empty, so the
    // single error comes from this write.
    writeRoot(*root, Json{{"Name", nullptr}, {"Bad", Json::array()}}, cx);
    EXPECT_FALSE(Prefs::hasKey("Name"));
    EXPECT_FALSE(Prefs::hasKey("Bad"));
    ASSERT_EQ(cx.errors.size(), 1u);
}

TEST(Sha256, KnownVectorsInLowerCaseHex) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes long, which tests the padding. One marker byte and the 8-byte length bring it to
    // 65, one more than a 64-byte block holds, so a second block is needed.
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    const auto raw = sha256("abc");
    // The raw digest has the same byte order as the hex text: "ba" comes first and "ad" last.
    EXPECT_EQ(raw.front(), 0xba);
    EXPECT_EQ(raw.back(), 0xad);
    // Bytes past a zero byte count too.
    EXPECT_NE(sha256Hex(std::string_view("a\0b", 3)), sha256Hex("a"));
}

}  // namespace
}  // namespace rescue
