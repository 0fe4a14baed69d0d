#pragma once

#include <mpg123.h>

#include <memory>
#include <string>

namespace th {

// A libmpg123 decoder set up the way every MP3 of the game is decoded: quiet, gapless (the
// encoder's padding at both ends dropped when the file says how much there is), output at every
// rate the library knows as 16-bit samples, or floats when `sixteenBit` is false. Desktop builds
// only.
class Mpg123Handle {
public:
    struct Deleter {
        void operator()(mpg123_handle* h) const { mpg123_delete(h); }
    };
    using Ptr = std::unique_ptr<mpg123_handle, Deleter>;

    // Null with `error` set when the library or the handle cannot start.
    static Ptr Create(bool sixteenBit, std::string& error);
    // The library's last message for this handle, after `what`.
    static std::string Describe(const char* what, mpg123_handle* h);
};

}  // namespace th
