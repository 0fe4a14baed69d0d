#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ContentFault.h"

namespace th {

// A small HTTP/1.1 file server for the content the game downloads: serves the files of one folder
// to GET and HEAD requests on 127.0.0.1 only, one request per connection, with single byte ranges
// ("Range: bytes=N-" or "bytes=N-M", answered 206, or 416 past the end). Faults can be injected per
// path ("/catalog.hash") or for every path ("*"), and every request is recorded, so tests can check
// what was fetched and how often.
class ContentServer {
public:
    explicit ContentServer(std::string rootFolder);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port). False (with lastError) when it cannot.
    bool Start(std::uint16_t port = 0);
    // Stops listening and ends every connection, waiting for their threads.
    void Stop();
    bool running() const { return listenFd_ >= 0; }
    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    const std::string& lastError() const { return lastError_; }
    const std::string& root() const { return root_; }

    // Replaces the fault for a path ("/a/b.bundle", or "*" for every path without its own).
    void SetFault(const std::string& path, ContentFault fault);
    void ClearFaults();

    // Paths requested so far, in arrival order (query strings removed).
    std::vector<std::string> requests() const;
    int requestCount(const std::string& path) const;
    // The Range header of each request ("" when it had none), in arrival order.
    std::vector<std::string> ranges() const;
    void ClearRequests();

private:
    void AcceptLoop();
    void Serve(int fd);
    bool TakeFault(const std::string& path, ContentFault& fault);
    // Sleeps unless the server stops first; false when it stopped.
    bool Pause(int milliseconds);
    void ReapFinished();

    std::string root_;
    std::string lastError_;
    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::map<std::string, ContentFault> faults_;
    std::vector<std::string> requests_;
    std::vector<std::string> ranges_;
    struct Connection {
        std::thread thread;
        int fd = -1;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Connection> connections_;
};

}  // namespace th
