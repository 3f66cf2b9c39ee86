/*
 * Starts the opener program and leaves a detached thread to wait for its end.
 */
#include "desktop/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/log.h"

extern char** environ;

namespace rescue::desktop {

bool openLink(const std::string& url, const std::string& opener) {
    // argv needs writable strings, hence the copies.
    std::string program = opener, link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not in errno; success only means the program was
    // started.
    if (const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        err != 0) {
        Log::error("cannot start ", opener, " for '", url, "': error ", err);
        return false;
    }
    // Reap the opener so it does not linger as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace rescue::desktop
