#pragma once

#include <atomic>
#include <cstdint>

namespace th {

// Live byte counts of one transfer, written by the transfer's thread and read from the main thread
// (download progress bars). Setting `cancel` aborts the transfer at its next progress report.
struct HttpProgress {
    std::atomic<std::int64_t> received{0};
    // The expected body size once known (Content-Length), else 0.
    std::atomic<std::int64_t> total{0};
    std::atomic<bool> cancel{false};
};

}  // namespace th
