#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"

namespace th {

// The game's icons and panel pieces, drawn from signed-distance shapes at whatever pixel size is
// asked for (crisp at any size), anti-aliased, cached by key and size.
//
// Keys: "star" (gold), "diamond" (cyan), "ticket" (pink), "advertisement" (green play button),
// "lock", "cloud", "hand", "arrow" (pointing right), "coin", "tick", "cross", "panel" (rounded
// cream panel with a soft shadow; nine-sliced through its border), "progress" (progress bar track)
// and "progress_fill" (its fill; both nine-sliced). Icons and the panel are square; the two bar pieces
// are eight times as wide as tall (the pixel size is their height). Borders keep corners and round
// ends when stretched.
// The settings switches' icons, on and off: "sound" (a speaker with waves), "sound_off" (a cross in
// place of the waves), "music" (two beamed notes), "vibration" (a phone shaking), "music_off" and
// "vibration_off" (greyed, with a red cross).
// Their textures are painted on first use (their first upload, or a read before it) and release
// their pixels once uploaded (icons are drawn, never read back); a later renderer has them painted
// again.
class ProceduralSprites {
public:
    // Null (logged) for an unknown key; pixel sizes are clamped to 4..2048.
    static std::shared_ptr<Sprite> Get(std::string_view key, int pixelSize);
    static const std::vector<std::string>& keys();
    static void ClearCache();
};

}  // namespace th
