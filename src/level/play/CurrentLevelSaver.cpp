/*
 * Loads a level's save file into its elements and writes their state back. Rosters and record
 * lists are paired by index, so the order of a roster is part of the save format: reordering it
 * hands records to the wrong elements. Init loads, fills in missing records and then restores each
 * element; from there the elements hold the live state in their own copies. SaveData gathers those
 * copies before writing, and runs when the object is destroyed, on pause and on quit.
 */
#include "level/play/CurrentLevelSaver.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "config/UnreadableFile.h"
#include "flow/GameManager.h"
#include "level/boxes/OrganizeBox.h"
#include "level/boxes/Storagebox.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelFunitureManager.h"
#include "level/play/CurrentLevelRemoveFunitureManager.h"
#include "level/play/LevelBrush.h"
#include "level/play/LevelHud.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

TH_COMPONENT(CurrentLevelSaver, LevelObjTypes, FunitureManagers, RemoveFunitureManagers, BrushManagers,
             LevelUI, DragFuniture, OrganizeBoxs, Storageboxs);
TH_COMPONENT(LevelBrush);
TH_COMPONENT(LevelHud);

CurrentLevelSaver::CurrentLevelSaver(const CurrentLevelSaver& other) = default;

namespace {

// Calls `restore(element, record)` for each roster element that has a record.
template <class Roster, class Records, class Restore>
void RestoreEach(const Roster& roster, Records& records, Restore restore) {
    // The shorter list sets the limit, so surplus records of a level that lost elements are
    // ignored but stay in the save. Null roster entries are skipped without shifting the pairing.
    const size_t n = std::min(roster.size(), records.size());
    for (size_t i = 0; i < n; ++i) {
        if (roster[i]) restore(*roster[i], records[i]);
    }
}

// Appends a fresh record for each roster element past the end of `records`; true when any was added.
template <class Roster, class Records, class Fresh>
bool AddFresh(const Roster& roster, Records& records, Fresh fresh) {
    bool added = false;
    // Existing records are left alone. With 5 elements and 3 records, the loop adds records for
    // positions 3 and 4; with as many records as elements it adds none.
    for (size_t i = records.size(); i < roster.size(); ++i) {
        records.push_back(fresh(static_cast<int32_t>(i)));
        added = true;
    }
    return added;
}

}  // namespace

// The object's name is the key: levels that share a name would share a save, and renaming one
// leaves its old save behind.
std::string CurrentLevelSaver::SavePath() const {
    return Storage::persistentDataPath() + "/" + gameObject()->name() + "_save.json";
}

// An index outside the roster, such as -1, gives null, and so does an empty entry; callers must
// test the result.
ObjType* CurrentLevelSaver::SurfaceAt(int index) const {
    if (index < 0 || index >= static_cast<int>(LevelObjTypes.size())) return nullptr;
    return LevelObjTypes[static_cast<size_t>(index)].get();
}

// ---- load ----

void CurrentLevelSaver::LoadData() {
    const std::string path = SavePath();
    if (!File::Exists(path)) {
        Debug::Log("没有找到保存的数据，初始化新数据");
        InitializeNewSaver();
        return;
    }
    std::optional<std::string> text = File::ReadAllText(path);
    if (!text) {
        StartOverFromUnreadable(path, "the file cannot be read");
        return;
    }
    JsonResult<LevelSaver> parsed = JsonUtility::FromJson<LevelSaver>(*text);
    if (!parsed) {
        StartOverFromUnreadable(path, parsed.error);
        return;
    }
    Saver = std::move(*parsed);
    Debug::Log("数据已从 " + path + " 加载");
    // A finished level is played again from the beginning. Only the records in memory are reset
    // here; the file keeps the finished state until the next SaveData.
    if (Saver.FinishLevel) {
        Debug::Log("关卡已完成，重新初始化数据");
        InitializeNewSaver();
        return;
    }
    AddMissingRecords();
}

void CurrentLevelSaver::StartOverFromUnreadable(const std::string& path, const std::string& reason) {
    // The file is moved aside before the level starts over, because the next SaveData writes to
    // the same path and would replace it. An empty result means the move failed, and the log then
    // says so.
    std::optional<std::string> aside = UnreadableFile::KeepAside(path);
    Debug::LogError("Level save " + path + " is unreadable (" + reason + "); " +
                    (aside ? "kept it as " + *aside : std::string("could not move it aside")) +
                    " and started the level over");
    InitializeNewSaver();
}

void CurrentLevelSaver::InitializeNewSaver() {
    Saver = LevelSaver{};
    AddMissingRecords();
}

namespace {
// A record with nothing but its roster position.
template <class Record>
Record FreshRecord(int32_t i) {
    Record record;
    record.Id = i;
    return record;
}
}  // namespace

void CurrentLevelSaver::AddMissingRecords() {
    // Has to be worked out before anything is added. A save with no records at all is a new one
    // and fills up silently; a partly filled one means the level has gained elements, which is
    // worth a warning.
    const bool wasNew = Saver.FunitureManagerSaves.empty() && Saver.RemoveFunitureManagerss.empty() &&
                        Saver.BrushManagerSavers.empty() && Saver.FunMessages.empty() &&
                        Saver.StoMessages.empty() && Saver.OrgMessages.empty();
    bool added = false;
    added |= AddFresh(FunitureManagers, Saver.FunitureManagerSaves, FreshRecord<FunitureManagerSaver>);
    added |= AddFresh(RemoveFunitureManagers, Saver.RemoveFunitureManagerss,
                      FreshRecord<FunitureRemoveManagerSaver>);
    added |=
        AddFresh(BrushManagers, Saver.BrushManagerSavers, [](int32_t i) { return BrushManagerSaver(i); });
    added |= AddFresh(DragFuniture, Saver.FunMessages, [this](int32_t i) {
        BaseFunitureRayCast* piece = DragFuniture[static_cast<size_t>(i)].get();
        // An empty roster entry still gets a record; without it, later records would slide onto
        // the wrong pieces.
        if (!piece) return FreshRecord<FunitureMessage>(i);
        FunitureMessage record = piece->InitFunMessage(i);
        if (piece->Furniture && piece->Furniture->ActiveOnGameBegin) {
            // Standing from the start: its authored pose, on no surface.
            record.SaveTrans(piece->transform());
            record.FunitureState = FunitureState::Active;
        }
        return record;
    });
    added |= AddFresh(Storageboxs, Saver.StoMessages, FreshRecord<StorageboxMessage>);
    added |= AddFresh(OrganizeBoxs, Saver.OrgMessages, FreshRecord<OrganizeBoxMessage>);
    if (added && !wasNew) {
        Debug::LogWarning("Level save " + SavePath() +
                          " has fewer records than the level has elements; the missing ones start fresh");
    }
}

// ---- restore ----

void CurrentLevelSaver::Init() {
    LoadData();
    RestoreEach(
        FunitureManagers, Saver.FunitureManagerSaves,
        [](CurrentLevelFunitureManager& slot, const FunitureManagerSaver& record) { slot.Init(record); });
    RestoreEach(RemoveFunitureManagers, Saver.RemoveFunitureManagerss,
                [](CurrentLevelRemoveFunitureManager& clutter, const FunitureRemoveManagerSaver& record) {
                    clutter.Init(record);
                });
    // Surfaces have no records of their own. Their ids are their roster positions, the same index
    // SurfaceAt takes. The lists are emptied before the pieces are restored, since clearing them
    // later would drop any piece that had put itself on a surface.
    for (size_t i = 0; i < LevelObjTypes.size(); ++i) {
        if (ObjType* surface = LevelObjTypes[i].get()) {
            surface->ObjTypeId = static_cast<int32_t>(i);
            surface->lstPutFurnitures.clear();
        }
    }
    RestoreEach(BrushManagers, Saver.BrushManagerSavers,
                [](LevelBrush& brush, const BrushManagerSaver& record) { brush.Init(record); });
    RestoreEach(DragFuniture, Saver.FunMessages,
                [](BaseFunitureRayCast& piece, const FunitureMessage& record) { piece.Init(record); });
    RestoreEach(Storageboxs, Saver.StoMessages,
                [](Storagebox& box, const StorageboxMessage& record) { box.Init(record); });
    RestoreEach(OrganizeBoxs, Saver.OrgMessages,
                [](OrganizeBox& box, const OrganizeBoxMessage& record) { box.Init(record); });
    // Set only once every element has its record. A save before this point would collect the
    // elements' unrestored state and overwrite the player's progress with it.
    restored_ = true;
}

// ---- save ----

void CurrentLevelSaver::CollectRecords() {
    // The same helper runs in the other direction here: the element is const and the record is
    // assigned. An element that is already gone is skipped, so its record keeps the value last
    // loaded or collected.
    RestoreEach(FunitureManagers, Saver.FunitureManagerSaves,
                [](const CurrentLevelFunitureManager& slot, FunitureManagerSaver& record) {
                    record = slot.ManagerSaver;
                });
    RestoreEach(RemoveFunitureManagers, Saver.RemoveFunitureManagerss,
                [](const CurrentLevelRemoveFunitureManager& clutter, FunitureRemoveManagerSaver& record) {
                    record = clutter.ManagerSaver;
                });
    RestoreEach(BrushManagers, Saver.BrushManagerSavers,
                [](const LevelBrush& brush, BrushManagerSaver& record) { record = brush.ManagerSaver; });
    RestoreEach(DragFuniture, Saver.FunMessages,
                [](const BaseFunitureRayCast& piece, FunitureMessage& record) { record = piece.Message; });
    RestoreEach(Storageboxs, Saver.StoMessages,
                [](const Storagebox& box, StorageboxMessage& record) { record = box.SMessage; });
    RestoreEach(OrganizeBoxs, Saver.OrgMessages,
                [](const OrganizeBox& box, OrganizeBoxMessage& record) { record = box.ObMessage; });
}

void CurrentLevelSaver::SaveData() {
    if (!restored_) return;
    CollectRecords();
    const std::string path = SavePath();
    if (!File::WriteAllText(path, JsonUtility::ToJson(Saver))) {
        // A read-only data folder was reported once at start-up; the room plays on unsaved.
        if (!Storage::IsInReadOnlyDataFolder(path))
            Debug::LogError("Level save " + path + " could not be written");
        return;
    }
    Debug::Log("数据已保存到 " + path);
}

void CurrentLevelSaver::OnDestroy() {
    SaveData();
}

void CurrentLevelSaver::OnApplicationPause(bool /*paused*/) {
    GameManager* game = GameManager::Instance.get();
    // Test mode skips only this save; destroying the object or quitting still writes. The argument
    // is ignored, so a call for resuming saves just as one for pausing does.
    if (game && game->test) return;
    SaveData();
}

void CurrentLevelSaver::OnApplicationQuit() {
    SaveData();
}

}  // namespace th
