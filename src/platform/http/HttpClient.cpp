#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/async/CompletionSource.h"
#include "platform/http/MainThreadDispatcher.h"
#include "platform/http/WorkerPool.h"

namespace th {

namespace {

constexpr std::size_t kMaxUrlLength = 4096;

struct Transfer {
    const HttpRequest* request = nullptr;
    HttpResponse* response = nullptr;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    auto& body = t->response->body;
    if (t->request->maxBytes >= 0 && static_cast<std::int64_t>(body.size() + bytes) > t->request->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    body.insert(body.end(), reinterpret_cast<const std::uint8_t*>(data),
                reinterpret_cast<const std::uint8_t*>(data) + bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (const auto& p = t->request->progress) {
        p->received = static_cast<std::int64_t>(received);
        p->total = static_cast<std::int64_t>(total);
        if (p->cancel) return 1;
    }
    return WorkerPool::shuttingDown() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};

}  // namespace

void HttpClient::GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HttpClient::IsAllowedUrl(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (url.size() <= scheme.size() || url.size() > kMaxUrlLength) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '\\') return false;
    }
    std::string_view rest = url.substr(scheme.size());
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A host is required; credentials in URLs are not something we ever send.
    return !authority.empty() && authority.find('@') == std::string_view::npos && authority[0] != ':';
}

HttpResponse HttpClient::Get(const HttpRequest& request) {
    HttpResponse response;
    if (!IsAllowedUrl(request.url)) {
        response.error = "refused URL '" + request.url + "': only http:// URLs are fetched";
        return response;
    }
    GlobalInit();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        response.error = "could not start a transfer for " + request.url;
        return response;
    }
    CURL* h = handle.get();
    Transfer transfer{&request, &response};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "TidyHaven");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    if (request.maxBytes >= 0)
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));

    CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (code != CURLE_OK) {
        std::string reason;
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            reason = "response larger than " + std::to_string(request.maxBytes) + " bytes";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            reason = "cancelled";
        } else {
            reason = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        }
        response.error = "GET " + request.url + " failed: " + reason;
        response.body.clear();
    }
    return response;
}

Task<HttpResponse> HttpClient::GetAsync(HttpRequest request) {
    MainThreadDispatcher::EnsureInstalled();
    CompletionSource<HttpResponse> source;
    Task<HttpResponse> task = source.task();
    std::uint64_t session = MainThreadDispatcher::session();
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
