#pragma once

#include <cstdint>

namespace th {

// Bytes an operation has to download and has downloaded so far.
struct DownloadStatus {
    std::int64_t totalBytes = 0;
    std::int64_t downloadedBytes = 0;
    bool isDone = false;

    float Percent() const {
        if (totalBytes <= 0) return isDone ? 1.0f : 0.0f;
        return static_cast<float>(static_cast<double>(downloadedBytes) / static_cast<double>(totalBytes));
    }
};

}  // namespace th
