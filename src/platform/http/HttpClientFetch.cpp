// HTTP in the browser build: the browser's fetch (emscripten's fetch API) in place of libcurl. A
// page cannot block on the network, so only the asynchronous GET is offered; the blocking Get and
// Post answer with an error that says so. The page's own origin rules apply on top of ours.
#include <emscripten/fetch.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/async/CompletionSource.h"
#include "platform/http/HttpClient.h"
#include "platform/http/MainThreadDispatcher.h"
#include "platform/storage/File.h"

namespace th {

namespace {

// State of one fetch between GetAsync and its completion. GetAsync allocates it, fetch->userData
// carries it through the callbacks, and Finish frees it.
struct PendingFetch {
    HttpRequest request;
    CompletionSource<HttpResponse> source;
    std::uint64_t session = 0;
    // Keeps the Range header's text alive, since the header array holds only pointers.
    std::string range;
};

// Takes ownership of pending, so it must be called once per fetch and come last: references into
// pending dangle afterwards. The source moves into the posted callback and outlives the struct.
void Finish(PendingFetch* pending, HttpResponse response) {
    std::unique_ptr<PendingFetch> owned(pending);
    // Results reach the game at the start of a frame, as on the desktop.
    MainThreadDispatcher::Post(owned->session,
                               [source = std::move(owned->source), response = std::move(response)]() mutable {
                                   source.TrySetResult(std::move(response));
                               });
}

// A body meant for a file: appended to what it holds when the server resumed, else written whole.
bool WriteBodyFile(const HttpRequest& request, HttpResponse& response) {
    // The new content is assembled in memory and saved with one write. Without a resume the old
    // file is not read.
    std::vector<std::uint8_t> bytes;
    if (response.resumed) {
        if (auto held = File::ReadAllBytes(request.bodyFile)) bytes = std::move(*held);
        bytes.resize(static_cast<std::size_t>(request.resumeFrom));
    }
    bytes.insert(bytes.end(), response.body.begin(), response.body.end());
    response.body.clear();
    return File::WriteAllBytes(request.bodyFile, bytes);
}

// Serves both success and error, because the fetch API reports statuses such as 404 through
// onerror. Those still count as completed transfers: the body is kept and error stays empty. Only
// status 0 means that no answer came.
void OnDone(emscripten_fetch_t* fetch) {
    auto* pending = static_cast<PendingFetch*>(fetch->userData);
    const HttpRequest& request = pending->request;
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->status == 0) {
        response.error =
            "GET " + request.url + " failed: no answer (" +
            (fetch->statusText[0] ? std::string(fetch->statusText) : std::string("network error")) + ")";
    } else {
        const auto* data = reinterpret_cast<const std::uint8_t*>(fetch->data);
        // Copied because closing the fetch below frees its data.
        response.body.assign(data, data + fetch->numBytes);
        response.resumed = fetch->status == 206 && request.resumeFrom > 0;
        // Checked before WriteBodyFile, so an oversized body leaves the file untouched. A body of
        // exactly maxBytes is accepted.
        if (request.maxBytes >= 0 && static_cast<std::int64_t>(response.body.size()) > request.maxBytes) {
            response.error = "GET " + request.url + " failed: response larger than " +
                             std::to_string(request.maxBytes) + " bytes";
            response.body.clear();
        } else if (!request.bodyFile.empty() && response.status >= 200 && response.status < 300 &&
                   !WriteBodyFile(request, response)) {
            response.bodyFileFailed = true;
            response.error = "GET " + request.url + " failed: cannot write " + request.bodyFile;
        }
    }
    if (request.progress) request.progress->received = static_cast<std::int64_t>(fetch->numBytes);
    // Must follow the last read of fetch and precede Finish, which destroys the pending state that
    // request refers to.
    emscripten_fetch_close(fetch);
    Finish(pending, std::move(response));
}

void OnProgress(emscripten_fetch_t* fetch) {
    auto* pending = static_cast<PendingFetch*>(fetch->userData);
    if (!pending->request.progress) return;
    pending->request.progress->received = static_cast<std::int64_t>(fetch->dataOffset + fetch->numBytes);
    pending->request.progress->total = static_cast<std::int64_t>(fetch->totalBytes);
}

// Status stays 0 and error is set, so ok() is false and callers handle it like any other failed
// transfer.
HttpResponse Refused(const HttpRequest& request, const char* verb) {
    HttpResponse response;
    response.error = std::string(verb) + " " + request.url +
                     " failed: a browser page cannot wait for a transfer (only GetAsync fetches)";
    return response;
}

}  // namespace

// Nothing needs setting up for fetch, but the shared header declares this function and callers
// still need a definition.
void HttpClient::GlobalInit() {}

HttpResponse HttpClient::Get(const HttpRequest& request) {
    return Refused(request, "GET");
}

HttpResponse HttpClient::Post(const HttpRequest& request) {
    return Refused(request, "POST");
}

Task<HttpResponse> HttpClient::GetAsync(HttpRequest request) {
    MainThreadDispatcher::EnsureInstalled();
    // The values follow the field order of PendingFetch, so reordering its fields would break this
    // line. The request parameter is moved from here; later code reads it through r.
    auto* pending = new PendingFetch{std::move(request), {}, MainThreadDispatcher::session(), {}};
    // Taken now because the refusal path below destroys pending before returning.
    Task<HttpResponse> task = pending->source.task();
    const HttpRequest& r = pending->request;
    if (!IsAllowedUrl(r.url)) {
        HttpResponse refused;
        refused.error = "refused URL '" + r.url + "': only http:// and https:// URLs are fetched";
        Finish(pending, std::move(refused));
        return task;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // A negative limit would become a huge unsigned number, so it is mapped to 0.
    attr.timeoutMSecs = r.timeoutMs > 0 ? static_cast<unsigned long>(r.timeoutMs) : 0;
    // Name and value alternate up to a closing null. The value slot is filled only when resuming;
    // otherwise the array is not attached.
    const char* headers[] = {"Range", nullptr, nullptr};
    if (r.resumeFrom > 0) {
        // The full header value is needed here, as in "bytes=1000-", whereas libcurl adds the
        // "bytes=" part itself.
        pending->range = "bytes=" + std::to_string(r.resumeFrom) + "-";
        headers[1] = pending->range.c_str();
        attr.requestHeaders = headers;
    }
    // Set before the fetch starts, since the callbacks find their state only through this pointer.
    attr.userData = pending;
    attr.onsuccess = OnDone;
    attr.onerror = OnDone;
    attr.onprogress = OnProgress;
    emscripten_fetch(&attr, r.url.c_str());
    return task;
}

}  // namespace th
