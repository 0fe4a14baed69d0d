/*
 * Loads, changes and writes back one player record, which everything here shares. LoadData must
 * come first: it fills the record and sets loaded_, and until then SaveData refuses to write.
 * After that a change goes through a setter, which stores the value, tells the listeners or the
 * music where there are any, and rewrites the save file. Buy spends balances through those same
 * setters, so the payment is announced and saved before the callback runs.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "config/GlobalFunc.h"
#include "config/UnreadableFile.h"
#include "data/WalletAds.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/MusicController.h"
#include "platform/log/Debug.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/File.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"

namespace th {

namespace {

constexpr std::size_t kDefaultStarEntries = 20;

// Balance minus price without leaving the 32-bit range.
int32_t Subtract(int32_t balance, int32_t price) {
    // The 64-bit step keeps the subtraction from overflowing, which is undefined for signed 32-bit
    // values: 5 minus -2147483647 gives 2147483652, which is then clamped to 2147483647.
    int64_t rest = static_cast<int64_t>(balance) - price;
    rest =
        std::clamp<int64_t>(rest, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(rest);
}

}  // namespace

// ---- setters --------------------------------------------------------------------------------------

void DataManager::ChangeBalance(int32_t& balance, int32_t value, const Signal<int32_t>& changed) {
    // The early return also ends the recursion when a listener sets the balance it was just told
    // about. The field is written before the listeners run so that they read the new balance, and
    // the save comes last so that it includes what they changed.
    if (balance == value) return;
    balance = value;
    changed.Invoke(value);
    SaveData();
}

template <class V>
void DataManager::Change(V& field, V value) {
    if (field == value) return;
    field = value;
    SaveData();
}

void DataManager::SetJemCount(int32_t value) {
    ChangeBalance(data.JemCount, value, OnJemCountChanged);
}

void DataManager::SetTicksCount(int32_t value) {
    ChangeBalance(data.TicksCount, value, OnTicksCountChanged);
}

void DataManager::SetStarCount(int32_t value) {
    ChangeBalance(data.StarCount, value, OnStarCountChanged);
}

void DataManager::SetCurrentLevelRewardCount(int32_t value) {
    Change(data.CurrentLevelRewardCount, value);
}

void DataManager::SetCurrentLevelADRewardCount(int32_t value) {
    Change(data.CurrentLevelADRewardCount, value);
}

void DataManager::SetHasFinishLevel(bool value) {
    Change(data.HasFinishLevel, value);
}

void DataManager::SetSound(bool value) {
    Change(data.Sound, value);
}

void DataManager::SetVIBRATES(bool value) {
    Change(data.VIBRATES, value);
}

void DataManager::SetCurrentZone(int32_t value) {
    Change(data.CurrentZone, value);
}

void DataManager::SetBGM(bool value) {
    if (data.BGM == value) return;
    data.BGM = value;
    GameManager* manager = GameManager::Instance.get();
    if (manager && manager->MusicController) {
        if (value) {
            manager->MusicController->PlayBGM();
        } else {
            manager->MusicController->StopBGM();
        }
    }
    SaveData();
}

void DataManager::SetCurrentLevelId(int32_t value) {
    if (data.CurrentLevelId == value) return;
    const LevelData* level = LevelManager::Instance().levelData().getDataByLevel(value);
    if (!level) {
        Debug::LogError("DataManager: level " + std::to_string(value) +
                        " has no row in the level table; the current level stays " +
                        std::to_string(data.CurrentLevelId));
        return;
    }
    // The star list grows first, so the new level has its slot in the saves that follow. The two
    // reward setters save just when a count differs; the last SaveData stores the new level even
    // if both counts stay the same.
    data.CurrentLevelId = value;
    GrowLevelStars(data, {value});
    SetCurrentLevelRewardCount(level->RWDCount);
    SetCurrentLevelADRewardCount(level->AdvRWDCount);
    SaveData();
}

// ---- progress -------------------------------------------------------------------------------------

int32_t DataManager::maxLevel() const {
    // max_element returns end() for an empty list, which must not be dereferenced.
    if (data.FinishLevels.empty()) return 0;
    return *std::max_element(data.FinishLevels.begin(), data.FinishLevels.end());
}

int32_t DataManager::NextLevel() const {
    const auto& finished = data.FinishLevels;
    // Gaps count: with table rows 1, 2, 3 and levels 1 and 3 finished this gives 2, although
    // maxLevel gives 3. An empty table falls through to CurrentLevelId.
    for (const LevelData& level : LevelManager::Instance().levelData().cfgData) {
        if (std::find(finished.begin(), finished.end(), level.Level) == finished.end()) return level.Level;
    }
    return data.CurrentLevelId;
}

int DataManager::RegisterJemCountChanged(std::function<void(int32_t)> callback) {
    return OnJemCountChanged.Add(std::move(callback));
}

void DataManager::UnRegisterJemCountChanged(int id) {
    OnJemCountChanged.Remove(id);
}

int DataManager::RegisterTicksCountChanged(std::function<void(int32_t)> callback) {
    return OnTicksCountChanged.Add(std::move(callback));
}

void DataManager::UnRegisterTicksCountChanged(int id) {
    OnTicksCountChanged.Remove(id);
}

int DataManager::RegisterStarCountChanged(std::function<void(int32_t)> callback) {
    return OnStarCountChanged.Add(std::move(callback));
}

void DataManager::UnRegisterStarCountChanged(int id) {
    OnStarCountChanged.Remove(id);
}

// ---- wallet ---------------------------------------------------------------------------------------

bool DataManager::IsCanBuy(MoneyType type, int32_t count) const {
    switch (type) {
        case MoneyType::Jem:
            return data.JemCount >= count;
        case MoneyType::Ticks:
            return data.TicksCount >= count;
        case MoneyType::Star:
            return data.StarCount >= count;
        case MoneyType::AD: {
            const WalletAds* ads = WalletAds::current();
            return ads ? ads->RewardedAdsIsReady() : true;
        }
    }
    return false;
}

// Checks the balance itself, so it does not depend on an earlier IsCanBuy. A refused payment
// returns, while a successful one breaks out to the callback at the end: 50 Jem at a price of 30
// leaves 20. At price 0 the setter sees no change and neither notifies nor saves, yet the callback
// still runs.
void DataManager::Buy(MoneyType type, int32_t count, std::function<void()> callback) {
    switch (type) {
        case MoneyType::Jem:
            if (data.JemCount < count) {
                GlobalFunc::N(GameEvent::CoinNotEnough, MoneyType::Jem);
                return;
            }
            SetJemCount(Subtract(data.JemCount, count));
            break;
        case MoneyType::Ticks:
            if (data.TicksCount < count) return;
            SetTicksCount(Subtract(data.TicksCount, count));
            break;
        case MoneyType::Star:
            if (data.StarCount < count) {
                GlobalFunc::N(GameEvent::CoinNotEnough, MoneyType::Star);
                return;
            }
            SetStarCount(Subtract(data.StarCount, count));
            break;
        case MoneyType::AD:
            if (WalletAds* ads = WalletAds::current()) {
                ads->ShowRewardedAd(WalletAds::kRewardGetSkin, std::move(callback));
            } else {
                Debug::LogWarning(
                    "DataManager: no ads controller to show a rewarded advertisement; purchase refused");
            }
            // Returning keeps the shared call below from running the callback before the
            // advertisement has been watched.
            return;
        default:
            return;
    }
    if (callback) callback();
}

// ---- persistence ----------------------------------------------------------------------------------

std::string DataManager::SavePath() {
    return Storage::persistentDataPath() + "/" + std::string(dataSaveName) + "_save.json";
}

JsonResult<Data> DataManager::ParseData(std::string_view text) {
    return JsonUtility::FromJson<Data>(text);
}

void DataManager::GrowLevelStars(Data& record, const std::vector<int32_t>& levels) {
    std::size_t needed = kDefaultStarEntries;
    // A level number is used as an index, so level 35 needs 36 entries; levels {5, 35, 20000} ask
    // for 36, because 20000 is over the limit and skipped. The list never shrinks here: existing
    // counts stay and new entries start at 0.
    for (int32_t level : levels) {
        if (level >= 0 && level <= kMaxStarLevel)
            needed = std::max(needed, static_cast<std::size_t>(level) + 1);
    }
    if (record.LevelStarCount.size() < needed) record.LevelStarCount.resize(needed, 0);
}

void DataManager::GrowForLevelTable() {
    // The saved current level is counted too, in case the table has no row for it.
    std::vector<int32_t> levels{data.CurrentLevelId};
    for (const LevelData& level : LevelManager::Instance().levelData().cfgData)
        levels.push_back(level.Level);
    GrowLevelStars(data, levels);
}

Data DataManager::ReadSaveFile(const std::string& path) {
    std::optional<std::string> text = File::ReadAllText(path);
    std::string reason = "the file could not be read";
    if (text) {
        JsonResult<Data> parsed = ParseData(*text);
        if (parsed) return std::move(*parsed);
        reason = parsed.error;
    }
    // The bad file has to be moved before the defaults are returned, because the next save writes
    // to the same path and would replace it.
    std::optional<std::string> aside = UnreadableFile::KeepAside(path);
    Debug::LogError("Player data " + path + " is unreadable (" + reason + "); " +
                    (aside ? "kept it as " + *aside : std::string("could not move it aside")) +
                    " and started from the defaults");
    return Data{};
}

void DataManager::MigrateFromPrefs() {
    const std::string key(dataSaveName);
    std::string text = PlayerPrefs::GetString(key);
    JsonResult<Data> parsed = ParseData(text);
    if (parsed) {
        data = std::move(*parsed);
    } else {
        data = Data{};
        std::string base = Storage::persistentDataPath() + "/" + key + "_prefs.json";
        std::optional<std::string> aside = UnreadableFile::KeepTextAside(base, text);
        Debug::LogError("Player data under the preference key \"" + key + "\" is unreadable (" +
                        parsed.error + "); " +
                        (aside ? "kept it as " + *aside : std::string("could not keep it")) +
                        " and started from the defaults");
    }
    GrowForLevelTable();
    // The save file is written before the old copy goes, so a crash in between loses nothing; when it
    // cannot be written the key stays for the next launch.
    if (!SaveData()) return;
    // LoadData prefers the key to the save file, so a key left behind would bring the old record
    // back at the next launch.
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
}

void DataManager::LoadData() {
    // Set before the migration, whose SaveData would otherwise refuse to write and leave the key
    // in place.
    loaded_ = true;
    if (PlayerPrefs::HasKey(std::string(dataSaveName))) {
        MigrateFromPrefs();
        return;
    }
    const std::string path = SavePath();
    data = File::Exists(path) ? ReadSaveFile(path) : Data{};
    // Nothing is written here; a lengthened star list reaches the file with the next save.
    GrowForLevelTable();
}

bool DataManager::SaveData() {
    // Without this check a setter or a pause before LoadData would overwrite the player's save
    // with a default record.
    if (!loaded_) return false;
    return File::WriteAllText(SavePath(), JsonUtility::ToJson(data));
}

void DataManager::OnApplicationPause(bool /*paused*/) {
    SaveData();
}

void DataManager::OnApplicationQuit() {
    SaveData();
}

}  // namespace th
