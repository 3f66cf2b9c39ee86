#pragma once
// The file operations under Storage, one call for each step that a power loss can cut short. The
// disk is the default; a test puts a layer of its own under one world to simulate crashes.
#include <optional>
#include <string>
#include <string_view>

namespace rescue {

class FileLayer {
  public:
    virtual ~FileLayer() = default;
    // Each step returns 0 or an errno value.
    // Creates or truncates the file and opens it for writing.
    virtual int openForWrite(const std::string& path, int& handle) = 0;
    // Writes all of `bytes`.
    virtual int write(int handle, std::string_view bytes) = 0;
    // Makes the file's contents durable.
    virtual int sync(int handle) = 0;
    virtual int close(int handle) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Makes the names in the folder (created, renamed, removed) durable.
    virtual int syncFolder(const std::string& folder) = 0;
    virtual int remove(const std::string& path) = 0;
    // The whole file as a read sees it; nullopt when missing or not a regular file.
    virtual std::optional<std::string> read(const std::string& path) = 0;
    virtual bool exists(const std::string& path) = 0;
    // Makes sure the folder holding `path` exists; false with `error` set when it cannot.
    virtual bool makeFolderFor(const std::string& path, std::string* error) = 0;
};

// The files of the current world: the disk unless useFileLayer put another under it.
FileLayer& fileLayer();
// Puts `layer` under Storage in the current world; nullptr goes back to the disk.
void useFileLayer(FileLayer* layer);
// The disk without its flushes, for a data folder thrown away after the run (a scenario's
// temporary folder), where durability buys nothing: writes, renames and their order are as on
// the disk.
FileLayer& unflushedDisk();

}  // namespace rescue
