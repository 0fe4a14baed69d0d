/*
 * Builds configured libmpg123 handles. Create first makes sure the library is initialised, then
 * allocates a handle, sets its flags and narrows its output formats. A failure at a step fills
 * `error` and returns null, and the owning pointer frees a half-configured handle.
 */
#include "platform/audio/Mpg123Handle.h"

#include <mutex>

namespace th {

namespace {

// Old library versions need one global initialisation; newer ones ignore it.
bool LibraryReady() {
    // call_once makes concurrent first callers wait for the single mpg123_init, and its status,
    // failure included, answers later calls too.
    static std::once_flag once;
    static int status = MPG123_ERR;
    std::call_once(once, [] { status = mpg123_init(); });
    return status == MPG123_OK;
}

bool ChooseOutputFormats(mpg123_handle* h, bool sixteenBit) {
    // Clearing the format table first leaves only the chosen encoding enabled below.
    if (mpg123_format_none(h) != MPG123_OK) return false;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    const int encoding = sixteenBit ? MPG123_ENC_SIGNED_16 : MPG123_ENC_FLOAT_32;
    for (size_t i = 0; i < count; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, encoding);
    return true;
}

}  // namespace

Mpg123Handle::Ptr Mpg123Handle::Create(bool sixteenBit, std::string& error) {
    if (!LibraryReady()) {
        error = "MP3 decoder library failed to start";
        return nullptr;
    }
    int err = MPG123_OK;
    Ptr h(mpg123_new(nullptr, &err));
    if (!h) {
        error = std::string("MP3 decoder: ") + mpg123_plain_strerror(err);
        return nullptr;
    }
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    if (!ChooseOutputFormats(h.get(), sixteenBit)) {
        error = Describe("MP3 decoder", h.get());
        return nullptr;
    }
    return h;
}

std::string Mpg123Handle::Describe(const char* what, mpg123_handle* h) {
    return std::string(what) + ": " + mpg123_strerror(h);
}

}  // namespace th
