#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/serial/Json.h"

namespace th {

// The analytics events waiting for the collector, kept on disk so none is lost across a crash or
// an offline run: one JSON object a line in the events file, each with a rising "seq", and the last
// seq the collector accepted in the cursor file. An event is sent until the collector accepted it,
// and never again after that, whatever point a run was killed at. Safe from any thread.
class EventStore {
public:
    // Past this many waiting events (a collector that never answers, or none configured) the
    // oldest tenth goes, so the file cannot grow without end.
    static constexpr std::size_t kMaxKept = 20000;

    EventStore(std::filesystem::path eventsFile, std::filesystem::path cursorFile,
               std::size_t maxKept = kMaxKept);

    // Reads what earlier runs left: the cursor and the events after it (a torn last line from a
    // killed run is dropped), and rewrites the events file with just those.
    void Open();
    // Appends one event (it gets its "seq") and hands the line to the system before returning.
    std::uint64_t Append(Json event);
    // Up to `max` events not yet accepted, oldest first: (seq, JSON line).
    std::vector<std::pair<std::uint64_t, std::string>> Unsent(std::size_t max) const;
    // The collector accepted every event up to `seq`.
    void Acknowledge(std::uint64_t seq);
    std::size_t unsentCount() const;
    // Events given up because too many waited.
    std::size_t dropped() const;
    std::uint64_t acknowledged() const;

private:
    void RewriteLocked();

    std::filesystem::path eventsFile_;
    std::filesystem::path cursorFile_;
    mutable std::mutex mutex_;
    std::deque<std::pair<std::uint64_t, std::string>> unsent_;
    std::uint64_t acknowledged_ = 0;
    std::uint64_t nextSeq_ = 1;
    std::size_t maxKept_;
    std::size_t dropped_ = 0;
};

}  // namespace th
