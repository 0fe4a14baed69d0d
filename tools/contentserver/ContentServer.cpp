/*
 * Serves the files of one folder over loopback HTTP and bends the answers as the injected faults
 * ask. One accept thread waits in poll on the listening socket and a wake pipe, and starts a
 * thread per connection that reads one request, records it, looks up a fault and answers. Faults,
 * the request record, the connection list and the stop flag are shared by these threads and the
 * caller under one mutex. Start sets up the sockets before the accept thread begins; Stop raises
 * the flag, wakes what is blocked, then joins the accept thread before the connection threads.
 */
#include "ContentServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

namespace th {

namespace {

// Tested before each recv, so a head may pass it by up to one 2048-byte buffer.
constexpr std::size_t kMaxRequestBytes = 16 * 1024;
// Bounds each single recv, not the request as a whole; AcceptLoop sets it on the client socket.
constexpr int kReadTimeoutSeconds = 5;

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
        // would end the whole process. A short send moves the pointer on and loops for the rest.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Collects bytes until the blank line that ends the headers, which may arrive split over several
// reads. Gives nothing when the client closes early, a read times out, Stop shuts the socket down
// or the head grows too long; Serve then hangs up without an answer.
std::optional<std::string> ReadRequestHead(int fd) {
    std::string head;
    char buffer[2048];
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kMaxRequestBytes) return std::nullopt;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return head;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The request target as a path under the root, or nothing when it could leave it.
std::optional<std::string> CleanPath(std::string_view target) {
    // The query and fragment go before decoding, so an encoded "%3F" stays part of the file name.
    target = target.substr(0, target.find_first_of("?#"));
    std::string path;
    for (size_t i = 0; i < target.size(); ++i) {
        // "/a%20b" becomes "/a b"; a '%' without two hex digits after it is kept as it stands.
        if (target[i] == '%' && i + 2 < target.size() && HexValue(target[i + 1]) >= 0 &&
            HexValue(target[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(target[i + 1]) * 16 + HexValue(target[i + 2]));
            i += 2;
        } else {
            path += target[i];
        }
    }
    if (path.empty() || path[0] != '/') return std::nullopt;
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return std::nullopt;
    // The parts are compared after decoding, so "/a/%2e%2e/b" is refused just like "/a/../b".
    std::stringstream parts(path.substr(1));
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..") return std::nullopt;
    return path;
}

std::string StatusLine(int status) {
    switch (status) {
        case 200:
            return "200 OK";
        case 400:
            return "400 Bad Request";
        case 206:
            return "206 Partial Content";
        case 404:
            return "404 Not Found";
        case 405:
            return "405 Method Not Allowed";
        case 416:
            return "416 Range Not Satisfiable";
        case 500:
            return "500 Internal Server Error";
        case 503:
            return "503 Service Unavailable";
        default:
            return std::to_string(status) + " Status";
    }
}

// `extra` is spliced in before the last header, so it must be empty or whole lines that each end
// in CRLF.
std::string Headers(int status, std::size_t length, const std::string& extra = "") {
    return "HTTP/1.1 " + StatusLine(status) + "\r\nContent-Length: " + std::to_string(length) +
           "\r\nContent-Type: application/octet-stream\r\nAccept-Ranges: bytes\r\n" + extra +
           "Connection: close\r\n\r\n";
}

// The value of a request header (case-insensitive name), or "".
std::string HeaderValue(const std::string& head, std::string_view name) {
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);  // the request line
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        // The colon must come right after a name of the wanted length; this also keeps line[i] in
        // range in the compare below.
        if (colon == std::string::npos || colon != name.size()) continue;
        bool match = true;
        for (size_t i = 0; i < name.size() && match; ++i)
            match = std::tolower(static_cast<unsigned char>(line[i])) ==
                    std::tolower(static_cast<unsigned char>(name[i]));
        if (!match) continue;
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.erase(value.begin());
        return value;
    }
    return "";
}

// A single range "bytes=N-" or "bytes=N-M" as [first, last] within a body of `size` bytes.
// Nothing for a header that is not one (served whole); first > last when it starts past the end.
std::optional<std::pair<std::size_t, std::size_t>> ParseRange(const std::string& value, std::size_t size) {
    constexpr std::string_view prefix = "bytes=";
    if (value.rfind(prefix, 0) != 0) return std::nullopt;
    std::string bounds = value.substr(prefix.size());
    auto dash = bounds.find('-');
    // "bytes=-500" and lists such as "bytes=0-9,20-29" are not treated as ranges, so the whole
    // file is served.
    if (dash == std::string::npos || dash == 0 || bounds.find(',') != std::string::npos) return std::nullopt;
    try {
        std::size_t first = std::stoull(bounds.substr(0, dash));
        // With 1000 bytes, "bytes=200-" gives [200, 999] and "bytes=900-5000" gives [900, 999]. An
        // empty body has no valid start, so the test below reports any start as past the end.
        std::size_t last = size == 0 ? 0 : size - 1;
        if (dash + 1 < bounds.size())
            last = std::min<std::size_t>(last, std::stoull(bounds.substr(dash + 1)));
        if (first >= size) return std::make_pair(std::size_t{1}, std::size_t{0});
        return std::make_pair(first, last);
    } catch (const std::exception&) {
        // stoull throws when there are no digits or the number is too large; the header is then
        // ignored.
        return std::nullopt;
    }
}

}  // namespace

ContentServer::ContentServer(std::string rootFolder) : root_(std::move(rootFolder)) {}

ContentServer::~ContentServer() {
    Stop();
}

std::string ContentServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

// A call while running returns true and changes nothing, even with another port. On failure the
// socket is closed again and listenFd_ stays -1, so Start can be tried once more.
bool ContentServer::Start(std::uint16_t port) {
    if (running()) return true;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        lastError_ = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        lastError_ = "listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // With port 0 the system picks the port during bind, so the real number is read back for
    // baseUrl().
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (::pipe2(wakePipe_, O_CLOEXEC) != 0) {
        lastError_ = std::string("pipe: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    port_ = ntohs(address.sin_port);
    listenFd_ = fd;
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    // Started last: the loop reads listenFd_ and wakePipe_ without the lock, so they must be set
    // before it runs and stay unchanged until it is joined.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void ContentServer::Stop() {
    if (!running()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Wakes handlers blocked in recv or send.
        for (auto& c : connections_)
            ::shutdown(c.fd, SHUT_RDWR);
    }
    // Ends the waits of handlers that sit in Pause for a delay or between chunks.
    stopSignal_.notify_all();
    // The poll in AcceptLoop has no timeout; this byte is what makes it return.
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(wakePipe_[1], &byte, 1);
    acceptThread_.join();
    // Handlers take the mutex on their way out, so joining them with it held would deadlock. The
    // accept thread has ended by now, so no connection can be added after the swap.
    std::vector<Connection> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& c : connections)
        c.thread.join();
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    listenFd_ = -1;
    wakePipe_[0] = wakePipe_[1] = -1;
}

void ContentServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (fds[1].revents & POLLIN)) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        timeval timeout{kReadTimeoutSeconds, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // Held until the connection is in the list. A client accepted while Stop runs is either
        // listed before Stop shuts the connections down or sees stopping_ here, and a handler that
        // ends at once cannot look for its entry before it exists.
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(client);
            return;
        }
        ReapFinished();
        auto finished = std::make_shared<std::atomic<bool>>(false);
        Connection c;
        c.fd = client;
        c.finished = finished;
        c.thread = std::thread([this, client, finished] {
            Serve(client);
            {
                // The descriptor is struck from the list before it is closed: the system may reuse
                // the number at once, and Stop would then shut down some other socket.
                std::lock_guard guard(mutex_);
                for (auto& conn : connections_)
                    if (conn.fd == client) conn.fd = -1;
            }
            ::close(client);
            *finished = true;
        });
        connections_.push_back(std::move(c));
    }
}

// Called with the mutex held.
void ContentServer::ReapFinished() {
    // A handler sets its flag as its last step, after it has let go of the mutex, so these joins
    // cannot deadlock although the lock is held here.
    auto done = std::stable_partition(connections_.begin(), connections_.end(),
                                      [](const Connection& c) { return !*c.finished; });
    for (auto it = done; it != connections_.end(); ++it)
        it->thread.join();
    connections_.erase(done, connections_.end());
}

bool ContentServer::Pause(int milliseconds) {
    if (milliseconds <= 0) return true;
    std::unique_lock lock(mutex_);
    // The wait releases the mutex, so other requests go on meanwhile; a stop that came earlier
    // ends it at once.
    return !stopSignal_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping_; });
}

// A path's own fault wins over "*". The caller gets a copy, so it can use it without the lock.
// With times = 2 the first match leaves 1, the second removes the entry, and a third request finds
// the "*" fault or none.
bool ContentServer::TakeFault(const std::string& path, ContentFault& fault) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    if (it == faults_.end()) it = faults_.find("*");
    if (it == faults_.end()) return false;
    if (it->second.times == 0) {
        faults_.erase(it);
        return false;
    }
    fault = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return true;
}

void ContentServer::Serve(int fd) {
    std::optional<std::string> head = ReadRequestHead(fd);
    if (!head) return;
    std::istringstream line(head->substr(0, head->find("\r\n")));
    std::string method, target, version;
    line >> method >> target >> version;
    std::optional<std::string> path = CleanPath(target);
    if (!path || version.rfind("HTTP/1.", 0) != 0) {
        SendAll(fd, Headers(400, 0).data(), Headers(400, 0).size());
        return;
    }
    std::string rangeHeader = HeaderValue(*head, "Range");
    {
        // Recorded before the method, the fault and the file are looked at, so a 405 or 404 counts
        // as a request too, while a malformed one (400) does not.
        std::lock_guard lock(mutex_);
        requests_.push_back(*path);
        ranges_.push_back(rangeHeader);
    }
    if (method != "GET" && method != "HEAD") {
        std::string h = Headers(405, 0);
        SendAll(fd, h.data(), h.size());
        return;
    }
    ContentFault fault;
    // A HEAD request uses up one of the fault's `times` just as a GET does.
    bool faulty = TakeFault(*path, fault);
    if (faulty && !Pause(fault.delayMs)) return;
    if (faulty && fault.status > 0) {
        std::string h = Headers(fault.status, 0);
        SendAll(fd, h.data(), h.size());
        return;
    }
    std::filesystem::path file = std::filesystem::path(root_) / path->substr(1);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        std::string h = Headers(404, 0);
        SendAll(fd, h.data(), h.size());
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Done on the whole file before a range is cut out: of 1000 bytes number 500 changes, so a
    // request for bytes 0-499 still gets correct content. XOR with a non-zero mask is sure to
    // alter the byte.
    if (faulty && fault.corrupt && !body.empty())
        body[body.size() / 2] = static_cast<char>(body[body.size() / 2] ^ 0x5a);
    int status = 200;
    std::string extra;
    if (!rangeHeader.empty() && !(faulty && fault.ignoreRanges)) {
        if (auto range = ParseRange(rangeHeader, body.size())) {
            if (range->first > range->second) {
                std::string h =
                    Headers(416, 0, "Content-Range: bytes */" + std::to_string(body.size()) + "\r\n");
                SendAll(fd, h.data(), h.size());
                return;
            }
            extra = "Content-Range: bytes " + std::to_string(range->first) + "-" +
                    std::to_string(range->second) + "/" + std::to_string(body.size()) + "\r\n";
            body = body.substr(range->first, range->second - range->first + 1);
            status = 206;
        }
    }
    std::string h = Headers(status, body.size(), extra);
    if (!SendAll(fd, h.data(), h.size()) || method == "HEAD") return;

    // With a 1000-byte body, dropAfterBytes 300 and chunkBytes 128, the pieces are 128, 128 and 44
    // bytes, with a pause after the first two. A limit of 0 skips the loop, so a chunk of 0 cannot
    // spin.
    std::size_t limit = body.size();
    if (faulty && fault.dropAfterBytes >= 0)
        limit = std::min(limit, static_cast<std::size_t>(fault.dropAfterBytes));
    std::size_t chunk = faulty && fault.chunkBytes > 0 ? static_cast<std::size_t>(fault.chunkBytes) : limit;
    for (std::size_t sent = 0; sent < limit;) {
        std::size_t n = std::min(chunk, limit - sent);
        if (!SendAll(fd, body.data() + sent, n)) return;
        sent += n;
        if (faulty && sent < limit && !Pause(fault.chunkDelayMs)) return;
    }
    // A dropped connection: reset rather than a clean close, as a failing network would.
    if (limit < body.size()) {
        // A linger time of zero makes the close that follows Serve send a reset.
        linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
}

void ContentServer::SetFault(const std::string& path, ContentFault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = fault;
}

void ContentServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<std::string> ContentServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int ContentServer::requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(requests_.begin(), requests_.end(), path));
}

void ContentServer::ClearRequests() {
    // Both lists are cleared together, since entry i of each belongs to the same request.
    std::lock_guard lock(mutex_);
    requests_.clear();
    ranges_.clear();
}

std::vector<std::string> ContentServer::ranges() const {
    std::lock_guard lock(mutex_);
    return ranges_;
}

}  // namespace th
