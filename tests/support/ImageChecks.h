#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/render/Texture2D.h"

namespace th::test {

// How many different colours (alpha aside) a picture has: 1 for a frame of the clear colour alone.
inline size_t DistinctColours(const Texture2D& image) {
    std::set<uint32_t> colours;
    const std::vector<uint8_t>& rgba = image.rawData();
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16);
    return colours.size();
}

}  // namespace th::test
