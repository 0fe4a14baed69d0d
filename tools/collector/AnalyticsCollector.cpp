/*
 * Runs an HTTP server on the loopback interface that stores posted JSON events and hands out a
 * config. Start opens the socket and runs Loop on its own thread, which passes one connection
 * after another to Serve until Stop wakes it. Events, counters and config are shared with the
 * callers' threads, so they are used under mutex_. The port in baseUrl is known once Start has
 * succeeded.
 */
#include "AnalyticsCollector.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace th {

namespace {

// Limit for headers and body together, 1048576 bytes; Serve drops a longer request without a
// reply.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

// Statuses outside the three named get the reason "Error", so 503 gives "HTTP/1.1 503 Error". The
// close header fits Loop, which serves one request per connection.
std::string Reply(int status, const std::string& body) {
    const char* reason = status == 200   ? "OK"
                         : status == 404 ? "Not Found"
                         : status == 400 ? "Bad Request"
                                         : "Error";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

AnalyticsCollector::AnalyticsCollector() = default;

AnalyticsCollector::~AnalyticsCollector() {
    // Destroying a thread that is still joinable would end the program.
    Stop();
}

bool AnalyticsCollector::Start(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        lastError_ = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    // Lets a restart bind the port while old connections still linger in TIME_WAIT.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::pipe2(wakePipe_, O_CLOEXEC) != 0) {
        lastError_ = "listen on 127.0.0.1: " + std::string(std::strerror(errno));
        ::close(fd);
        return false;
    }
    // For port 0 the system picks a free port, so the real one is read back.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Set before the thread starts, because Loop polls it.
    listenFd_ = fd;
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void AnalyticsCollector::Stop() {
    // A second call, such as the destructor's after an explicit Stop, ends here.
    if (listenFd_ < 0) return;
    // The byte wakes the poll in Loop. The join waits for a request in progress, and only then are
    // the descriptors closed.
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(wakePipe_[1], &byte, 1);
    thread_.join();
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    listenFd_ = -1;
}

std::string AnalyticsCollector::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

// The next count posts to /events get this status and are not stored; a new call replaces what was
// left.
void AnalyticsCollector::RefuseBatches(int count, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    refuse_ = count;
    refuseStatus_ = status;
}

void AnalyticsCollector::SetRemoteConfig(nlohmann::json values) {
    std::lock_guard<std::mutex> lock(mutex_);
    remoteConfig_ = std::move(values);
}

std::vector<nlohmann::json> AnalyticsCollector::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

int AnalyticsCollector::batchesAccepted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
}

void AnalyticsCollector::Loop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        // The pipe is looked at first, so a stop wins over waiting clients.
        if (ready < 0 || (fds[1].revents & POLLIN)) return;
        int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // A client silent for five seconds makes recv fail, so it cannot hold up the only serving
        // thread.
        timeval timeout{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        Serve(client);
        ::close(client);
    }
}

void AnalyticsCollector::Serve(int client) {
    std::string request;
    std::size_t headerEnd = std::string::npos;
    std::size_t bodyLength = 0;
    char buffer[8192];
    for (;;) {
        // The 4 is the blank line after the headers: with headerEnd 100 and a body of 50, the
        // request is complete at 154 bytes.
        if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + bodyLength) break;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0 || request.size() + static_cast<std::size_t>(n) > kMaxRequestBytes) return;
        request.append(buffer, static_cast<std::size_t>(n));
        if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
            std::string headers = request.substr(0, headerEnd);
            for (char& c : headers)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::size_t at = headers.find("content-length:");
            // 15 is the length of "content-length:", and strtoul skips the space after it. Without
            // the header the body counts as empty.
            if (at != std::string::npos) bodyLength = std::strtoul(headers.c_str() + at + 15, nullptr, 10);
        }
    }
    std::string line = request.substr(0, request.find("\r\n"));
    std::string body = request.substr(headerEnd + 4, bodyLength);
    std::string reply;
    // The space in the pattern ends the path, so "/configs" does not match.
    if (line.rfind("GET /config ", 0) == 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply = Reply(200, remoteConfig_.dump());
    } else if (line.rfind("POST /events ", 0) == 0) {
        nlohmann::json batch = nlohmann::json::parse(body, nullptr, false);
        std::lock_guard<std::mutex> lock(mutex_);
        // Refusal comes before the shape check, so a malformed batch uses up a refusal too.
        if (refuse_ > 0) {
            --refuse_;
            reply = Reply(refuseStatus_, "{}");
        } else if (!batch.is_object() || !batch["events"].is_array()) {
            reply = Reply(400, "{\"error\":\"expected {\\\"events\\\": [...]}\"}");
        } else {
            for (auto& event : batch["events"])
                events_.push_back(event);
            ++accepted_;
            reply = Reply(200, "{\"accepted\":" + std::to_string(batch["events"].size()) + "}");
        }
    } else {
        reply = Reply(404, "{}");
    }
    std::size_t sent = 0;
    // send may take only part of the reply. MSG_NOSIGNAL turns a closed connection into an error
    // instead of a SIGPIPE.
    while (sent < reply.size()) {
        ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace th
