#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/math/Vector2.h"

namespace th {

// The desktop window: SDL2 with an OpenGL ES 3.0 context, portrait 540x960 by default, resizable
// and high-DPI aware. Its events feed the engine's input (mouse, touch, keys) and Screen size; a
// right-drag, or ctrl + wheel, stands in for a two-finger pinch as two injected touches.
class SdlWindow {
public:
    struct Options {
        std::string title = "Tidy Haven";
        int width = 540;
        int height = 960;
        bool resizable = true;
    };

    // Null, with `error` set, when there is no display or no GLES 3.0 context to be had.
    static std::unique_ptr<SdlWindow> Create(const Options& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles every pending event; false once the window was closed.
    bool PumpEvents();
    void SwapBuffers();
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // True once after F12 was pressed (the launcher writes a screenshot).
    bool TakeScreenshotRequest();

    // Touch ids of the pinch stand-in, well above real fingers.
    static constexpr int kPinchFingerA = 90;
    static constexpr int kPinchFingerB = 91;

private:
    SdlWindow() = default;
    void UpdateSize();
    Vector2 ToScreen(int windowX, int windowY) const;
    void HandleEvent(const void* event);
    void PinchTo(float spread, bool begin);
    void EndPinch();
    int FingerIdFor(int64_t sdlFinger, bool create);

    void* window_ = nullptr;
    void* context_ = nullptr;
    int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
    bool open_ = true;
    bool screenshot_ = false;
    // The pinch stand-in: centre and current half spread, in screen pixels.
    bool pinching_ = false;
    bool wheelPinch_ = false;
    uint32_t lastWheelTicks_ = 0;
    Vector2 pinchCentre_;
    Vector2 dragStart_;
    float spread_ = 0.0f;
    std::map<int64_t, int> fingers_;
};

}  // namespace th
