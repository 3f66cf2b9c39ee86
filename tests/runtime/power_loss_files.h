#pragma once
// A file layer held in memory that loses power: like the fault-injection layers of storage
// engines, it keeps what a write, a rename or a removal changed apart from what was made durable
// (file contents by sync, names by a sync of their folder). Step N of the writing operations fails,
// and so does every step after it, as if the machine had stopped there; powerLoss() then drops
// everything that was not durable and turns the machine on again.
#include <cerrno>
#include <map>
#include <memory>

#include "runtime/file_layer.h"

namespace rescue::test_support {

class PowerLossFiles : public FileLayer {
  public:
    // The writing steps taken so far (opens, writes, syncs, renames, folder syncs, removals).
    int steps = 0;
    // The step that never happens, or -1.
    int failAt = -1;
    bool off() const { return off_; }

    void powerLoss() {
        names_ = durableNames_;
        for (auto& [name, file] : names_) file->data = file->durable;
        open_.clear();
        off_ = false;
        failAt = -1;
    }

    int openForWrite(const std::string& path, int& handle) override {
        if (int e = step()) return e;
        auto& file = names_[path];
        if (!file) file = std::make_shared<File>();
        file->data.clear();
        handle = nextHandle_++;
        open_[handle] = file;
        return 0;
    }
    int write(int handle, std::string_view bytes) override {
        if (int e = step()) return e;
        auto it = open_.find(handle);
        if (it == open_.end()) return EBADF;
        it->second->data.append(bytes);
        return 0;
    }
    int sync(int handle) override {
        if (int e = step()) return e;
        auto it = open_.find(handle);
        if (it == open_.end()) return EBADF;
        it->second->durable = it->second->data;
        return 0;
    }
    int close(int handle) override { return open_.erase(handle) ? 0 : EBADF; }
    int rename(const std::string& from, const std::string& to) override {
        if (int e = step()) return e;
        auto it = names_.find(from);
        if (it == names_.end()) return ENOENT;
        auto file = it->second;
        names_.erase(it);
        names_[to] = file;
        return 0;
    }
    int syncFolder(const std::string& folder) override {
        if (int e = step()) return e;
        const std::string prefix = folder + "/";
        auto inFolder = [&](const std::string& name) {
            return name.rfind(prefix, 0) == 0 && name.find('/', prefix.size()) == std::string::npos;
        };
        std::erase_if(durableNames_, [&](const auto& entry) { return inFolder(entry.first); });
        for (const auto& [name, file] : names_)
            if (inFolder(name)) durableNames_[name] = file;
        return 0;
    }
    int remove(const std::string& path) override {
        if (int e = step()) return e;
        return names_.erase(path) ? 0 : ENOENT;
    }
    std::optional<std::string> read(const std::string& path) override {
        auto it = names_.find(path);
        if (off_ || it == names_.end()) return std::nullopt;
        return it->second->data;
    }
    bool exists(const std::string& path) override { return !off_ && names_.count(path) > 0; }
    bool makeFolderFor(const std::string&, std::string*) override { return true; }

    // The text of `path` as it would be found after a power loss now.
    std::optional<std::string> durableText(const std::string& path) const {
        auto it = durableNames_.find(path);
        if (it == durableNames_.end()) return std::nullopt;
        return it->second->durable;
    }

  private:
    struct File {
        std::string data, durable;
    };
    int step() {
        if (off_) return EIO;
        if (steps++ == failAt) {
            off_ = true;
            return EIO;
        }
        return 0;
    }
    std::map<std::string, std::shared_ptr<File>> names_, durableNames_;
    std::map<int, std::shared_ptr<File>> open_;
    int nextHandle_ = 1;
    bool off_ = false;
};

}  // namespace rescue::test_support
