// Feeds arbitrary text to the readers of outside input in config and player data. The first byte
// picks the reader, the rest is the text:
//   0: the level table as an override file in a scratch data folder (load, fallback, index, save)
//   1: the player save file, loaded by a data manager (read, keep-aside, growth, save)
//   2: number lists as integers and as floats
// Every reader must either accept the text or log and fall back; a record it accepts must write out
// and read back to the same text.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/GlobalFunc.h"
#include "config/LevelDataCfg.h"
#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

using namespace th;

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        Debug::SetEchoToStderr(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "th_fuzz_config_XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        Storage::SetPersistentDataPath(pattern);
        return pattern;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(Folder(), error);
        });
        return true;
    }();
    (void)cleanup;
    return folder;
}

void ClearFolder() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error))
        std::filesystem::remove_all(entry.path(), error);
}

void Check(bool condition) {
    if (!condition) abort();
}

void FuzzLevelTable(std::string_view text) {
    const std::string path = Folder() + "/LevelConfig.json";
    Check(File::WriteAllText(path, text));
    LevelDataCfg table("LevelConfig");
    for (const LevelData& record : table.cfgData) {
        const LevelData* byLevel = table.getDataByLevel(record.Level);
        Check(byLevel && byLevel->Level == record.Level);
        Check(table.GetDataByID(record.ID) != nullptr);
        GlobalFunc::JArrayToType<float>(record.NodeOffset);
    }
    // Whatever loaded is saved and loads back unchanged.
    Check(table.SaveData());
    LevelDataCfg reloaded("LevelConfig");
    Check(LevelDataCfg::ToText(reloaded.cfgData) == LevelDataCfg::ToText(table.cfgData));
}

void FuzzSave(std::string_view text) {
    Check(File::WriteAllText(DataManager::SavePath(), text));
    static DataManager* dataManager = GameObject::Create("Data")->AddComponent<DataManager>();
    dataManager->LoadData();
    Check(dataManager->data.LevelStarCount.size() >= 20);
    dataManager->maxLevel();
    dataManager->NextLevel();
    Check(dataManager->SaveData());
    std::string written = File::ReadAllText(DataManager::SavePath()).value_or("");
    JsonResult<Data> reread = DataManager::ParseData(written);
    Check(static_cast<bool>(reread));
    Check(JsonUtility::ToJson(*reread) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    Folder();
    const std::string_view text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    switch (bytes[0] % 3) {
        case 0:
            FuzzLevelTable(text);
            break;
        case 1:
            FuzzSave(text);
            break;
        default:
            GlobalFunc::JArrayToType<int>(text);
            GlobalFunc::JArrayToType<float>(text);
            break;
    }
    ClearFolder();
    return 0;
}
