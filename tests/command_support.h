#pragma once
// What the tests of the `rescue` command share: a scratch folder per test, whole-file reads and
// running the command with its output captured.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rescue::test_support {

#ifdef RESCUE_COMMAND_PATH
constexpr const char* kRescueCommand = RESCUE_COMMAND_PATH;
#else
constexpr const char* kRescueCommand = nullptr;
#endif

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CommandOutcome {
    int code = -1;
    std::string out, err;
    std::vector<std::string> lines() const {
        std::vector<std::string> v;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) v.push_back(line);
        return v;
    }
};

// A test with a folder of its own under the temporary folder, removed afterwards.
class ScratchTest : public ::testing::Test {
  protected:
    explicit ScratchTest(std::string name) : name_(std::move(name)) {}
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / (name_ + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;

  private:
    std::string name_;
};

// A scratch test that runs the `rescue` command (skipped when it is not built).
class CommandTest : public ScratchTest {
  protected:
    using ScratchTest::ScratchTest;
    void SetUp() override {
        if (!kRescueCommand) GTEST_SKIP() << "the rescue command is not built";
        ScratchTest::SetUp();
    }
    // Runs `rescue ARGS` in `where` (the repository root by default), no input.
    CommandOutcome rescue(const std::string& args, const std::string& where = ".") {
        const std::string command =
            "cd '" + where + "' && '" + std::filesystem::absolute(kRescueCommand).string() + "' " +
            args + " >" + (dir / "out").string() + " 2>" + (dir / "err").string() + " </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(dir / "out"),
                readText(dir / "err")};
    }
};

}  // namespace rescue::test_support
