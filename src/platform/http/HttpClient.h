#pragma once

#include <string_view>

#include "platform/async/Task.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

namespace th {

// HTTP GET over libcurl, for catalogs and content bundles, and POST for analytics batches. http:// and
// https:// URLs are accepted (https with the server's certificate checked against the trusted authorities and
// its host name), redirects are not followed, loopback hosts never go through a proxy, and a transfer that
// stalls is cut off (HttpRequest::lowSpeedTimeSeconds).
class HttpClient {
public:
    // Runs the transfer on a worker thread; the task completes on the main thread (at the start of a
    // frame) and never fails: transfer problems are in the response.
    static Task<HttpResponse> GetAsync(HttpRequest request);
    // The same transfer, blocking the calling thread (tools, worker threads).
    static HttpResponse Get(const HttpRequest& request);
    // A POST of request.body, blocking the calling thread (analytics batches from a worker thread).
    static HttpResponse Post(const HttpRequest& request);
    // True for a well-formed http:// or https:// URL with a host.
    static bool IsAllowedUrl(std::string_view url);
    // Sets libcurl (and its TLS library) up once, from any thread. The worker pool calls it before
    // starting its threads, so at exit the threads are joined before that library is torn down.
    static void GlobalInit();

private:
    static HttpResponse Perform(const HttpRequest& request, bool post);
};

}  // namespace th
