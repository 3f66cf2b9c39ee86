// Text from the data folder: the progress file, the preference file, and JSON record text.
#include <map>
#include <tuple>

#include "fuzz/entry_points.h"
#include "fuzz/fuzz_support.h"
#include "platform/storage.h"
#include "runtime/codec.h"
#include "runtime/json_input.h"
#include "session/game_manager.h"
#include "session/level_data.h"
#include "session/save_load.h"

namespace rescue::fuzz {

namespace {

// Feeds arbitrary text to the readers of stored data and checks that whatever they accept survives
// being written and read again. Each file-based check puts the input in a temporary data folder,
// lets a World work on it, then reads the result a second time and compares. The record check
// needs no folder and goes through text alone. The progress record is shared state reached through
// SaveData::Instance(), so it has to be cleared between two loads for the second to prove
// anything.
std::string recordText(const SaveData& r) {
    return std::to_string(r.RemoveAds) + " " + std::to_string(r.Level) + " " +
           std::to_string(r.Coins) + " " + r.hashOfSaveData;
}

// What a key reads as through every getter; fallbacks no stored value can take apart from
// the one that is really there.
using PrefReading = std::tuple<bool, int, float, std::string>;
// The hasKey flag separates a missing key from a stored value equal to a fallback: a stored
// -7777777 gives true with that number, a missing key gives false with it. The float fallback is
// exact, since below 8388608 a float still holds halves.
PrefReading readPref(const std::string& key) {
    return {Prefs::hasKey(key), Prefs::getInt(key, -7777777), Prefs::getFloat(key, -7777777.5f),
            Prefs::getString(key, "\x01unset")};
}

// One of every kind of value the record serializer knows, but rotations (which read back as
// equal angles, not equal text).
struct ValueKinds {
    bool flag = false;
    int whole = 0;
    float number = 0;
    double precise = 0;
    std::string text;
    vec2 v2{0};
    vec3 v3{0};
    vec4 v4{0};
    Color colour;
    RewardTypes kind = RewardTypes::Coins;
    List<int> wholes;
    std::vector<std::string> texts;
    std::map<std::string, float> named;
    List<Reward_Info> records;

    static void reflect(Fields<ValueKinds>& f) {
        f.field("flag", &ValueKinds::flag)
            .field("whole", &ValueKinds::whole)
            .field("number", &ValueKinds::number)
            .field("precise", &ValueKinds::precise)
            .field("text", &ValueKinds::text)
            .field("v2", &ValueKinds::v2)
            .field("v3", &ValueKinds::v3)
            .field("v4", &ValueKinds::v4)
            .field("colour", &ValueKinds::colour)
            .field("kind", &ValueKinds::kind)
            .field("wholes", &ValueKinds::wholes)
            .field("texts", &ValueKinds::texts)
            .field("named", &ValueKinds::named)
            .field("records", &ValueKinds::records);
    }
};

// Kept out of ValueKinds so that one record can still be held to identical text while this one
// only has to read back.
struct Rotation {
    quat rotation{1, 0, 0, 0};
    static void reflect(Fields<Rotation>& f) { f.field("rotation", &Rotation::rotation); }
};

// Text the serializer accepted must read back; with `exact`, to the same text again.
template <class T>
std::string roundTrip(std::string_view input, const char* name, bool exact) {
    T record;
    std::string error;
    // Refusing the input is a pass, provided the reader says why.
    if (!fromJsonText(input, record, &error))
        return error.empty() ? std::string(name) + ": refused without a reason" : "";
    const std::string text = toJsonText(record);
    T again;
    if (!fromJsonText(text, again, &error))
        return std::string(name) + ": its own text does not read back (" + error + "): " + text;
    // The two texts compared are both the serializer's own, never the input, so spacing in the
    // input does not count as a change.
    if (exact && toJsonText(again) != text)
        return std::string(name) + ": the text changed on a second round trip: " + text;
    return "";
}

}  // namespace

std::string fuzzSaveFile(std::string_view input) {
    TemporaryFolder tmp;
    World world(tmp.settings());
    // Written after the world is built but before LoadProgress, which is the call under test.
    tmp.write("data/SavedGame.json", input);
    SaveLoad::LoadProgress();
    // A copy, because the shared instance is overwritten below and this record is what the second
    // load is compared with.
    const SaveData first = SaveData::Instance();
    if (SaveLoad::HashGenerator(SaveLoad::SaveObjectJSON()) != first.hashOfSaveData)
        return "the record after loading does not match its digest: " + recordText(first);
    // Whatever was read or reset, the file now holds the record and loads without a reset.
    const std::size_t before = world.logLines().size();
    // Without this reset, a second load that read nothing would leave the first record in place
    // and pass the comparison.
    SaveData::Instance() = SaveData();
    SaveLoad::LoadProgress();
    if (logged(world, LogLevel::Warning, before) || logged(world, LogLevel::Error, before))
        return "the file left by a load was reset when read again: " +
               world.logLines()[before].text;
    if (recordText(SaveData::Instance()) != recordText(first))
        return "the file left by a load reads as another record: " + recordText(first) + " then " +
               recordText(SaveData::Instance());
    return "";
}

std::string fuzzPrefs(std::string_view input) {
    TemporaryFolder tmp;
    tmp.write("data/prefs.json", input);
    Json original;
    std::string error;
    const bool usable = readJson(input, "prefs.json", original, error) && original.is_object();
    // One name is probed whatever the input holds, and "Muted" is also the key rewritten below. A
    // name that also occurs in the input is simply read twice into the same map entry.
    std::vector<std::string> keys{"Muted", "Missing"};
    if (usable)
        for (auto it = original.begin(); it != original.end(); ++it) keys.push_back(it.key());
    std::map<std::string, PrefReading> readings;
    {
        // This world ends with the block, before the next one is built on the same folder, so the
        // second set of readings cannot come from the first world's memory.
        World world(tmp.settings());
        // Read before setInt changes anything; these are the values the rewritten file must still
        // give.
        for (const std::string& key : keys) readings[key] = readPref(key);
        if (!usable && !logged(world, LogLevel::Warning))
            return "an unreadable preference file was dropped without a warning";
        if (!usable && std::get<0>(readings["Muted"]))
            return "an unreadable preference file still gave keys";
        Prefs::setInt("Muted", 1);
    }
    // The rewritten file keeps every key as it read, with the new value.
    World world(tmp.settings());
    // The fallback -1 differs from the stored 1, so a lost key cannot pass.
    if (Prefs::getInt("Muted", -1) != 1) return "\"Muted\" = 1 was not kept in the file";
    // "Muted" is left out because its value was changed on purpose. A key that was absent before
    // must still be absent, as the reading includes hasKey.
    for (const auto& [key, reading] : readings)
        if (key != "Muted" && readPref(key) != reading)
            return "preference '" + key + "' read differently after the file was rewritten";
    return "";
}

std::string fuzzRecordText(std::string_view input) {
    // All five round trips run while the list is built, before the loop looks at the first result;
    // when several fail, the earliest in the list is returned.
    for (const std::string& problem : {roundTrip<SaveData>(input, "SaveData", true),
                                       roundTrip<GameManager>(input, "GameManager", true),
                                       roundTrip<Level_Data>(input, "Level_Data", true),
                                       roundTrip<ValueKinds>(input, "ValueKinds", true),
                                       roundTrip<Rotation>(input, "Rotation", false)})
        if (!problem.empty()) return problem;
    return "";
}

}  // namespace rescue::fuzz
