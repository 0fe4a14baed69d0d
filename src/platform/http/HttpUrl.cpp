// Which URLs the HTTP client fetches, the same for the desktop (libcurl) and the browser (fetch).
#include <cctype>
#include <cstddef>
#include <string_view>

#include "platform/http/HttpClient.h"

namespace th {

namespace {

constexpr std::size_t kMaxUrlLength = 4096;

std::size_t SchemeLength(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (url.size() <= scheme.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < scheme.size() && match; ++i)
            match = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        if (match) return scheme.size();
    }
    return 0;
}

}  // namespace

bool HttpClient::IsAllowedUrl(std::string_view url) {
    std::size_t schemeLength = SchemeLength(url);
    if (schemeLength == 0 || url.size() > kMaxUrlLength) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '\\') return false;
    }
    std::string_view rest = url.substr(schemeLength);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A host is required; credentials in URLs are not something we ever send.
    return !authority.empty() && authority.find('@') == std::string_view::npos && authority[0] != ':';
}

}  // namespace th
