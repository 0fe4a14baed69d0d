/*
 * Keeps the home's progress in one JSON file and shares it with the spots through pointers into
 * the loaded records. Init loads or creates the data, tops up the record list and only then binds
 * the spots, which change their records in place. SaveData therefore writes the current state
 * without collecting anything from them.
 */
#include "home/HomeSaverManager.h"

#include <optional>

#include "config/UnreadableFile.h"
#include "home/HomeUpgrade.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

TH_COMPONENT(HomeSaverManager, HomeUpgrades);

std::string HomeSaverManager::SavePath() const {
    return Storage::persistentDataPath() + "/" + gameObject()->name() + "_save.json";
}

void HomeSaverManager::Init() {
    LoadData();
    FitRecordsToSpots();
    // Binding comes last because the spots keep raw pointers into this vector; loading or adding
    // records afterwards could leave those pointers dangling.
    for (size_t i = 0; i < HomeUpgrades.size(); ++i) {
        if (HomeUpgrades[i]) HomeUpgrades[i]->Init(&Saver.HomeUpgradeSavers[i]);
    }
}

void HomeSaverManager::FitRecordsToSpots() {
    size_t have = Saver.HomeUpgradeSavers.size();
    if (have >= HomeUpgrades.size()) return;
    Debug::LogWarning("Home save holds " + std::to_string(have) + " spot records for " +
                      std::to_string(HomeUpgrades.size()) + " spots; the new spots start locked");
    // Old records keep their places: with 3 records and 5 spots, ids 3 and 4 are added.
    for (size_t id = have; id < HomeUpgrades.size(); ++id)
        Saver.HomeUpgradeSavers.emplace_back(static_cast<int32_t>(id));
}

void HomeSaverManager::LoadData() {
    const std::string path = SavePath();
    // Set before the outcome is known, since each path below leaves usable data in Saver that
    // SaveData may write.
    loaded_ = true;
    if (!File::Exists(path)) {
        Debug::Log("没有找到保存的数据，初始化新数据");
        InitializeNewSaver();
        return;
    }
    std::optional<std::string> text = File::ReadAllText(path);
    std::string reason = "the file could not be read";
    if (text) {
        JsonResult<HomeSaver> parsed = JsonUtility::FromJson<HomeSaver>(*text);
        if (parsed) {
            Saver = std::move(*parsed);
            Debug::Log("数据已从 " + path + " 加载");
            return;
        }
        reason = parsed.error;
    }
    // The file is moved before the new home starts, because the next SaveData writes to the same
    // path.
    std::optional<std::string> aside = UnreadableFile::KeepAside(path);
    Debug::LogError("Home save " + path + " is unreadable (" + reason + "); " +
                    (aside ? "kept it as " + *aside : std::string("could not move it aside")) +
                    " and started a new home");
    InitializeNewSaver();
}

void HomeSaverManager::InitializeNewSaver() {
    Saver = HomeSaver{};
    for (size_t id = 0; id < HomeUpgrades.size(); ++id)
        Saver.HomeUpgradeSavers.emplace_back(static_cast<int32_t>(id));
}

bool HomeSaverManager::SaveData() {
    if (!loaded_) return false;
    const std::string path = SavePath();
    if (!File::WriteAllText(path, JsonUtility::ToJson(Saver))) {
        Debug::LogError("Home save could not be written to " + path);
        return false;
    }
    Debug::Log("数据已保存到 " + path);
    return true;
}

void HomeSaverManager::OnDestroy() {
    SaveData();
}

}  // namespace th
