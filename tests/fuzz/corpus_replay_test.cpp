// Every committed input of fuzz/corpus/ replayed through the fuzz programs' entry points, so a
// build without libFuzzer (CI's GCC build) catches again what fuzzing once found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "fuzz/entry_points.h"

namespace rescue::fuzz {
namespace {

namespace fs = std::filesystem;

// Checks stored fuzz inputs as ordinary unit tests. Target names from fuzzTargets() drive both the
// folder check and the parameter list, and the same name is the corpus folder and the prefix of an
// entry in the known failures. For each target the files are listed, listed failures are skipped,
// and the bytes of the rest go to runTarget, whose empty string means the input passed.
const fs::path kFuzzDir = RESCUE_FUZZ_DIR;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// fuzz/known_failures.txt: "TARGET/FILE  why" per line, '#' to the end of a line is a comment.
// Inputs listed there still fail and are the lead's to fix; they are not run.
std::map<std::string, std::string> knownFailures() {
    std::map<std::string, std::string> known;
    std::ifstream in(kFuzzDir / "known_failures.txt");
    for (std::string line; std::getline(in, line);) {
        // With no '#', find gives npos and substr keeps the whole line. "a/b  slow # x" becomes
        // entry "a/b" with the reason "slow ", trailing space included.
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string entry, why;
        if (!(fields >> entry)) continue;
        // A line without a reason leaves why empty, which KnownFailuresNameCommittedInputs
        // reports.
        std::getline(fields >> std::ws, why);
        known[entry] = why;
    }
    return known;
}

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const FuzzTarget& t : fuzzTargets()) names.emplace_back(t.name);
    return names;
}

std::vector<fs::path> corpusFiles(const std::string& target) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code a missing folder gives an empty list instead of an exception, so the
    // seed corpus test can name the target that has no inputs.
    for (const auto& e : fs::directory_iterator(kFuzzDir / "corpus" / target, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the replay order the same between runs.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzCorpus, EachTargetHasASeedCorpusAndEachCorpusATarget) {
    std::set<std::string> folders;
    for (const auto& e : fs::directory_iterator(kFuzzDir / "corpus"))
        if (e.is_directory()) folders.insert(e.path().filename().string());
    const std::vector<std::string> names = targetNames();
    EXPECT_EQ(folders, std::set<std::string>(names.begin(), names.end()));
    for (const std::string& name : names)
        EXPECT_FALSE(corpusFiles(name).empty()) << "fuzz/corpus/" << name << " has no inputs";
}

TEST(FuzzCorpus, KnownFailuresNameCommittedInputs) {
    for (const auto& [entry, why] : knownFailures()) {
        EXPECT_TRUE(fs::is_regular_file(kFuzzDir / "corpus" / entry))
            << "fuzz/known_failures.txt lists " << entry << ", which is not in fuzz/corpus/";
        EXPECT_FALSE(why.empty()) << entry << " needs a reason in fuzz/known_failures.txt";
    }
}

class FuzzCorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpusReplay, EveryInputHoldsItsProperties) {
    const FuzzTarget* target = findFuzzTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const auto known = knownFailures();
    for (const fs::path& file : corpusFiles(GetParam())) {
        // Joined with a plain '/' so the key matches the form used in known_failures.txt on any
        // platform.
        const std::string entry = GetParam() + "/" + file.filename().string();
        if (auto k = known.find(entry); k != known.end()) {
            std::cout << "known failure not replayed: fuzz/corpus/" << entry << " (" << k->second
                      << "); remove it from fuzz/known_failures.txt once fixed\n";
            continue;
        }
        // An EXPECT lets the loop go on, so one run reports all failing inputs of the target.
        EXPECT_EQ(runTarget(*target, readBytes(file)), "") << "fuzz/corpus/" << entry;
    }
}

// The target name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusReplay, ::testing::ValuesIn(targetNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace rescue::fuzz
