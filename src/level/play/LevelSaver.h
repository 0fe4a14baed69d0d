#pragma once

#include <cstdint>
#include <vector>

#include "level/boxes/OrganizeBoxMessage.h"
#include "level/boxes/StorageboxMessage.h"
#include "level/furniture/FunitureMessage.h"
#include "level/play/BrushManagerSaver.h"
#include "level/play/FunitureManagerSaver.h"
#include "level/play/FunitureRemoveManagerSaver.h"
#include "level/play/LevelStep.h"
#include "platform/serial/Reflect.h"

namespace th {

// A level's progress, the root of its save file. Element i of each list belongs to element i of the
// matching list of the level's saver; the counters belong to the step machine.
struct LevelSaver {
    std::vector<int32_t> LevelObjTypes;  // written empty for older readers; never read
    std::vector<FunitureManagerSaver> FunitureManagerSaves;
    std::vector<FunitureRemoveManagerSaver> RemoveFunitureManagerss;
    std::vector<BrushManagerSaver> BrushManagerSavers;
    std::vector<FunitureMessage> FunMessages;
    std::vector<StorageboxMessage> StoMessages;
    std::vector<OrganizeBoxMessage> OrgMessages;
    int32_t FinishStepCount = 0;        // actions done in the current step
    int32_t FinishStepTotallCount = 0;  // actions the current step needs
    bool FinishLevel = false;           // the player left the finished level: the next visit starts over
    LevelStep LevelSteep = LevelStep::AddtoNewfurniture;
    std::vector<int32_t> StarCount;  // ids of the pieces earning their star now

    TH_FIELDS(LevelObjTypes, FunitureManagerSaves, RemoveFunitureManagerss, BrushManagerSavers, FunMessages,
              StoMessages, OrgMessages, FinishStepCount, FinishStepTotallCount, FinishLevel, LevelSteep,
              StarCount)
};

}  // namespace th
