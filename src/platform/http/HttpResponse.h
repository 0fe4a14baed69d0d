#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace th {

// The outcome of a request. `error` says why the transfer itself failed (refused URL, no
// connection, timeout, cut off); a transfer that completed has an empty error and the server's
// status.
struct HttpResponse {
    long status = 0;
    std::vector<std::uint8_t> body;
    std::string error;
    // The server answered a resume request with the rest of the body (206).
    bool resumed = false;
    // The body file could not be written (the transfer failed for that reason alone).
    bool bodyFileFailed = false;

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
    // A one-line reason for a response that is not ok ("HTTP 404", the transfer error).
    std::string Describe() const {
        if (!error.empty()) return error;
        if (ok()) return "ok";
        return "HTTP " + std::to_string(status);
    }
    std::string text() const { return std::string(body.begin(), body.end()); }
};

}  // namespace th
