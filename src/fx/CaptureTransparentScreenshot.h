#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

class Camera;

// Developer tool: once something activates its object, each press of space renders `cameraToUse`
// into a PNG of screenshotWidth × screenshotHeight under the data folder's `savePath`, the
// background's alpha kept (for store art and trailers). It switches its own object off at start.
class CaptureTransparentScreenshot : public Behaviour {
public:
    Ptr<Camera> cameraToUse;
    int32_t screenshotWidth = 1080;
    int32_t screenshotHeight = 1920;
    std::string savePath = "Screenshots/";  // below the data folder once started

    CaptureTransparentScreenshot() = default;
    CaptureTransparentScreenshot(const CaptureTransparentScreenshot&) = default;

    // Renders, writes and logs one picture; returns the file written, empty when nothing was.
    std::string CaptureScreenshot();

    // "screenshot_2025-03-04_05-06-07.png" for that local date and time.
    static std::string FileName(const std::tm& localTime);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace th
