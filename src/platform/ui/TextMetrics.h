#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace th {

// How wide characters are and how tall lines are, in canvas units, for text layout (preferred sizes,
// wrapping, truncation). The default is an estimate: half the font size per character, the full size
// for wide (CJK, full-width) characters, lines 1.2 font sizes apart. The renderer installs real font
// metrics with SetCurrent once its fonts are loaded.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual float Advance(std::string_view font, int fontSize, char32_t codePoint) const;
    // Distance between two baselines at line spacing 1.
    virtual float LineHeight(std::string_view font, int fontSize) const;

    static const TextMetrics& Current();
    // Null goes back to the estimate. Texts measure again after each call (call it again when the
    // installed metrics change, e.g. a font reloaded).
    static void SetCurrent(std::shared_ptr<const TextMetrics> metrics);
    // Bumped by SetCurrent; texts key their cached sizes on it.
    static uint64_t generation();
};

}  // namespace th
