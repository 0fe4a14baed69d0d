#pragma once

namespace th {

// The size of the game's screen in pixels (the window's drawable, or the headless target).
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // Set by the window backend (and tests); portrait 540x960 until then.
    static void SetResolution(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    static void SetDpi(float d) { dpi_ = d; }
    static void ResetForEngine() {
        width_ = 540;
        height_ = 960;
        dpi_ = 160.0f;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float dpi_ = 160.0f;
};

}  // namespace th
