#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace th {

// The download folder of the developer link (persistent data folder + "/Download/"). Files are
// addressed by plain names only: a name that is absolute or holds a folder separator or a
// parent-folder step never reaches the disk, so nothing is read, written or deleted outside it.
class FileManager {
public:
    // Persistent data folder + "/Download/".
    static std::string filePath();
    // True for a name that stays inside the download folder: not empty, no "/" or "\", not "." or
    // "..", no drive colon, no control characters, at most 255 bytes.
    static bool IsSafeName(std::string_view name);

    // Creates the download folder when missing.
    static void FileInit();
    // Deletes a file of the folder when it exists.
    static void DelateFiles(const std::string& savepath);
    // Writes a file of the folder atomically (a broken write leaves the old file or none) and logs
    // "File saved to: " + its path; any failure logs the error "Failed to save file: " + why.
    static bool Bytes2File(std::span<const std::uint8_t> buff, const std::string& savepath);
    // Reads a whole file; a failure is logged as an error.
    static std::optional<std::vector<std::uint8_t>> GetFileData(const std::string& fileUrl);
};

}  // namespace th
