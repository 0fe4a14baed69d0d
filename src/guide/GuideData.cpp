/*
 * Finds the current guide by scanning for the first zero Finished flag.
 */
#include "guide/GuideData.h"

namespace th {

int32_t GuideData::GetCurGuideID() const {
    for (const GuideConfig& guide : cfgData) {
        if (guide.Finished == 0) return guide.ID;
    }
    return 0;
}

}  // namespace th
