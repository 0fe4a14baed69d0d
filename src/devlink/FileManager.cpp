/*
 * Keeps the files that the developer link saves in one download folder. Saving and deleting take a
 * bare name, pass it through IsSafeName and only then append it to the folder's path. Failures are
 * reported through the log and the return value, not by exceptions raised here.
 */
#include "devlink/FileManager.h"

#include "platform/log/Debug.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

std::string FileManager::filePath() {
    // The closing slash lets callers append a file name directly.
    return Storage::persistentDataPath() + "/Download/";
}

bool FileManager::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (char c : name) {
        // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 would be negative,
        // fall below 0x20 and be refused as a control character.
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

void FileManager::FileInit() {
    File::CreateDirectories(filePath());
}

void FileManager::DelateFiles(const std::string& savepath) {
    // A refused name is ignored silently here, while Bytes2File logs it.
    if (!IsSafeName(savepath)) return;
    std::string path = filePath() + savepath;
    if (File::Exists(path)) File::Delete(path);
}

bool FileManager::Bytes2File(std::span<const std::uint8_t> buff, const std::string& savepath) {
    if (!IsSafeName(savepath)) {
        Debug::LogError("Failed to save file: the name is not a plain file name");
        return false;
    }
    std::string path = filePath() + savepath;
    // The folder is ensured at each save, so saving does not depend on an earlier FileInit.
    if (!File::CreateDirectories(filePath())) {
        Debug::LogError("Failed to save file: cannot create the folder " + filePath());
        return false;
    }
    if (!File::WriteAllBytes(path, buff)) {
        Debug::LogError("Failed to save file: could not write " + path);
        return false;
    }
    Debug::Log("File saved to: " + path);
    return true;
}

std::optional<std::vector<std::uint8_t>> FileManager::GetFileData(const std::string& fileUrl) {
    std::optional<std::vector<std::uint8_t>> bytes = File::ReadAllBytes(fileUrl);
    if (!bytes) Debug::LogError("Failed to read file: " + fileUrl);
    return bytes;
}

}  // namespace th
