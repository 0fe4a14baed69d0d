#include "ads/QuorGA.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Time.h"

namespace th {

namespace {

void StoreRunTime() {
    PlayerPrefs::SetFloat(std::string(QuorGA::kPlaytimeKey), Time::realtimeSinceStartup());
}

}  // namespace

void QuorGA::ProgressStart(int32_t level) {
    StoreRunTime();
    Debug::Log("Level" + std::to_string(level) + " Start");
}

void QuorGA::ProgressComplete(int32_t level) {
    StoreRunTime();
    Debug::Log("Level" + std::to_string(level) + " Complete");
}

}  // namespace th
