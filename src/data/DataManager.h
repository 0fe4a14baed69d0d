#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Data.h"
#include "data/MoneyType.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/serial/JsonResult.h"

namespace th {

// The player's data and wallet, on the game manager's long-lived object. The record is loaded once
// at start-up and written to "Data_save.json" after every change, on pause, resume and quit.
class DataManager : public Component {
public:
    // Preference key where an earlier version kept the record; read once, then deleted.
    static constexpr std::string_view dataSaveName = "Data";
    // LevelStarCount grows to hold every level of the level table up to this level number (a bad
    // table row cannot make the save huge).
    static constexpr int32_t kMaxStarLevel = 9999;

    // The current record. Its list fields may be changed in place; they are written by the next save.
    Data data;
    // Called with the new balance, before the save, whenever that balance changes.
    Signal<int32_t> OnJemCountChanged;
    Signal<int32_t> OnTicksCountChanged;
    Signal<int32_t> OnStarCountChanged;

    // Balances: setting the current value does nothing; a change calls the balance's callbacks,
    // then saves.
    int32_t JemCount() const { return data.JemCount; }
    void SetJemCount(int32_t value);
    int32_t TicksCount() const { return data.TicksCount; }
    void SetTicksCount(int32_t value);
    int32_t StarCount() const { return data.StarCount; }
    void SetStarCount(int32_t value);

    // Settings and progress: setting the current value does nothing; a change is stored and saved.
    int32_t CurrentLevelRewardCount() const { return data.CurrentLevelRewardCount; }
    void SetCurrentLevelRewardCount(int32_t value);
    int32_t CurrentLevelADRewardCount() const { return data.CurrentLevelADRewardCount; }
    void SetCurrentLevelADRewardCount(int32_t value);
    bool HasFinishLevel() const { return data.HasFinishLevel; }
    void SetHasFinishLevel(bool value);
    bool Sound() const { return data.Sound; }
    void SetSound(bool value);
    bool VIBRATES() const { return data.VIBRATES; }
    void SetVIBRATES(bool value);
    int32_t CurrentZone() const { return data.CurrentZone; }
    void SetCurrentZone(int32_t value);
    // Also starts (true) or stops (false) the background music before saving.
    bool BGM() const { return data.BGM; }
    void SetBGM(bool value);
    // Only levels with a row in the level table are taken (others are logged and refused); the row's
    // RWDCount and AdvRWDCount become the current level's reward counts.
    int32_t CurrentLevelId() const { return data.CurrentLevelId; }
    void SetCurrentLevelId(int32_t value);

    // The live lists.
    std::vector<int32_t>& FinishLevels() { return data.FinishLevels; }
    std::vector<int32_t>& LevelStarCount() { return data.LevelStarCount; }

    // The greatest finished level number, 0 when none is finished.
    int32_t maxLevel() const;
    // The first level of the level table, in table order, that is not finished; CurrentLevelId when
    // every level is.
    int32_t NextLevel() const;

    // Change callbacks by id, for counters that come and go.
    int RegisterJemCountChanged(std::function<void(int32_t)> callback);
    void UnRegisterJemCountChanged(int id);
    int RegisterTicksCountChanged(std::function<void(int32_t)> callback);
    void UnRegisterTicksCountChanged(int id);
    int RegisterStarCountChanged(std::function<void(int32_t)> callback);
    void UnRegisterStarCountChanged(int id);

    // Jem, Ticks, Star: the balance covers the price. AD: a rewarded advertisement is ready, or no ads
    // controller exists. Anything else: false.
    bool IsCanBuy(MoneyType type, int32_t count) const;
    // Pays and then calls `callback` (may be empty). Too few Jem or Star sends CoinNotEnough with the
    // type; too few Ticks fails silently; neither calls back. AD shows a rewarded advertisement that
    // calls back when the reward is granted; without an ads controller the purchase is refused (logged).
    void Buy(MoneyType type, int32_t count, std::function<void()> callback);

    // Loads the record: from the old preference key when present (written to the save file at once,
    // then the key is deleted), else from the save file, else a new player's defaults. A save that
    // cannot be read is kept aside under a new name and the defaults are used.
    void LoadData();
    // Writes the record when one is loaded. False when nothing was written.
    bool SaveData();
    bool isLoaded() const { return loaded_; }

    // Persistent data folder + "/Data_save.json".
    static std::string SavePath();
    // Reads a save's text into a record.
    static JsonResult<Data> ParseData(std::string_view text);
    // Makes a loaded record usable: LevelStarCount holds at least 20 entries and one per level
    // number of the given levels (up to kMaxStarLevel).
    static void GrowLevelStars(Data& record, const std::vector<int32_t>& levels);

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    bool receivesUpdates() const override { return false; }

private:
    void ChangeBalance(int32_t& balance, int32_t value, const Signal<int32_t>& changed);
    template <class V>
    void Change(V& field, V value);
    Data ReadSaveFile(const std::string& path);
    void MigrateFromPrefs();
    void GrowForLevelTable();

    bool loaded_ = false;
};

}  // namespace th
