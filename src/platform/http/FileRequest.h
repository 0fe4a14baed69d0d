#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/http/HttpResponse.h"

namespace th {

// Reads a file shipped in the streaming-assets folder by its file:// URL, the way the game fetches
// its music ("file://" + streaming assets path + "/Audio/x.mp3"). The read runs on a worker thread
// and the task completes on the main thread. Only files inside the streaming-assets folder are ever
// read: a URL that is not file://, or whose path leaves that folder, is refused.
class FileRequest {
public:
    // The URL of a file in the streaming-assets folder ("Audio/click.mp3").
    static std::string UrlFor(std::string_view relativePath);
    // Status 200 with the bytes; 404 with an error for a missing file; status 0 with an error for a
    // refused URL. Never fails.
    static Task<HttpResponse> GetAsync(std::string url);
    // The same read, blocking.
    static HttpResponse Get(std::string_view url);
    // The local file a URL names, or nothing with `error` set when the URL is refused.
    static std::optional<std::string> Resolve(std::string_view url, std::string& error);
};

}  // namespace th
