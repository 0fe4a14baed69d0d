#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/Letterbox.h"
#include "platform/backend/WindowInput.h"

namespace th {

// The desktop window: SDL2 with an OpenGL ES 3.0 context, portrait 540x960 by default, resizable
// (the game keeps its 9:16 frame, letterboxed) and high-DPI aware. Its events feed the engine's input through
// WindowInput (mouse, touch, keys, the pinch stand-in) and set the Screen size.
class SdlWindow {
public:
    struct Options {
        std::string title = "Tidy Haven";
        int width = 540;
        int height = 960;
        bool resizable = true;
    };

    // Null, with `error` set to a one-line reason, when there is no display (SDL's "offscreen" and
    // "dummy" drivers show nothing, so they count as none) or no GLES 3.0 context to be had.
    static std::unique_ptr<SdlWindow> Create(const Options& options, std::string& error);
    // True for SDL video drivers that put nothing on a screen.
    static bool IsVirtualVideoDriver(const char* driver);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles every pending event; false once the window was closed.
    bool PumpEvents();
    void SwapBuffers();
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // Where the game's 9:16 screen sits in the drawable; the Screen size is the frame's.
    const Letterbox& frame() const { return frame_; }
    // The refresh rate of the display the window is on, in Hz; 0 when it reports none.
    int refreshRate() const;
    // True when the buffer swap waits for the display's vertical blank (the swap paces the frames).
    bool vsync() const { return vsync_; }
    // True once after F12 was pressed (the launcher writes a screenshot).
    bool TakeScreenshotRequest();

    const WindowInput& input() const { return input_; }

private:
    SdlWindow() = default;
    void UpdateSize();
    void HandleEvent(const void* event);

    void* window_ = nullptr;
    void* context_ = nullptr;
    int drawableW_ = 0, drawableH_ = 0;
    Letterbox frame_;
    bool open_ = true;
    bool screenshot_ = false;
    bool background_ = false;
    bool vsync_ = false;
    WindowInput input_;
};

}  // namespace th
