#include "platform/http/FileRequest.h"

#include <filesystem>
#include <utility>

#include "platform/async/CompletionSource.h"
#include "platform/http/MainThreadDispatcher.h"
#include "platform/http/WorkerPool.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Malformed input yields nothing rather than a partial string. For "%2F", hi is 2 and lo is 15,
// giving 47, the code of a slash.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: "%4" has size 2, so 0 + 2 >= 2 rejects it before the reads
        // below.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = HexValue(text[i + 1]);
        int lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

}  // namespace

std::string FileRequest::UrlFor(std::string_view relativePath) {
    return "file://" + Storage::streamingAssetsPath() + "/" + std::string(relativePath);
}

std::optional<std::string> FileRequest::Resolve(std::string_view url, std::string& error) {
    constexpr std::string_view scheme = "file://";
    if (url.substr(0, scheme.size()) != scheme) {
        error = "refused URL '" + std::string(url) + "': only file:// URLs are read";
        return std::nullopt;
    }
    // Decoding comes before the path checks, so an encoded ".." or slash is judged in the form
    // that will be opened.
    std::optional<std::string> decoded = PercentDecode(url.substr(scheme.size()));
    if (!decoded || decoded->empty() || (*decoded)[0] != '/') {
        error = "refused URL '" + std::string(url) + "': not an absolute file path";
        return std::nullopt;
    }
    const std::string& raw = *decoded;
    if (raw.find('\0') != std::string::npos || raw.find('\\') != std::string::npos) {
        error = "refused URL '" + std::string(url) + "': unsafe path";
        return std::nullopt;
    }
    // Compared after normalizing both sides, so "a/../../x" cannot climb out of the folder.
    std::string root = std::filesystem::path(Storage::streamingAssetsPath()).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    std::string path = std::filesystem::path(raw).lexically_normal().string();
    // The length test comes first because it keeps path[root.size()] in range. With root
    // "/data/assets", "/data/assets-old/x" shares the prefix but has '-' at index 12 and is
    // refused; the root itself and paths ending in a slash are refused too.
    if (path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != '/' || path.back() == '/') {
        error = "refused URL '" + std::string(url) + "': outside the streaming assets folder";
        return std::nullopt;
    }
    return path;
}

HttpResponse FileRequest::Get(std::string_view url) {
    HttpResponse response;
    std::optional<std::string> path = Resolve(url, response.error);
    if (!path) return response;
    std::optional<std::vector<std::uint8_t>> bytes = File::ReadAllBytes(*path);
    if (!bytes) {
        response.status = 404;
        response.error = "no such file: " + *path;
        return response;
    }
    response.status = 200;
    response.body = std::move(*bytes);
    return response;
}

Task<HttpResponse> FileRequest::GetAsync(std::string url) {
    MainThreadDispatcher::EnsureInstalled();
    CompletionSource<HttpResponse> source;
    Task<HttpResponse> task = source.task();
    // Taken before the job is queued: if the engine resets while the read runs, Post sees an old
    // session and drops the result.
    std::uint64_t session = MainThreadDispatcher::session();
    WorkerPool::Run([url = std::move(url), source = std::move(source), session]() mutable {
        HttpResponse response = Get(url);
        MainThreadDispatcher::Post(session,
                                   [source = std::move(source), response = std::move(response)]() mutable {
                                       source.TrySetResult(std::move(response));
                                   });
    });
    return task;
}

}  // namespace th
