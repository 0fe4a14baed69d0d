#pragma once

#include "platform/serial/JsonTraits.h"

namespace th {

// A camera's target texture as a scene file gives it: the pixel size of the off-screen image the camera
// draws into, {"width": 640, "height": 480}; null (or no entry) leaves the camera drawing to the screen.
// Each loaded camera gets its own texture; the render device keeps the pixels, so a file loads the same
// with or without a GL context.
struct TargetTextureSize {
    static constexpr int kMaxPixels = 4096;  // per side
    int width = 0;
    int height = 0;
    bool none() const { return width <= 0 || height <= 0; }
};

template <>
struct JsonTraits<TargetTextureSize> {
    static void Write(Json& out, const TargetTextureSize& value, JsonContext& context);
    static bool Read(const Json& in, TargetTextureSize& value, JsonContext& context);
};

}  // namespace th
