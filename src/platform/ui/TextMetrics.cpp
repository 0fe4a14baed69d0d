/*
 * Supplies estimated character and line sizes, and keeps the metrics object that replaces them for
 * the whole program. Current picks between the two, while SetCurrent swaps the object and raises
 * the generation, so sizes cached under the old number stop matching.
 */
#include "platform/ui/TextMetrics.h"

namespace th {

namespace {

bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) ||
           (cp >= 0x20000 && cp <= 0x3FFFD);
}

uint64_t g_generation = 1;

std::shared_ptr<const TextMetrics>& Installed() {
    // A function-local static is built on first use, so callers need not care about initialisation
    // order between source files.
    static std::shared_ptr<const TextMetrics> metrics;
    return metrics;
}

}  // namespace

float TextMetrics::Advance(std::string_view /*font*/, int fontSize, char32_t codePoint) const {
    if (codePoint == U'\n' || codePoint == U'\r') return 0.0f;
    // At font size 14 a wide character advances 14 and others 7.
    return static_cast<float>(fontSize) * (IsWide(codePoint) ? 1.0f : 0.5f);
}

float TextMetrics::LineHeight(std::string_view /*font*/, int fontSize) const {
    return static_cast<float>(fontSize) * 1.2f;
}

const TextMetrics& TextMetrics::Current() {
    static const TextMetrics estimate;
    const auto& installed = Installed();
    // The reference stays good only while this object remains installed, so fetch it again after
    // SetCurrent.
    return installed ? *installed : estimate;
}

void TextMetrics::SetCurrent(std::shared_ptr<const TextMetrics> metrics) {
    Installed() = std::move(metrics);
    ++g_generation;
}

uint64_t TextMetrics::generation() {
    return g_generation;
}

}  // namespace th
