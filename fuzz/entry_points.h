#pragma once
// The parsers of outside input, each fed one arbitrary input the way a run meets it: a fresh
// World, a data folder (and content folder) of its own under the system's temporary folder,
// removed afterwards. The libFuzzer targets in fuzz/ and the corpus replay test both call these.
//
// An entry point returns what it found broken: an empty text when every property held. A crash,
// a hang or a sanitizer report is a finding too, caught by the fuzzer rather than returned.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rescue::fuzz {

struct FuzzTarget {
    const char* name;  // also the corpus folder fuzz/corpus/NAME and the program fuzz_NAME
    std::string (*run)(std::string_view input);
};

// Every target, in a fixed order.
const std::vector<FuzzTarget>& fuzzTargets();
const FuzzTarget* findFuzzTarget(std::string_view name);

// Runs one input; an exception escaping the parser is a finding as well (the game would end).
std::string runTarget(const FuzzTarget& target, std::string_view input);

// The body of each LLVMFuzzerTestOneInput: runs the input and aborts with the finding printed
// when a property failed, so libFuzzer keeps it as a crash.
int fuzzOne(std::string_view target, const std::uint8_t* data, std::size_t size);

// A scene file "content/scenes/Fuzz.json" (also readable as the template "Fuzz"), loaded, run for
// a few frames, instantiated and copied, then loaded again.
std::string fuzzScene(std::string_view input);
// A template file "content/templates/Fuzz.json", instantiated by a scene and directly.
std::string fuzzTemplate(std::string_view input);
// `rescue check` on a scene file.
std::string fuzzSceneCheck(std::string_view input);
// A scenario file, read and run headless (its data folder forced into the temporary folder and
// its run cut to a few hundred frames).
std::string fuzzScenario(std::string_view input);
// The progress file "SavedGame.json" met by the game's load operation.
std::string fuzzSaveFile(std::string_view input);
// The preference file in the data folder.
std::string fuzzPrefs(std::string_view input);
// JSON record text read by fromJsonText into the game's records and one of every value kind.
std::string fuzzRecordText(std::string_view input);

}  // namespace rescue::fuzz
