#pragma once
// What the entry points share: the temporary folder each input runs in, and small checks.
#include <string>
#include <string_view>

#include "runtime/world.h"

namespace rescue::fuzz {

// A new folder under the system's temporary folder, removed with all it holds when it goes.
// Nothing an entry point does writes outside it.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    // PATH/relative; folders on the way are created.
    std::string write(std::string_view relative, std::string_view text) const;
    // Settings of a world whose data folder is PATH/data and content folder PATH/content.
    WorldSettings settings() const;

  private:
    std::string path_;
};

// Whether a line of this level was written since line `from` of the world's log.
bool logged(World& world, LogLevel level, std::size_t from = 0);

}  // namespace rescue::fuzz
