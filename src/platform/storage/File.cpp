/*
 * Reads, writes, deletes and moves whole files, and tells one registered listener after a
 * successful write, delete or move. Both public write methods meet in WriteAtomically, which fills
 * a temporary file, syncs and closes it, renames it over the target and then syncs the folder. The
 * fault hook and the listener are process-wide, share one mutex and are copied out from under it
 * before being called.
 */
#include "platform/storage/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "platform/log/Debug.h"
#include "platform/storage/Storage.h"

namespace th {

namespace fs = std::filesystem;

namespace {

// Guards both the fault hook and the change listener. It is not recursive, so neither callback may
// run while it is held.
std::mutex& FaultMutex() {
    static std::mutex mutex;
    return mutex;
}

File::WriteFault& Fault() {
    static File::WriteFault fault;
    return fault;
}

File::ChangeListener& ChangeListenerSlot() {
    static File::ChangeListener listener;
    return listener;
}

// Called with the path of a completed change, outside any lock (the listener may read files).
bool Changed(const fs::path& path) {
    File::ChangeListener listener;
    {
        std::lock_guard lock(FaultMutex());
        listener = ChangeListenerSlot();
    }
    // The result is true even with no listener set, so a caller can end its success path with
    // "return Changed(path)".
    if (listener) listener(path);
    return true;
}

// Calls a copy of the hook after the lock is released, so the hook may itself call
// SetWriteFaultForTesting. An empty hook means no fault.
bool FaultStrikes(File::WriteStage stage, std::size_t bytesWritten) {
    File::WriteFault fault;
    {
        std::lock_guard lock(FaultMutex());
        fault = Fault();
    }
    return fault && fault(stage, bytesWritten);
}

// Closes the descriptor and removes the temporary file unless the write was committed.
class TempFile {
public:
    TempFile(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    // Runs on every early return of WriteAtomically after the open, which is how a failed write
    // leaves no temporary file behind. Removal errors are ignored because the write has already
    // been reported as failed.
    ~TempFile() {
        Close();
        if (!committed_) {
            std::error_code ec;
            fs::remove(path_, ec);
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }
    bool Close() {
        if (fd_ < 0) return true;
        int rc = ::close(fd_);
        // Forgotten even when close fails, so the destructor cannot close a number the system may
        // have given to another file since.
        fd_ = -1;
        return rc == 0;
    }
    void Commit() { committed_ = true; }

private:
    fs::path path_;
    int fd_;
    bool committed_ = false;
};

std::string ErrnoText(int error) {
    return std::strerror(error);
}

bool WriteFailed(const fs::path& path, const std::string& reason) {
    Debug::LogError("File: cannot write " + path.string() + ": " + reason);
    return false;
}

// A hidden name next to the target, unique per process and write, so two writers never share one.
fs::path TempPathFor(const fs::path& target) {
    // The first write of process 42 to "saves/a.json" goes to "saves/.a.json.tmp-42-0", the next
    // to one ending in "-1". Staying in the target's folder lets the final rename replace the
    // target without crossing folders.
    static std::atomic<unsigned> counter{0};
    std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1));
    return target.parent_path() / name;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, std::string& reason) {
    std::size_t written = 0;
    while (written < size) {
        // Asked again on each pass, including retries. With full writes, 150000 bytes go out as
        // 65536, 65536 and 18928, and the hook sees 0, 65536 and 131072. An empty file never
        // reaches this stage.
        if (FaultStrikes(File::WriteStage::Data, written)) {
            reason = "injected write fault after " + std::to_string(written) + " bytes";
            return false;
        }
        std::size_t chunk = std::min(size - written, File::kWriteChunkBytes);
        ssize_t n = ::write(fd, data + written, chunk);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same chunk is
            // tried again.
            if (errno == EINTR) continue;
            reason = ErrnoText(errno);
            return false;
        }
        // write may accept fewer bytes than asked; advancing by n makes the next pass resume at
        // the first unwritten byte.
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; the data is already in place, so a failure here is not fatal.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAtomically(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    // Catches paths such as "saves/", which name a folder and leave nothing to rename onto.
    if (path.filename().empty()) return WriteFailed(path, "no file name");
    fs::path folder = path.parent_path();
    fs::path tempPath = TempPathFor(path);
    // O_EXCL fails if the name already exists, so a leftover file is never written into.
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return WriteFailed(path, ErrnoText(errno));
    TempFile temp(tempPath, fd);

    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        // Checked before any data is written; the destructor of temp then removes the empty
        // temporary file.
        if (S_ISDIR(old.st_mode)) return WriteFailed(path, "is a directory");
        ::fchmod(temp.fd(), old.st_mode & 07777);
    }

    std::string reason;
    if (!WriteAll(temp.fd(), data, size, reason)) return WriteFailed(path, reason);
    if (FaultStrikes(File::WriteStage::Sync, size)) return WriteFailed(path, "injected sync fault");
    // The data must reach the disk before the rename. Otherwise a crash could leave the target's
    // name on a file whose content was never stored.
    if (::fsync(temp.fd()) != 0) return WriteFailed(path, "fsync: " + ErrnoText(errno));
    // close can still report a write error, so its result is checked while the old file is in
    // place.
    if (!temp.Close()) return WriteFailed(path, "close: " + ErrnoText(errno));
    if (FaultStrikes(File::WriteStage::Rename, size)) return WriteFailed(path, "injected rename fault");
    if (::rename(temp.path().c_str(), path.c_str()) != 0) return WriteFailed(path, ErrnoText(errno));
    // The temporary name no longer exists after the rename, so the destructor has nothing to
    // remove.
    temp.Commit();
    SyncFolder(folder);
    return Changed(path);
}

template <typename Container>
std::optional<Container> ReadWhole(const fs::path& path) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    // Status follows symbolic links, so a link whose target is gone counts as a missing file.
    if (!fs::exists(status)) return std::nullopt;
    if (fs::is_directory(status)) {
        Debug::LogError("File: cannot read " + path.string() + ": is a directory");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("File: cannot read " + path.string() + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    Container content;
    std::uintmax_t size = fs::file_size(path, ec);
    // Only a hint to avoid regrowing the container. The loop below reads to the end of the file
    // whatever size was reported, and still works when the size is unavailable.
    if (!ec) content.reserve(static_cast<std::size_t>(size));
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Debug::LogError("File: read error on " + path.string());
        return std::nullopt;
    }
    return content;
}

}  // namespace

bool File::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool File::DirectoryExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::string> File::ReadAllText(const fs::path& path) {
    return ReadWhole<std::string>(path);
}

std::optional<std::vector<std::uint8_t>> File::ReadAllBytes(const fs::path& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

bool File::WriteAllText(const fs::path& path, std::string_view text) {
    // Refused before a temporary file is created, so nothing is touched in the read-only folder.
    if (Storage::IsInReadOnlyDataFolder(path)) return false;
    return WriteAtomically(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool File::WriteAllBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    if (Storage::IsInReadOnlyDataFolder(path)) return false;
    return WriteAtomically(path, bytes.data(), bytes.size());
}

bool File::Delete(const fs::path& path) {
    std::error_code ec;
    // Looks at the link itself, not its target, so a dangling link can be deleted and a link to a
    // folder is removed without affecting that folder.
    fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return false;
    if (fs::is_directory(status)) {
        Debug::LogError("File: cannot delete " + path.string() + ": is a directory");
        return false;
    }
    if (!fs::remove(path, ec)) {
        Debug::LogError("File: cannot delete " + path.string() + ": " + ec.message());
        return false;
    }
    return Changed(path);
}

bool File::CreateDirectories(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by what exists now, since create_directories also returns false when the
    // folder was already there.
    if (fs::is_directory(path)) return true;
    Debug::LogError("File: cannot create folder " + path.string() + ": " +
                    (ec ? ec.message() : std::string("a file is in the way")));
    return false;
}

bool File::Move(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return Changed(to);
    // A rename cannot cross file systems, so the file is copied and the source removed. If only
    // the removal fails, the result is false although the copy is already at the target. The
    // listener is told the target path, not the source.
    if (ec == std::errc::cross_device_link) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (!ec && fs::remove(from, ec)) return Changed(to);
    }
    Debug::LogError("File: cannot move " + from.string() + " to " + to.string() + ": " + ec.message());
    return false;
}

void File::SetWriteFaultForTesting(WriteFault fault) {
    std::lock_guard lock(FaultMutex());
    // Replaces the hook for writes on every thread; a call already using its own copy finishes
    // with the old one.
    Fault() = std::move(fault);
}

void File::SetChangeListener(ChangeListener listener) {
    std::lock_guard lock(FaultMutex());
    ChangeListenerSlot() = std::move(listener);
}

}  // namespace th
