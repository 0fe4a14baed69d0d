#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/http/HttpProgress.h"

namespace th {

// One GET of a plain http:// URL. Redirects are not followed; nothing but http is ever spoken.
struct HttpRequest {
    std::string url;
    // Time allowed to establish the connection, and for the whole transfer.
    long connectTimeoutMs = 5000;
    long timeoutMs = 30000;
    // A body larger than this fails the request as soon as it shows (negative: no limit).
    std::int64_t maxBytes = -1;
    // Optional live counters for this transfer.
    std::shared_ptr<HttpProgress> progress;
};

}  // namespace th
