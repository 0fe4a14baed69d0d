#pragma once

namespace th {

// The game is laid out for a portrait 9:16 screen. In a window of any other shape it keeps that
// frame, as large as fits and centred, with black bars on the spare sides.
struct Letterbox {
    static constexpr int kAspectW = 9;
    static constexpr int kAspectH = 16;

    // Pixels from the bottom-left of the drawable, as GL counts them.
    int x = 0, y = 0, width = 1, height = 1;

    // The largest 9:16 frame centred in a drawable of this size (never smaller than 1x1).
    static Letterbox Fit(int drawableW, int drawableH);
};

}  // namespace th
