/*
 * Looks for a display in the environment, and swaps the running process for a sibling program,
 * reporting on stderr when it cannot.
 */
#include "app/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace rescue::app {

bool displayAvailable() {
    // A variable set to an empty string counts as unset.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

void runWindowProgram(const char* name, char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::cerr << "rescue play: cannot find this program's folder: " << ec.message() << '\n';
        return;
    }
    const std::string program = (self.parent_path() / name).string();
    // A successful exec discards this process's memory, and with it any text cout still holds.
    std::cout.flush();
    ::execv(program.c_str(), argv);
    std::cerr << "rescue play: cannot start " << program << ": " << std::strerror(errno) << '\n';
}

}  // namespace rescue::app
