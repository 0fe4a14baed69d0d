/*
 * Runs blocking libcurl transfers and reports every outcome in an HttpResponse. Get and Post both
 * go to Perform, which configures a handle and gives the callbacks one Transfer on its stack.
 * OnHeader notes the Content-Range before the first body bytes reach OnBody, where StartBody
 * chooses between file and memory. The callbacks run inside curl_easy_perform on the calling
 * thread, so Transfer needs no lock. GetAsync moves the same work to the worker pool and sends the
 * result back through the main-thread dispatcher.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/async/CompletionSource.h"
#include "platform/http/MainThreadDispatcher.h"
#include "platform/http/WorkerPool.h"

namespace th {

namespace {

struct FileCloser {
    // unique_ptr skips its deleter for null, so fclose always gets an open file. Its result is
    // dropped here, which is why Perform flushes first.
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct Transfer {
    const HttpRequest* request = nullptr;
    HttpResponse* response = nullptr;
    CURL* handle = nullptr;
    // Tells a stop at the size limit from other write errors, since curl reports both as
    // CURLE_WRITE_ERROR.
    bool tooLarge = false;
    bool started = false;
    // Where the body goes: the body file once opened, else memory.
    std::unique_ptr<std::FILE, FileCloser> file;
    // Bytes before the first one of this response (the resume offset when the server resumed).
    std::int64_t base = 0;
    // Bytes of this response put in the file; for a body in memory the vector's size is the count.
    std::int64_t written = 0;
    std::string contentRange;
};

// The first body bytes tell how the server answered: pick where the body goes.
bool StartBody(Transfer& t) {
    t.started = true;
    long status = 0;
    curl_easy_getinfo(t.handle, CURLINFO_RESPONSE_CODE, &status);
    const HttpRequest& r = *t.request;
    bool resumed = status == 206 && r.resumeFrom > 0;
    if (resumed) {
        // Only the rest we asked for will do: "bytes <from>-<last>/<size>".
        std::string expected = "bytes " + std::to_string(r.resumeFrom) + "-";
        // rfind at position 0 is a prefix test. With resumeFrom 1000, "bytes 1000-4999/5000"
        // passes and "bytes 0-4999/5000" fails; the dash keeps "bytes 10000-" from matching. A
        // missing header leaves an empty string, which fails as well.
        if (t.contentRange.rfind(expected, 0) != 0) return false;
        t.base = r.resumeFrom;
        t.response->resumed = true;
    }
    // Returning before fopen means a 404 page cannot truncate a partly downloaded file.
    if (r.bodyFile.empty() || (status != 200 && !resumed)) return true;
    // Append mode writes at the file's end, so resumeFrom must equal the file's length; "wb"
    // discards old bytes when the whole body is sent again.
    t.file.reset(std::fopen(r.bodyFile.c_str(), resumed ? "ab" : "wb"));
    if (!t.file) {
        t.response->bodyFileFailed = true;
        return false;
    }
    return true;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (!t->started && !StartBody(*t)) return 0;  // makes curl stop with a write error
    // The limit covers the complete body, including bytes held before the resume. With base 1000,
    // 500 written, a chunk of 600 and maxBytes 2000, 2100 exceeds the limit and the chunk is
    // rejected before it is stored.
    std::int64_t held =
        t->base + (t->file ? t->written : static_cast<std::int64_t>(t->response->body.size()));
    if (t->request->maxBytes >= 0 && held + static_cast<std::int64_t>(bytes) > t->request->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    if (t->file) {
        if (std::fwrite(data, 1, bytes, t->file.get()) != bytes) {
            t->response->bodyFileFailed = true;
            return 0;
        }
        t->written += static_cast<std::int64_t>(bytes);
        return bytes;
    }
    auto& body = t->response->body;
    body.insert(body.end(), reinterpret_cast<const std::uint8_t*>(data),
                reinterpret_cast<const std::uint8_t*>(data) + bytes);
    return bytes;
}

// Curl passes one header line at a time, without a terminating zero. Returning anything but the
// full size would abort the transfer, so lines of no interest are accepted too.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    constexpr std::string_view name = "content-range:";
    if (line.size() > name.size()) {
        bool match = true;
        for (size_t i = 0; i < name.size() && match; ++i)
            match = std::tolower(static_cast<unsigned char>(line[i])) == name[i];
        if (match) {
            // " bytes 1000-4999/5000\r\n" is trimmed at both ends because StartBody compares from
            // the first character.
            std::string value = line.substr(name.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.erase(value.begin());
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
                value.pop_back();
            t->contentRange = value;
        }
    }
    return size * count;
}

// A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which Perform reports as
// "cancelled".
int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (const auto& p = t->request->progress) {
        p->received = t->base + static_cast<std::int64_t>(received);
        // After a resume at 1000, a remaining 4000 bytes gives a total of 5000; an unknown size
        // stays 0 instead of becoming the offset.
        p->total = total > 0 ? t->base + static_cast<std::int64_t>(total) : 0;
        if (p->cancel) return 1;
    }
    // Reached without a progress object too, so the pool can join its threads at exit without
    // waiting for a download to finish.
    return WorkerPool::shuttingDown() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};

}  // namespace

void HttpClient::GlobalInit() {
    // Threads arriving during the first call wait in call_once until curl is ready.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

// The length of the URL's scheme and "://" for http and https, else 0.

}  // namespace

HttpResponse HttpClient::Get(const HttpRequest& request) {
    return Perform(request, false);
}

HttpResponse HttpClient::Post(const HttpRequest& request) {
    return Perform(request, true);
}

HttpResponse HttpClient::Perform(const HttpRequest& request, bool post) {
    HttpResponse response;
    if (!IsAllowedUrl(request.url)) {
        response.error = "refused URL '" + request.url + "': only http:// and https:// URLs are fetched";
        return response;
    }
    GlobalInit();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        response.error = "could not start a transfer for " + request.url;
        return response;
    }
    CURL* h = handle.get();
    Transfer transfer;
    transfer.request = &request;
    transfer.response = &response;
    transfer.handle = h;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Certificates are always checked, against the system's store unless a CA file is given.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, request.caFile.c_str());
    if (request.lowSpeedBytesPerSecond > 0 && request.lowSpeedTimeSeconds > 0) {
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytesPerSecond);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, request.lowSpeedTimeSeconds);
    }
    if (request.resumeFrom > 0) {
        // An open-ended range such as "1000-" asks for everything from that byte on. Curl copies
        // the string, so this local may go out of scope.
        std::string range = std::to_string(request.resumeFrom) + "-";
        curl_easy_setopt(h, CURLOPT_RANGE, range.c_str());
    }
    // A 301 therefore comes back as an ordinary response with an empty error, and ok() is false
    // because of its status.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Transfers run on several threads at once, and signal-based timeouts are not usable there.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "TidyHaven");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    // Curl leaves progress reports off by default; without this OnProgress would not run, and
    // neither cancel nor shutdown would stop a transfer.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // The announced size of a resumed body counts only the rest, so the limit is checked as bytes
    // arrive instead.
    if (request.maxBytes >= 0 && request.resumeFrom <= 0)
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    // Declared outside the branch because curl keeps only the pointer, so the list must live until
    // the transfer ends.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
    if (post) {
        std::string type = "Content-Type: " + request.contentType;
        headers.reset(curl_slist_append(nullptr, type.c_str()));
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // Curl does not copy this buffer, so request.body must stay unchanged during the transfer.
        // The explicit size below lets the body contain zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (code == CURLE_OK && !transfer.started && (status == 200 || status == 206) && !StartBody(transfer))
        code = CURLE_WRITE_ERROR;  // an empty body still has to land in its file
    // stdio buffers writes, so a full disk may show only at this flush. It must come before the
    // reset, which closes the file.
    if (transfer.file && std::fflush(transfer.file.get()) != 0) {
        response.bodyFileFailed = true;
        if (code == CURLE_OK) code = CURLE_WRITE_ERROR;
    }
    transfer.file.reset();
    if (code != CURLE_OK) {
        std::string reason;
        // Tested first because a failed file write also arrives as CURLE_WRITE_ERROR, and on a 206
        // it would otherwise be reported as a wrong offset.
        if (response.bodyFileFailed) {
            reason = "cannot write " + request.bodyFile;
        } else if (code == CURLE_WRITE_ERROR && !transfer.tooLarge && status == 206) {
            reason = "the server resumed at another offset than asked (" + transfer.contentRange + ")";
        } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            reason = "response larger than " + std::to_string(request.maxBytes) + " bytes";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            reason = "cancelled";
        } else {
            reason = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        }
        response.error = std::string(post ? "POST " : "GET ") + request.url + " failed: " + reason;
        // Drops a partial body held in memory; bytes already written to the body file stay there.
        response.body.clear();
    }
    return response;
}

Task<HttpResponse> HttpClient::GetAsync(HttpRequest request) {
    MainThreadDispatcher::EnsureInstalled();
    CompletionSource<HttpResponse> source;
    Task<HttpResponse> task = source.task();
    std::uint64_t session = MainThreadDispatcher::session();
    // The job owns the request, so its strings and progress counters outlive the caller's copy.
    WorkerPool::Run([request = std::move(request), source = std::move(source), session]() mutable {
        HttpResponse response = Get(request);
        MainThreadDispatcher::Post(session,
                                   [source = std::move(source), response = std::move(response)]() mutable {
                                       source.TrySetResult(std::move(response));
                                   });
    });
    return task;
}

}  // namespace th
