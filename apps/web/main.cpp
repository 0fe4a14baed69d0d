// The browser page's program: reads the page's arguments (index.html passes "?level=N" on as
// "--level N") and hands over to WebApp, which keeps running on the page's animation frames after
// main returns.
#include <charconv>
#include <string>

#include "WebApp.h"

int main(int argc, char** argv) {
    int level = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string flag = argv[i];
        if (flag != "--level") continue;
        std::string value = argv[i + 1];
        int parsed = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        if (error == std::errc() && end == value.data() + value.size() && parsed > 0) level = parsed;
    }
    th::web::WebApp::Start(level);
    return 0;
}
