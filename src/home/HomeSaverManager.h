#pragma once

#include <string>
#include <vector>

#include "home/HomeSaver.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

class HomeUpgrade;

// Owns the home save: reads it when the home starts, hands spot i its record i, and writes it when
// the home scene goes away (the only time the home is written). The file is named after this
// component's object: <data folder>/<object name>_save.json.
class HomeSaverManager : public Behaviour {
public:
    // Every spot of the home in a fixed order; position i owns record i of the save.
    std::vector<Ptr<HomeUpgrade>> HomeUpgrades;
    HomeSaver Saver;

    // Loads the save, gives it one record per spot (a save from before spots were added gets fresh
    // locked records for the new ones; records beyond the spots are kept but unused) and binds the
    // records to the spots.
    void Init();
    // Reads the save file into Saver; a missing file starts a new save, an unreadable one is kept
    // aside under a new name and a new save starts.
    void LoadData();
    // Writes Saver to the save file (atomically). False when nothing was written.
    bool SaveData();
    // A new save: zone 1, one locked record per spot.
    void InitializeNewSaver();
    std::string SavePath() const;
    bool isLoaded() const { return loaded_; }

protected:
    void OnDestroy() override;
    bool receivesUpdates() const override { return false; }

private:
    void FitRecordsToSpots();

    // A save is written only once one was loaded: a home closed before it started keeps its file.
    bool loaded_ = false;
};

}  // namespace th
