/*
 * Keeps a copy of the log lines written between construction and destruction. The constructor
 * registers the object with the log, which then calls Append from whichever thread is logging, so
 * each access to the entries takes the object's own mutex.
 */
#include "platform/log/LogCapture.h"

#include <algorithm>

namespace th {

namespace detail {
void RegisterCapture(LogCapture* capture);
void UnregisterCapture(LogCapture* capture);
}  // namespace detail

LogCapture::LogCapture() {
    detail::RegisterCapture(this);
}
// Unregistering waits for a Write in progress, so no Append can reach the entries once they are
// destroyed.
LogCapture::~LogCapture() {
    detail::UnregisterCapture(this);
}

void LogCapture::Append(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(message)});
}

// Returns a copy, since the list may grow once the lock is released.
std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::messages() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_)
        out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::messages(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

// Takes no lock itself: Count locks the same non-recursive mutex.
bool LogCapture::Contains(std::string_view message) const {
    return Count(message) > 0;
}

size_t LogCapture::Count(std::string_view message) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const LogEntry& e) { return e.message == message; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace th
