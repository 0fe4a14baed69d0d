#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Debug.h"

namespace th {

// Collects every log line written while it lives, so tests can assert exact lines in order.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    // Messages only, optionally of one level.
    std::vector<std::string> messages() const;
    std::vector<std::string> messages(LogLevel level) const;
    bool Contains(std::string_view message) const;
    size_t Count(std::string_view message) const;
    void Clear();

    // Called by the log; not for game code.
    void Append(LogLevel level, std::string_view message);

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace th
