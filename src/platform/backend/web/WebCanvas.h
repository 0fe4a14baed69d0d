#pragma once

#include <memory>
#include <string>

#include "platform/backend/Letterbox.h"
#include "platform/backend/WindowInput.h"

namespace th {

// The page's canvas as the game's screen: a WebGL2 context (OpenGL ES 3.0 for the renderer), the
// drawing buffer kept at the canvas's size on the page times the display's pixel ratio, a 9:16
// frame inside it (the page lays the canvas out at 9:16, so normally all of it), and the page's
// input turned into the engine's: mouse as a finger (right-drag or ctrl + wheel pinches, as on the
// desktop), touches as fingers (two touches pinch as on a phone). A page going hidden or shown is
// an application pause or resume.
class WebCanvas {
public:
    // Null, with `error` set, when the page has no such canvas or the browser gives no WebGL2.
    static std::unique_ptr<WebCanvas> Create(const std::string& selector, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Follows the canvas's size on the page; once a frame, before the engine steps.
    void Update();
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    const Letterbox& frame() const { return frame_; }
    WindowInput& input() { return input_; }
    const std::string& selector() const { return selector_; }

private:
    WebCanvas() = default;
    void SetCallbacks(bool on);

    std::string selector_;
    int context_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    Letterbox frame_;
    WindowInput input_;
};

}  // namespace th
