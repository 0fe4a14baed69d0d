/*
 * Keeps numbered events in a memory queue mirrored by a file with one line per event, while a
 * cursor file records the last accepted seq. Open runs first, as it restores the queue and the
 * next number. Append then adds at the back, Unsent copies from the front, and Acknowledge removes
 * from the front. These methods share the state under mutex_.
 */
#include "platform/sdk/analytics/EventStore.h"

#include <fstream>
#include <sstream>

#include "platform/log/Debug.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

EventStore::EventStore(std::filesystem::path eventsFile, std::filesystem::path cursorFile,
                       std::size_t maxKept)
    : eventsFile_(std::move(eventsFile)),
      cursorFile_(std::move(cursorFile)),
      maxKept_(maxKept > 0 ? maxKept : 1) {}

void EventStore::Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    unsent_.clear();
    acknowledged_ = 0;
    if (auto cursor = File::ReadAllText(cursorFile_)) {
        Json json = Json::parse(*cursor, nullptr, false);
        // The object check comes first because value() throws on other JSON types. The parse above
        // returns a discarded value instead of throwing, and that fails this check too.
        if (json.is_object() && json.value("acknowledged", Json()).is_number_unsigned())
            acknowledged_ = json["acknowledged"].get<std::uint64_t>();
        else
            Debug::LogWarning("Analytics: unreadable cursor " + cursorFile_.string() +
                              ", sending every kept event");
    }
    std::uint64_t highest = acknowledged_;
    int torn = 0;
    if (auto text = File::ReadAllText(eventsFile_)) {
        std::istringstream lines(*text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            Json event = Json::parse(line, nullptr, false);
            if (!event.is_object() || !event.value("seq", Json()).is_number_unsigned()) {
                ++torn;
                continue;
            }
            std::uint64_t seq = event["seq"].get<std::uint64_t>();
            if (seq > highest) highest = seq;
            if (seq > acknowledged_) unsent_.emplace_back(seq, line);
        }
    }
    if (torn) Debug::LogWarning("Analytics: dropped " + std::to_string(torn) + " unreadable event line(s)");
    nextSeq_ = highest + 1;
    // Besides removing accepted lines, this clears a torn tail that has no newline, which the next
    // appended event would otherwise be joined to.
    RewriteLocked();
}

std::uint64_t EventStore::Append(Json event) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint64_t seq = nextSeq_++;
    Json line = Json::object();
    line["seq"] = seq;
    // A "seq" supplied by the caller is skipped, so it cannot replace the number assigned here.
    for (auto& [key, value] : event.items())
        if (key != "seq") line[key] = value;
    std::string text = line.dump();
    std::ofstream out(eventsFile_, std::ios::app | std::ios::binary);
    out << text << '\n';
    out.flush();
    // A data folder known read-only has been reported already; the events wait in memory.
    if (!out && !Storage::IsInReadOnlyDataFolder(eventsFile_))
        Debug::LogError("Analytics: cannot append to " + eventsFile_.string());
    unsent_.emplace_back(seq, std::move(text));
    if (unsent_.size() > maxKept_) {
        // Dropping a further tenth spaces out the full rewrites. At a limit of 20000, event 20001
        // drops 1 + 2000, leaving 18000, so about 2000 more appends fit before the next rewrite.
        std::size_t drop = unsent_.size() - maxKept_ + maxKept_ / 10;
        unsent_.erase(unsent_.begin(), unsent_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
        Debug::LogWarning("Analytics: " + std::to_string(drop) + " oldest unsent event(s) dropped; " +
                          std::to_string(maxKept_) + " at most wait for the collector");
        RewriteLocked();
    }
    return seq;
}

std::vector<std::pair<std::uint64_t, std::string>> EventStore::Unsent(std::size_t max) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::pair<std::uint64_t, std::string>> batch;
    for (const auto& entry : unsent_) {
        // Entries are copied and stay queued, so a second call returns the same events until
        // Acknowledge removes them.
        if (batch.size() >= max) break;
        batch.push_back(entry);
    }
    return batch;
}

void EventStore::Acknowledge(std::uint64_t seq) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A repeated or late acknowledgement is ignored, so the cursor never moves backwards.
    if (seq <= acknowledged_) return;
    // The cursor first: once it is on disk the events up to it are never sent again, even if the
    // run ends before the events file is rewritten.
    Json cursor = {{"acknowledged", seq}};
    // If the cursor cannot be written, nothing changes in memory and the events are offered again.
    if (!File::WriteAllText(cursorFile_, cursor.dump())) return;
    acknowledged_ = seq;
    // Stopping at the first larger seq works because the queue is in rising order.
    while (!unsent_.empty() && unsent_.front().first <= seq)
        unsent_.pop_front();
    RewriteLocked();
}

// The caller must already hold mutex_; locking it again here would deadlock, as std::mutex is not
// recursive.
void EventStore::RewriteLocked() {
    std::string text;
    for (const auto& [seq, line] : unsent_)
        text += line + '\n';
    File::WriteAllText(eventsFile_, text);
}

std::size_t EventStore::unsentCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unsent_.size();
}

std::size_t EventStore::dropped() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}

std::uint64_t EventStore::acknowledged() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return acknowledged_;
}

}  // namespace th
