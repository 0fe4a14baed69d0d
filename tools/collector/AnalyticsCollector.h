#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace th {

// A small analytics collector on 127.0.0.1 only: takes the game's event batches (POST /events with
// {"events": [...]}) and answers remote configuration (GET /config). It keeps every event it was
// sent, in order, so tests can check that each arrived once; it can refuse batches to stand for an
// offline or failing collector. One request per connection, served one at a time.
class AnalyticsCollector {
public:
    AnalyticsCollector();
    ~AnalyticsCollector();
    AnalyticsCollector(const AnalyticsCollector&) = delete;
    AnalyticsCollector& operator=(const AnalyticsCollector&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free one); false with lastError() when it cannot.
    bool Start(std::uint16_t port = 0);
    void Stop();
    std::string baseUrl() const;
    const std::string& lastError() const { return lastError_; }

    // The next `count` batches are answered with `status` and not kept.
    void RefuseBatches(int count, int status = 503);
    void SetRemoteConfig(nlohmann::json values);
    std::vector<nlohmann::json> events() const;
    int batchesAccepted() const;

private:
    void Loop();
    void Serve(int client);

    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::string lastError_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<nlohmann::json> events_;
    nlohmann::json remoteConfig_ = nlohmann::json::object();
    int refuse_ = 0;
    int refuseStatus_ = 503;
    int accepted_ = 0;
};

}  // namespace th
