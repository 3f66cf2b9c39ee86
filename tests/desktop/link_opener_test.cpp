// Links reach the desktop's opener as one argument, with nothing a shell would act on.
#include "desktop/link_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/app.h"
#include "runtime/world.h"

namespace rescue::desktop {
namespace {

namespace fs = std::filesystem;

std::string waitForFile(const fs::path& file) {
    for (int i = 0; i < 100 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LinkOpener, TheLinkIsOneArgumentAndNoShellRunsIt) {
    const fs::path dir =
        fs::temp_directory_path() / ("rescue-link-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A stand-in opener that writes down how many arguments it got and the first.
    const fs::path opener = dir / "opener";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \""
                          << (dir / "got").string() << ".tmp\"\nmv \"" << (dir / "got").string()
                          << ".tmp\" \"" << (dir / "got").string() << "\"\n";
    fs::permissions(opener, fs::perms::owner_all);

    World world;
    world.setAppServices(std::make_unique<DesktopApp>(opener.string()));
    const std::string url =
        "https://example.com/?q=a;touch${IFS}" + (dir / "pwned").string() + "&x=$(id)'\"";
    App::openUrl(url);
    EXPECT_EQ(waitForFile(dir / "got"), "1|" + url);
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    // A refused link never reaches the opener.
    fs::remove(dir / "got");
    App::openUrl("file:///etc/passwd");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(dir / "got"));
    EXPECT_EQ(dynamic_cast<HeadlessApp&>(world.appServices()).openedUrls(),
              std::vector<std::string>{url});

    // No such opener: an error in the log, and the game goes on.
    EXPECT_FALSE(openLink("https://example.com", (dir / "missing").string()));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace rescue::desktop
