// The persistent data folder, the preference store and SHA-256.
#include "platform/storage.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/log.h"
#include "runtime/codec.h"
#include "runtime/file_layer.h"
#include "runtime/json_input.h"
#include "runtime/world.h"

namespace rescue {

namespace fs = std::filesystem;

namespace {

// Per-world storage state: the preferences, loaded on first use, and the test crash switch. Being a
// world system, every World starts with nothing loaded.
class StorageState : public WorldSystem {
  public:
    // The way to the preferences for readers and writers alike; going to prefs_ directly could
    // miss the load and then save an empty set over the file.
    Json& prefs() {
        if (!loaded_) load();
        return prefs_;
    }
    // Preferences are written on every change, so a crash loses nothing that was set.
    void changed() { save(); }
    void save();
    bool crashBeforeRename = false;
    FileLayer* files = nullptr;  // nullptr: the disk

  private:
    void load();
    static std::string path() { return Storage::combine(Storage::dataPath(), "prefs.json"); }
    bool loaded_ = false;
    Json prefs_ = Json::object();
};

StorageState& prefsState();

// Scenarios read and preset preferences as "prefs.KEY"; setting a key to null deletes it.
void setPrefs(const Json& values, DecodeContext& cx) {
    // Entries are applied one by one, so a value of the wrong kind is reported while the others
    // still take effect. The integer test must come before the number test, because integers pass
    // both.
    if (!values.is_object()) return cx.error("expected an object of preference keys");
    for (auto it = values.begin(); it != values.end(); ++it) {
        const Json& v = it.value();
        if (v.is_number_integer())
            Prefs::setInt(it.key(), v.get<int>());
        else if (v.is_number())
            Prefs::setFloat(it.key(), v.get<float>());
        else if (v.is_string())
            Prefs::setString(it.key(), v.get<std::string>());
        else if (v.is_null())
            Prefs::deleteKey(it.key());
        else
            cx.error("preference '" + it.key() + "' must be an integer, a number or a text");
    }
}

// Runs during static initialisation, so the storage system and the "prefs" root are registered
// without anyone calling this code.
const bool registered = [] {
    registerSystem([](World&) { return std::make_unique<StorageState>(); });
    addJsonRoot("prefs", {[](const EncodeContext&) { return prefsState().prefs(); }, setPrefs});
    return true;
}();

// Null when there is no current World or it has no storage system. The file functions accept that
// and use the plain disk, whereas preferences go through prefsState, which throws.
StorageState* state() {
    World* w = World::currentOrNull();
    return w ? w->system<StorageState>() : nullptr;
}

StorageState& prefsState() {
    StorageState* s = state();
    if (!s) throw std::logic_error("preferences need a running world");
    return *s;
}

void StorageState::load() {
    // Set before anything can fail, so an unreadable or corrupt file is reported once and not
    // tried again on each access. From then on the preferences are the empty object.
    loaded_ = true;
    prefs_ = Json::object();
    const std::string file = path();
    if (!Storage::exists(file)) return;
    auto text = Storage::readText(file);
    if (!text) {
        Log::warning("cannot read preferences '", file, "'; starting with none");
        return;
    }
    Json j;
    std::string error;
    if (!readJson(*text, file, j, error) || !j.is_object()) {
        Log::warning("preferences file '", file, "' is corrupt; starting with none");
        return;
    }
    prefs_ = std::move(j);
}

// A failed save is logged and not thrown: the new value stays in memory, and the next change tries
// the whole file again.
void StorageState::save() {
    std::string error;
    if (!Storage::writeTextAtomic(path(), prefs_.dump(2), &error))
        Log::error("cannot save preferences: ", error);
}

std::string reason(int err) { return std::strerror(err); }

// Callers may pass a null error when they only need to know whether the call succeeded.
void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// The real file system through POSIX calls. The int results are 0 for success or the errno value,
// which reason() turns into text.
class DiskFiles : public FileLayer {
  public:
    // Creates the file or empties an existing one, so the old contents are gone as soon as this
    // succeeds.
    int openForWrite(const std::string& path, int& handle) override {
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return handle < 0 ? errno : 0;
    }
    // write may accept only part of the text, so the loop goes on from where it stopped: if 6 of
    // 10 bytes are taken, the next call offers the last 4. A signal arriving first (EINTR) is no
    // failure and the call is repeated.
    int write(int fd, std::string_view text) override {
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        return 0;
    }
    int sync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }
    int close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }
    int rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int syncFolder(const std::string& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        // Some file systems cannot flush a folder (EINVAL); the rename is then as durable as it
        // gets.
        const int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
        ::close(fd);
        // The error was copied before the folder was closed, since close may change errno.
        return err;
    }
    int remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
    std::optional<std::string> read(const std::string& path) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        struct stat st {};
        // A folder can be opened for reading too, so anything but a regular file is refused here
        // and reads as nullopt.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return std::nullopt;
        }
        std::string text;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                ::close(fd);
                return std::nullopt;
            }
            // Zero bytes means the end of the file. Reading up to it, without relying on a size
            // asked for earlier, also copes with a file that changes length meanwhile.
            if (n == 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return text;
    }
    bool exists(const std::string& path) override {
        // The error_code overload does not throw, so a path that cannot be examined counts as not
        // existing.
        std::error_code ec;
        return fs::exists(path, ec);
    }
    // A bare file name has no parent and needs no folder. A parent that exists but is something
    // else, such as a regular file, gets its own message before any attempt to create it.
    bool makeFolderFor(const std::string& path, std::string* error) override {
        const fs::path folder = fs::path(path).parent_path();
        if (folder.empty()) return true;
        std::error_code ec;
        if (fs::is_directory(folder, ec)) return true;
        if (fs::exists(folder, ec)) {
            setError(error, "cannot write '" + path + "': '" + folder.string() +
                                "' is not a folder (" + reason(ENOTDIR) + ")");
            return false;
        }
        fs::create_directories(folder, ec);
        if (ec) {
            setError(error, "cannot create folder '" + folder.string() + "' for '" + path +
                                "': " + ec.message());
            return false;
        }
        return true;
    }
};

// Writes and renames as the disk does but skips the flushes, reporting them as done. Files are
// quicker to write and may not survive a power loss.
class UnflushedDisk : public DiskFiles {
  public:
    int sync(int) override { return 0; }
    int syncFolder(const std::string&) override { return 0; }
};

FileLayer& files() { return fileLayer(); }

// Writes `text` to a new file at `path`, optionally made durable.
bool writeFile(const std::string& path, std::string_view text, bool flush, std::string* error) {
    FileLayer& f = files();
    int handle = -1;
    if (const int err = f.openForWrite(path, handle)) {
        setError(error, "cannot write '" + path + "': " + reason(err));
        return false;
    }
    int err = f.write(handle, text);
    // The flush is tried only after a complete write, so err keeps the first failure.
    if (!err && flush) err = f.sync(handle);
    if (err) {
        // The handle is released on this path as well. The result of close is ignored because the
        // earlier error is the one to report.
        f.close(handle);
        setError(error, "cannot write '" + path + "': " + reason(err));
        return false;
    }
    // Some file systems report a failed write only at close, so the text does not count as written
    // until this succeeds.
    if ((err = f.close(handle))) {
        setError(error, "cannot write '" + path + "': " + reason(err));
        return false;
    }
    return true;
}

bool syncFolder(const std::string& path, std::string* error) {
    fs::path folder = fs::path(path).parent_path();
    // A bare name such as "prefs.json" lies in the working folder, which has to be named to be
    // opened.
    if (folder.empty()) folder = ".";
    if (const int err = files().syncFolder(folder.string())) {
        setError(error, "cannot flush folder '" + folder.string() + "': " + reason(err));
        return false;
    }
    return true;
}

}  // namespace

// --- files --------------------------------------------------------------------------------

std::string Storage::dataPath() {
    World* w = World::currentOrNull();
    if (w && !w->settings().dataDir.empty()) return w->settings().dataDir;
    return "data";
}

// A rooted name stands alone; otherwise one separator joins the two.
std::string Storage::combine(std::string_view folder, std::string_view name) {
    if (folder.empty() || (!name.empty() && name.front() == '/')) return std::string(name);
    // An empty name gives the folder itself, with no separator added. Both "save" and "save/"
    // joined with "a.json" give "save/a.json".
    if (name.empty()) return std::string(folder);
    std::string s(folder);
    if (s.back() != '/') s += '/';
    s += name;
    return s;
}

bool Storage::exists(const std::string& path) { return files().exists(path); }

std::optional<std::string> Storage::readText(const std::string& path) { return files().read(path); }

// Writes in place without flushing, so an interruption can leave the file cut short. Use
// writeTextAtomic where the old contents must survive a failure.
bool Storage::writeText(const std::string& path, std::string_view text, std::string* error) {
    return files().makeFolderFor(path, error) && writeFile(path, text, false, error);
}

// The order is what protects the old file: the text is written and flushed under a temporary name,
// then renamed over the target, then the folder is flushed so that the rename itself lasts.
// Renaming before the flush could leave an empty or partial file after a power loss. The temporary
// file sits in the same folder, as a rename cannot cross file systems.
bool Storage::writeTextAtomic(const std::string& path, std::string_view text, std::string* error) {
    if (!files().makeFolderFor(path, error)) return false;
    // A fixed temporary name: a write interrupted earlier is simply overwritten by the next one.
    const std::string temp = path + ".tmp";
    if (!writeFile(temp, text, true, error)) {
        files().remove(temp);
        return false;
    }
    // Unlike the real failures around it, this one leaves the temporary file behind, as a crash at
    // this point would.
    if (StorageState* s = state(); s && s->crashBeforeRename) {
        setError(error,
                 "cannot write '" + path + "': interrupted before the rename (simulated crash)");
        return false;
    }
    if (const int err = files().rename(temp, path)) {
        files().remove(temp);
        setError(error, "cannot replace '" + path + "': " + reason(err));
        return false;
    }
    // If only this last step fails the result is false although the new text is already in place;
    // it is just not certain to survive a power loss.
    return syncFolder(path, error);
}

bool Storage::remove(const std::string& path, std::string* error) {
    if (const int err = files().remove(path)) {
        setError(error, "cannot remove '" + path + "': " + reason(err));
        return false;
    }
    return true;
}

bool Storage::rename(const std::string& from, const std::string& to, std::string* error) {
    if (const int err = files().rename(from, to)) {
        setError(error, "cannot rename '" + from + "' to '" + to + "': " + reason(err));
        return false;
    }
    return true;
}

// Stays on for the current World until switched off, and does nothing without one.
void Storage::simulateCrashBeforeRename(bool on) {
    if (StorageState* s = state()) s->crashBeforeRename = on;
}

// Chosen anew on each call, so a layer set with useFileLayer takes effect at once and applies to
// its own World only. The disk object is shared by all worlds.
FileLayer& fileLayer() {
    static DiskFiles disk;
    StorageState* s = state();
    return s && s->files ? *s->files : disk;
}

FileLayer& unflushedDisk() {
    static UnflushedDisk disk;
    return disk;
}

// The layer is not owned and must stay alive while it is set; nullptr goes back to the disk.
void useFileLayer(FileLayer* layer) {
    if (StorageState* s = state()) s->files = layer;
}

// --- preferences --------------------------------------------------------------------------

bool Prefs::hasKey(std::string_view key) { return prefsState().prefs().contains(key); }

// The fallback covers a missing key, a value that is not an integer and one outside int: a stored
// 3000000000 gives the fallback instead of a wrapped number.
int Prefs::getInt(std::string_view key, int fallback) {
    const Json& p = prefsState().prefs();
    auto it = p.find(key);
    if (it == p.end() || !it->is_number_integer()) return fallback;
    const long long v = it->get<long long>();
    return v < INT_MIN || v > INT_MAX ? fallback : static_cast<int>(v);
}

// Whole numbers are accepted too, so a value stored with setInt can be read here, while getInt
// refuses one stored as a float.
float Prefs::getFloat(std::string_view key, float fallback) {
    const Json& p = prefsState().prefs();
    auto it = p.find(key);
    return it == p.end() || !it->is_number() ? fallback : it->get<float>();
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) {
    const Json& p = prefsState().prefs();
    auto it = p.find(key);
    return it == p.end() || !it->is_string() ? std::string(fallback) : it->get<std::string>();
}

void Prefs::setInt(std::string_view key, int value) {
    auto& s = prefsState();
    // Replaces an earlier value under the key whatever its kind; the setters for floats and texts
    // do the same.
    s.prefs()[std::string(key)] = value;
    s.changed();
}

void Prefs::setFloat(std::string_view key, float value) {
    auto& s = prefsState();
    s.prefs()[std::string(key)] = static_cast<double>(value);
    s.changed();
}

void Prefs::setString(std::string_view key, std::string_view value) {
    auto& s = prefsState();
    s.prefs()[std::string(key)] = std::string(value);
    s.changed();
}

void Prefs::deleteKey(std::string_view key) {
    auto& s = prefsState();
    // Deleting a key that is not there changes nothing, so the file is not written.
    if (s.prefs().erase(std::string(key)) > 0) s.changed();
}

void Prefs::save() { prefsState().save(); }

// --- digests ------------------------------------------------------------------------------

std::array<std::uint8_t, 32> sha256(std::string_view bytes) {
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
            1 ||
        length != digest.size())
        throw std::runtime_error("SHA-256 digest failed");
    return digest;
}

std::string sha256Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (std::uint8_t b : sha256(bytes)) {
        // The high half of the byte comes first, so 0xAF becomes "af" and 32 bytes give 64
        // lower-case digits.
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

// --- record texts -------------------------------------------------------------------------

std::string recordText(const ValueType& type, const void* record) {
    return encodeValue(type, record, EncodeContext{}).dump(4);
}

// The checks run from the outside in, and the result names the first that failed: the text is not
// JSON, it is JSON but no object, or its members did not fit. In the first two cases the record
// has not been touched.
RecordRead readRecordText(std::string_view text, const ValueType& type, void* record,
                          std::string* error) {
    Json j;
    std::string problem;
    if (!readJson(text, "record text", j, problem)) {
        if (error) *error = problem;
        return RecordRead::NotJson;
    }
    if (!j.is_object()) {
        if (error) *error = "expected a JSON object, got " + jsonKind(j);
        return RecordRead::NotAnObject;
    }
    TextDecodeContext cx;
    // Decodes straight into the record before the errors are looked at, so after BadMembers the
    // caller should not count on its old contents. Only the first of the collected errors is
    // passed on.
    decodeValue(type, j, record, cx);
    if (!cx.errors.empty()) {
        if (error) *error = cx.errors.front();
        return RecordRead::BadMembers;
    }
    return RecordRead::Read;
}

}  // namespace rescue
