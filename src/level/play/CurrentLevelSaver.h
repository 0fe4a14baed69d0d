#pragma once

#include <string>
#include <vector>

#include "level/play/LevelSaver.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

class BaseFunitureRayCast;
class CurrentLevelFunitureManager;
class CurrentLevelRemoveFunitureManager;
class LevelBrush;
class LevelHud;
class ObjType;
class OrganizeBox;
class Storagebox;

// The level's rosters and its save. The order of each roster is the identity of its elements: a
// surface's index is its ObjTypeId, a piece's index its Id, and element i of each list of the save
// belongs to element i of the roster. The save is one JSON file per level in the data folder, named
// after this object; a finished level starts over the next time it is opened.
class CurrentLevelSaver : public Behaviour {
public:
    std::vector<Ptr<ObjType>> LevelObjTypes;
    std::vector<Ptr<CurrentLevelFunitureManager>> FunitureManagers;
    std::vector<Ptr<CurrentLevelRemoveFunitureManager>> RemoveFunitureManagers;
    std::vector<Ptr<LevelBrush>> BrushManagers;
    Ptr<LevelHud> LevelUI;
    std::vector<Ptr<BaseFunitureRayCast>> DragFuniture;
    LevelSaver Saver;
    std::vector<Ptr<OrganizeBox>> OrganizeBoxs;
    std::vector<Ptr<Storagebox>> Storageboxs;

    CurrentLevelSaver() = default;
    CurrentLevelSaver(const CurrentLevelSaver& other);

    // Loads or creates the save, then restores every slot, clutter, surface, brush, piece and box.
    void Init();
    void LoadData();
    // Writes the save, with every roster element's current record. Nothing is written before Init:
    // there is nothing of the level to keep yet.
    void SaveData();
    // A save with fresh records for every roster element, at the first step.
    void InitializeNewSaver();

    // The file the save is kept in.
    std::string SavePath() const;
    // The surface with that index, or null when the index is outside the list.
    ObjType* SurfaceAt(int index) const;

protected:
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    bool receivesUpdates() const override { return false; }

private:
    // Fresh records for the roster elements a save has none for (a level changed after it was saved).
    void AddMissingRecords();
    // Each roster element's record, copied into the save.
    void CollectRecords();
    // The file could not be read as a save: it is kept aside and the level starts over.
    void StartOverFromUnreadable(const std::string& path, const std::string& reason);

    bool restored_ = false;
};

}  // namespace th
