// The list of targets, the guard around one input, and the temporary folder.
#include "fuzz/entry_points.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "platform/storage.h"

namespace rescue::fuzz {

namespace fs = std::filesystem;

// Looks up a parser by name, feeds it one input and turns every outcome into text, then gives the
// parsers a scratch folder and a log query. Control runs from fuzzOne through findFuzzTarget to
// runTarget, which calls the function stored in the table; an empty string coming back means a
// pass. A broken setup, such as an unknown target or an unwritable folder, aborts instead of
// returning a finding.
const std::vector<FuzzTarget>& fuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"scene", fuzzScene},
        {"template", fuzzTemplate},
        {"scene_check", fuzzSceneCheck},
        {"scenario", fuzzScenario},
        {"save_file", fuzzSaveFile},
        {"prefs", fuzzPrefs},
        {"record_text", fuzzRecordText},
    };
    return targets;
}

// The pointer refers into the function-local static table, so it stays valid after the call; an
// unknown name gives null.
const FuzzTarget* findFuzzTarget(std::string_view name) {
    const auto& all = fuzzTargets();
    auto it =
        std::find_if(all.begin(), all.end(), [&](const FuzzTarget& t) { return t.name == name; });
    return it == all.end() ? nullptr : &*it;
}

std::string runTarget(const FuzzTarget& target, std::string_view input) {
    try {
        return target.run(input);
    } catch (const std::exception& e) {
        return std::string("uncaught exception: ") + e.what();
    } catch (...) {
        return "uncaught exception of an unknown type";
    }
}

int fuzzOne(std::string_view name, const std::uint8_t* data, std::size_t size) {
    const FuzzTarget* target = findFuzzTarget(name);
    if (!target) {
        std::fprintf(stderr, "fuzz: no target '%.*s'\n", static_cast<int>(name.size()),
                     name.data());
        std::abort();
    }
    // A view over the caller's bytes, not a copy: it may hold zero bytes and has no terminator.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const std::string problem = runTarget(*target, input); !problem.empty()) {
        std::fprintf(stderr, "fuzz %s: %s\n", target->name, problem.c_str());
        std::abort();
    }
    return 0;
}

// --- support ------------------------------------------------------------------------------

TemporaryFolder::TemporaryFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string,
    // and it then holds the real path.
    std::string pattern = (base / "rescue-fuzz-XXXXXX").string();
    // Without a folder of its own an input could write into the working folder: stop instead.
    if (!::mkdtemp(pattern.data())) {
        std::perror("fuzz: mkdtemp");
        std::abort();
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code the removal reports failure without throwing filesystem_error out of the
    // destructor; the result is ignored.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TemporaryFolder::write(std::string_view relative, std::string_view text) const {
    const std::string file = path_ + "/" + std::string(relative);
    std::string error;
    if (!Storage::writeText(file, text, &error)) {
        std::fprintf(stderr, "fuzz: %s\n", error.c_str());
        std::abort();
    }
    return file;
}

WorldSettings TemporaryFolder::settings() const {
    WorldSettings s;
    s.dataDir = path_ + "/data";
    s.contentDir = path_ + "/content";
    // Far below the game's limit, so one input stays well within the timeout under the
    // sanitizers; inputs past it still reach the refusal.
    s.maxObjectsPerLoad = 20'000;
    return s;
}

bool logged(World& world, LogLevel level, std::size_t from) {
    const auto& lines = world.logLines();
    // Clamping keeps the start iterator in range: with 5 lines, from = 3 looks at the last two,
    // and from = 9 looks at none and gives false.
    return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                       lines.end(), [&](const LogLine& l) { return l.level == level; });
}

}  // namespace rescue::fuzz
