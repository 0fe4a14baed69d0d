/*
 * Fits the frame by letting one side fill the drawable, deriving the other from the aspect ratio
 * and halving the spare pixels.
 */
#include "platform/backend/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace th {

Letterbox Letterbox::Fit(int drawableW, int drawableH) {
    drawableW = std::max(1, drawableW);
    drawableH = std::max(1, drawableH);
    Letterbox frame;
    // Integer cross-multiplication: a window already 9:16 gets its exact size back.
    if (int64_t{drawableW} * kAspectH > int64_t{drawableH} * kAspectW) {
        // For 1920x1080 the width is 1080 * 9 / 16 = 607 and x is 1313 / 2 = 656.
        frame.height = drawableH;
        frame.width = std::max(1, static_cast<int>(int64_t{drawableH} * kAspectW / kAspectH));
    } else {
        frame.width = drawableW;
        frame.height = std::max(1, static_cast<int>(int64_t{drawableW} * kAspectH / kAspectW));
    }
    frame.x = (drawableW - frame.width) / 2;
    frame.y = (drawableH - frame.height) / 2;
    return frame;
}

}  // namespace th
