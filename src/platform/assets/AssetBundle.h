#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace th {

// A content bundle: the asset files of one catalog bundle packed into a single file, shipped or
// downloaded and verified as a unit.
//
// Layout, integers little-endian: the 8 bytes "THBUNDLE", u32 format (1), u32 file count, then per
// file: u32 path length, the path (relative, '/'-separated, as in the catalog), u64 data length,
// the data. Nothing may follow the last file.
class AssetBundle {
public:
    struct File {
        std::string path;
        std::vector<std::uint8_t> data;
        bool taken = false;
    };

    static constexpr std::uint32_t kFormat = 1;

    // Nothing, with `error` set, for anything malformed: bad magic or format, lengths past the end,
    // unsafe or repeated paths, trailing bytes.
    static std::optional<AssetBundle> Parse(std::span<const std::uint8_t> bytes, std::string& error);
    static std::vector<std::uint8_t> Pack(const std::vector<File>& files);

    // The data of one file, or null (also once it was taken).
    const std::vector<std::uint8_t>* Find(std::string_view path) const;
    // Moves one file's data out, so the bundle no longer holds it; nothing when the bundle has no
    // such file or it was taken before.
    std::optional<std::vector<std::uint8_t>> Take(std::string_view path);
    // True when the bundle lists the file, taken or not.
    bool Lists(std::string_view path) const;
    const std::vector<File>& files() const { return files_; }

private:
    std::vector<File> files_;
};

}  // namespace th
