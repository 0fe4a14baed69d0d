#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/http/HttpProgress.h"

namespace th {

// One GET (or POST, with a body) of an http:// or https:// URL. Redirects are not followed; https servers
// must show a certificate the trusted authorities signed for their host name.
struct HttpRequest {
    std::string url;
    // Time allowed to establish the connection, and for the whole transfer.
    long connectTimeoutMs = 5000;
    long timeoutMs = 30000;
    // A body larger than this fails the request as soon as it shows (negative: no limit).
    std::int64_t maxBytes = -1;
    // A transfer that moves fewer bytes a second than this for lowSpeedTimeSeconds is cut off, so a
    // server that stops sending fails in seconds rather than at the total timeout (0: no limit).
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedTimeSeconds = 10;
    // Optional live counters for this transfer (counting from resumeFrom once the server resumes).
    std::shared_ptr<HttpProgress> progress;
    // Bytes of the body already held: the server is asked for the rest only (a range request). The
    // response tells whether it resumed (206) or sent the whole body again (200).
    std::int64_t resumeFrom = 0;
    // When set, the body goes to this file instead of memory: appended after the bytes it holds when
    // the server resumes, written from the start when it sends the whole body. Error bodies stay in
    // memory.
    std::string bodyFile;
    // PEM file of the certificate authorities that https servers must be signed by (empty: the
    // system's store).
    std::string caFile;
    // Sent as the body of a POST (HttpClient::Post) with this content type.
    std::string body;
    std::string contentType = "application/json";
};

}  // namespace th
