/*
 * Gives a test its own directory and makes it the Storage data path as long as nothing else sets
 * that path. The path is global and the destructor does not put the earlier one back, so the
 * instance built last decides where files go.
 */
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th::test {

// A fresh, empty persistent data folder for one test; removed again afterwards.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "th_data_XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
        Storage::SetPersistentDataPath(path_);
    }
    ~TempDataFolder() {
        std::error_code error;
        // The error_code overload reports failure without throwing, as a destructor requires.
        std::filesystem::remove_all(path_, error);
    }
    // A copy would remove the same directory a second time.
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
    bool Write(const std::string& name, const std::string& text) const {
        return File::WriteAllText(PathOf(name), text);
    }
    std::optional<std::string> Read(const std::string& name) const { return File::ReadAllText(PathOf(name)); }
    bool Has(const std::string& name) const { return File::Exists(PathOf(name)); }
    // File names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        // directory_iterator promises no order, and tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

}  // namespace th::test
