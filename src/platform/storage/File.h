#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace th {

// Whole-file operations on the local disk. Reads and writes take the whole file at once; a write
// replaces the file atomically (temporary file in the same folder, flushed to disk, renamed over
// the target), so a crash or a full disk never leaves a half-written save behind. Failures are
// logged with the path and the reason.
class File {
public:
    // The steps of a write that a test can make fail.
    enum class WriteStage { Data, Sync, Rename };
    // Asked before each step (and before each chunk of data, with the bytes written so far);
    // returning true makes that step fail as if the disk had refused it.
    using WriteFault = std::function<bool(WriteStage stage, std::size_t bytesWritten)>;

    // Data goes to disk in chunks of this size, so a fault can strike part-way through a file.
    static constexpr std::size_t kWriteChunkBytes = 64 * 1024;

    // True for an existing regular file (following symlinks); false for folders.
    static bool Exists(const std::filesystem::path& path);
    static bool DirectoryExists(const std::filesystem::path& path);

    // Nothing when the file is missing (not logged: callers probe for optional files) or unreadable
    // (logged).
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);

    // Replaces or creates the file; the folder must exist. False (logged) on any failure, in which
    // case the previous content is untouched and no temporary file remains.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text);
    static bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // Removes a file. False when there was none (not logged) or it could not be removed (logged).
    static bool Delete(const std::filesystem::path& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool CreateDirectories(const std::filesystem::path& path);
    // Renames a file, replacing an existing target; copies across file systems.
    static bool Move(const std::filesystem::path& from, const std::filesystem::path& to);

    // Test hook: every write consults it until it is cleared with an empty function.
    static void SetWriteFaultForTesting(WriteFault fault);

    // Told the path after every completed write, delete and move (the browser build flushes its
    // file system to lasting storage there); empty to stop.
    using ChangeListener = std::function<void(const std::filesystem::path& path)>;
    static void SetChangeListener(ChangeListener listener);
};

}  // namespace th
